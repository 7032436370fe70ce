// The Recast bake: rasterise the level's triangles, keep what a tank can stand on and fit between,
// erode by the tank's radius, and turn the regions into Detour polygons.
#include "backends/navigation_detour/RecastBake.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <memory>

namespace tf {
namespace {

// Turns a level's triangles and solids into the bytes of one Detour tile. MakeConfig first
// converts the settings from world units to grid cells; BakeTile then runs the Recast stages in a
// fixed order, each working on what the earlier ones built, from heightfield to regions, contours
// and polygons, and packs the result for Detour. CarveSolids steps in between, once the compact
// heightfield exists and before it is eroded. The intermediate results have owners that free them,
// so a failing stage can simply return an empty tile.
constexpr int kMaxVertsPerPoly = 6;
// The bit that the query filter in DetourNavigation includes; a polygon without it is invisible to
// path queries.
constexpr unsigned short kWalkableFlag = 1;

// Recast's objects come from its own allocator and must go back through the matching free
// function, hence a deleter for each kind.
struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

rcConfig MakeConfig(const NavMeshBuildSettings& s, const float* bmin, const float* bmax) {
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Height and radius round up and climb rounds down, so the grid never allows more than the
  // settings do. With cells of 0.25, a height of 1.9 takes 8 cells, a radius of 0.6 takes 3, and a
  // climb of 0.6 only 2.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  // Twelve world units expressed in cells: 48 at a cell size of 0.25.
  cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Region sizes count cells, so their world area changes with the cell size: 64 cells of 0.25
  // cover 4 square units. Smaller isolated regions are dropped, and those below the merge size are
  // joined to a neighbour where possible.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = kMaxVertsPerPoly;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;
  rcVcopy(cfg.bmin, bmin);
  rcVcopy(cfg.bmax, bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  return cfg;
}

// A box rasterised as surfaces is hollow, and the ground inside it would look like a room one could
// drive in. Its inside is taken out of the walkable area; its top stays, and so does anything low
// enough to climb onto.
void CarveSolids(rcContext& ctx, const std::vector<SolidVolume>& solids, const NavMeshBuildSettings& settings,
                 rcCompactHeightfield& compact) {
  for (const SolidVolume& solid : solids) {
    // One cell lower than the base, so that ground level with the underside is still carved after
    // rounding to cells.
    float bottom = solid.minY - settings.cellHeight;
    // Stops a climb and one cell below the top. With a climb of 0.5 and cells of 0.25, a box from
    // 0 to 3 is carved from -0.25 to 2.25, while one from 0 to 0.5 gets a top of -0.25 as well and
    // is skipped.
    float top = solid.maxY - settings.agentMaxClimb - settings.cellHeight;
    if (top <= bottom || solid.outline.size() < 3) continue;
    std::vector<float> outline;
    // Recast reads three floats per corner but uses only x and z for the outline; the height range
    // comes from bottom and top.
    for (Vector3 p : solid.outline) outline.insert(outline.end(), {p.x, p.y, p.z});
    rcMarkConvexPolyArea(&ctx, outline.data(), static_cast<int>(solid.outline.size()), bottom, top, RC_NULL_AREA,
                         compact);
  }
}

}  // namespace

BakedTile BakeTile(const NavMeshSource& source, const NavMeshBuildSettings& settings) {
  const TriangleMesh& geometry = source.triangles;
  std::vector<float> verts;
  verts.reserve(geometry.vertices.size() * 3);
  for (Vector3 v : geometry.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
  const int vertexCount = static_cast<int>(geometry.vertices.size());
  const int triangleCount = static_cast<int>(geometry.indices.size() / 3);
  const int* tris = geometry.indices.data();

  float bmin[3], bmax[3];
  rcCalcBounds(verts.data(), vertexCount, bmin, bmax);
  rcConfig cfg = MakeConfig(settings, bmin, bmax);
  // False turns off Recast's logging and timers.
  rcContext ctx(false);

  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return {};
  // Zero is Recast's unwalkable area, and the next call changes only triangles within the slope
  // limit. Steeper ones are still rasterised, so they block the way without being walkable.
  std::vector<unsigned char> areas(static_cast<size_t>(triangleCount), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), vertexCount, tris, triangleCount, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts.data(), vertexCount, tris, areas.data(), triangleCount, *solid,
                            cfg.walkableClimb)) {
    return {};
  }
  // Runs first because it makes spans walkable, such as kerbs within the climb, whereas the next
  // two filters take walkability away; this way its additions are tested for ledges and headroom
  // too.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> compact(rcAllocCompactHeightfield());
  if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact)) return {};
  // Carving comes before erosion, so the agent's radius is also kept clear around the carved
  // solids.
  CarveSolids(ctx, source.solids, settings, *compact);
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact)) return {};
  // rcBuildRegions grows its regions from this distance field, so it has to be built first.
  if (!rcBuildDistanceField(&ctx, *compact)) return {};
  // The border size is 0 because the whole level is a single tile with no neighbours to join.
  if (!rcBuildRegions(&ctx, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return {};

  std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
  if (!rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) return {};
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> polys(rcAllocPolyMesh());
  if (!rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) return {};
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
  if (!rcBuildPolyMeshDetail(&ctx, *polys, *compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
    return {};
  }
  // Detour indexes vertices with 16 bits and refuses 0xffff or more. Both cases return the empty
  // tile, which Build logs as a level with no walkable area.
  if (polys->npolys == 0 || polys->nverts >= 0xffff) return {};
  for (int i = 0; i < polys->npolys; ++i) {
    polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
  }

  dtNavMeshCreateParams params{};
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = polys->flags;
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // Detour takes these three in world units, so they come from the settings and not from the cell
  // counts in cfg.
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentMaxClimb;
  rcVcopy(params.bmin, polys->bmin);
  rcVcopy(params.bmax, polys->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  // The tree speeds up the box lookups behind every nearest-polygon query.
  params.buildBvTree = true;

  BakedTile tile;
  // Copies what it needs into one new dtAlloc block, so the Recast objects can be freed on return.
  if (!dtCreateNavMeshData(&params, &tile.data, &tile.size)) return {};
  return tile;
}

}  // namespace tf
