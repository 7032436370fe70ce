#pragma once
// Bakes Detour navigation mesh data from world triangles with Recast (backend-internal).

#include <vector>

#include "platform/navigation.h"

namespace tf {

// Detour tile data for one single-tile mesh, empty when nothing walkable came out. The bytes are
// allocated with dtAlloc, as dtNavMesh::init expects when it takes them over.
struct BakedTile {
  unsigned char* data = nullptr;
  int size = 0;
};

BakedTile BakeTile(const NavMeshSource& source, const NavMeshBuildSettings& settings);

}  // namespace tf
