#pragma once
// Baked navigation tiles kept on disk, so that a level's mesh is baked once and read back on every
// later play (backend-internal). An entry is named by a hash of everything the bake reads: the
// static colliders' triangles and solids and the bake settings.

#include <cstdint>
#include <filesystem>

#include "backends/navigation_detour/RecastBake.h"
#include "platform/navigation.h"

namespace tf {

uint64_t NavMeshSourceKey(const NavMeshSource& source, const NavMeshBuildSettings& settings);

class NavMeshCache {
 public:
  explicit NavMeshCache(std::filesystem::path dir) : dir_(std::move(dir)) {}

  // The tile stored under the key (dtAlloc'd, as dtNavMesh::init takes it over); empty when there is
  // none, or when the entry is damaged, which is logged.
  BakedTile Load(uint64_t key) const;
  // Keeps a tile under the key; a failure to write is logged and otherwise harmless.
  void Store(uint64_t key, const BakedTile& tile) const;
  // Drops an entry whose tile would not load.
  void Discard(uint64_t key) const;
  std::filesystem::path EntryPath(uint64_t key) const;

 private:
  std::filesystem::path dir_;
};

}  // namespace tf
