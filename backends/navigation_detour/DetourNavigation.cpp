// Path queries on Detour over a mesh baked by Recast.
#include "backends/navigation_detour/DetourNavigation.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <optional>
#include <string>

#include "backends/navigation_detour/NavMeshCache.h"
#include "backends/navigation_detour/RecastBake.h"

namespace tf {
namespace {

// Answers path and nearest-point queries on a single-tile Detour mesh. Build takes the tile's
// bytes from the disk cache when a folder was given and the entry loads, and otherwise bakes them;
// it then wraps them in a mesh and sets up a query over it. FindPath and SamplePosition snap world
// points to polygons through Nearest, and both answer false until a Build has succeeded. The query
// keeps a pointer to the mesh, so the mesh is made first and dropped last.
constexpr int kMaxPathPolys = 512;
// A search that uses up this many nodes ends at the best polygon it reached, which FindPath then
// reports as a partial path.
constexpr int kMaxQueryNodes = 4096;

struct NavMeshDeleter {
  void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct QueryDeleter {
  void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};

Vector3 FromFloats(const float* v) { return {v[0], v[1], v[2]}; }

}  // namespace

class DetourNavigation final : public NavigationService {
 public:
  explicit DetourNavigation(std::filesystem::path cacheDir) {
    // The filter accepts polygons whose flags share a bit with this mask. It has to match the flag
    // that BakeTile sets on walkable polygons, or no query would find anything.
    filter_.setIncludeFlags(1);
    if (!cacheDir.empty()) cache_.emplace(std::move(cacheDir));
  }

  bool Build(const NavMeshSource& source, const NavMeshBuildSettings& bake) override {
    // The old mesh goes first, so a failed Build leaves no mesh at all instead of the previous
    // one.
    Clear();
    const uint64_t key = cache_ ? NavMeshSourceKey(source, bake) : 0;
    std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
    if (cache_) {
      BakedTile kept = cache_->Load(key);
      // LoadTile takes the bytes over whether it succeeds or not, so below this line kept.data is
      // only compared with null, never read.
      if (kept.data != nullptr) mesh = LoadTile(kept);
      if (kept.data != nullptr && mesh == nullptr) {
        Log::Warning("navigation: the cached mesh " + cache_->EntryPath(key).string() +
                     " would not load; baking again");
        // The entry passed the cache's own checks and Detour still refused it; left in place, it
        // would be refused again at the next Build with this key.
        cache_->Discard(key);
      }
    }
    if (mesh == nullptr) {
      BakedTile tile = BakeTile(source, bake);
      if (tile.data == nullptr) {
        Log::Warning("navigation: the level has no walkable area; agents will stand still");
        return false;
      }
      mesh = LoadTile(tile);
      if (mesh == nullptr) {
        Log::Error("navigation: the baked mesh could not be loaded");
        return false;
      }
      if (cache_) cache_->Store(key, tile);  // the mesh owns the bytes now; they live as long as it
    }
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
    if (query == nullptr || dtStatusFailed(query->init(mesh.get(), kMaxQueryNodes))) {
      Log::Error("navigation: the path query could not be set up");
      return false;
    }
    // Moving the owners does not move the mesh itself, so the pointer inside the query stays
    // valid.
    mesh_ = std::move(mesh);
    query_ = std::move(query);
    return true;
  }

  void Clear() override {
    query_.reset();
    mesh_.reset();
  }

  bool hasMesh() const override { return query_ != nullptr; }

  bool FindPath(Vector3 from, Vector3 to, NavMeshPath& path) override {
    path = {};
    if (!query_) return false;
    // Detour takes half-extents: the box reaches 4 units each way in x and z, and two agent
    // heights up and down.
    const float extents[3] = {4, settings.agentHeight * 2, 4};
    float start[3], end[3];
    dtPolyRef startRef = Nearest(from, extents, start);
    dtPolyRef endRef = Nearest(to, extents, end);
    // The start gets no wider search, unlike the destination: an agent too far from the mesh has
    // no path.
    if (startRef == 0) return false;
    // A destination off the mesh: head for the reachable point nearest to it.
    const float wide[3] = {50, 50, 50};
    if (endRef == 0) endRef = Nearest(to, wide, end);
    if (endRef == 0) return false;

    dtPolyRef polys[kMaxPathPolys];
    int polyCount = 0;
    dtStatus status = query_->findPath(startRef, endRef, start, end, &filter_, polys, &polyCount, kMaxPathPolys);
    if (dtStatusFailed(status) || polyCount == 0) return false;
    // Detour also reports success when the corridor stops short of the target, so the last polygon
    // has to be compared with the one asked for.
    bool partial = polys[polyCount - 1] != endRef || dtStatusDetail(status, DT_PARTIAL_RESULT);
    // Pulls the end onto the last polygon reached, so that the corners stop where the corridor
    // does.
    if (partial) query_->closestPointOnPoly(polys[polyCount - 1], end, end, nullptr);

    float straight[kMaxPathPolys * 3];
    int cornerCount = 0;
    if (dtStatusFailed(query_->findStraightPath(start, end, polys, polyCount, straight, nullptr, nullptr, &cornerCount,
                                                kMaxPathPolys))) {
      return false;
    }
    for (int i = 0; i < cornerCount; ++i) path.corners.push_back(FromFloats(straight + i * 3));
    path.status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
    return cornerCount > 0;
  }

  bool SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit) override {
    if (!query_) return false;
    // The floor keeps the search box from being flat: a maxDistance of 0 still looks 0.01 around
    // the point.
    float reach = std::max(maxDistance, 0.01f);
    // The box is taller than it is wide: with maxDistance 1 and an agent height of 2 it reaches 1
    // sideways but 3 up and down.
    const float extents[3] = {reach, reach + settings.agentHeight, reach};
    float nearest[3];
    if (Nearest(point, extents, nearest) == 0) return false;
    hit.position = FromFloats(nearest);
    hit.distance = Vector3::Distance(hit.position, point);
    return true;
  }

 private:
  // A mesh over the tile, which it takes over; null (the tile freed) when Detour refuses it.
  static std::unique_ptr<dtNavMesh, NavMeshDeleter> LoadTile(const BakedTile& tile) {
    std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh(dtAllocNavMesh());
    // DT_TILE_FREE_DATA makes the mesh free the bytes when it is destroyed. That holds only once
    // init succeeds; after a refusal they are freed here.
    if (mesh == nullptr || dtStatusFailed(mesh->init(tile.data, tile.size, DT_TILE_FREE_DATA))) {
      dtFree(tile.data);
      return nullptr;
    }
    return mesh;
  }

  // Zero means that the lookup failed or that no accepted polygon touches the box; `nearest` is to
  // be used only when the result is not zero.
  dtPolyRef Nearest(Vector3 point, const float* extents, float* nearest) const {
    const float center[3] = {point.x, point.y, point.z};
    dtPolyRef ref = 0;
    if (dtStatusFailed(query_->findNearestPoly(center, extents, &filter_, &ref, nearest))) return 0;
    return ref;
  }

  // Members are destroyed in reverse order, so declaring the mesh before the query lets the query
  // go first.
  std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh_;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
  dtQueryFilter filter_;
  std::optional<NavMeshCache> cache_;
};

std::unique_ptr<NavigationService> MakeDetourNavigation(std::filesystem::path cacheDir) {
  return std::make_unique<DetourNavigation>(std::move(cacheDir));
}

}  // namespace tf
