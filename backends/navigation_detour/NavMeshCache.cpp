// The on-disk form of an entry: a magic word, the key, the tile's size, the tile's bytes and a
// checksum of them. Anything that does not match is a damaged entry: logged, ignored, baked again.
#include "backends/navigation_detour/NavMeshCache.h"

#include <DetourAlloc.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

namespace tf {
namespace {

// Changes whenever the bake's code or the entry's layout changes, so old entries are not read.
constexpr uint64_t kFormat = 1;
constexpr char kMagic[8] = {'T', 'F', 'N', 'A', 'V', 'M', 'S', 'H'};
// Far above any level's tile; a larger size in an entry is damage.
constexpr uint32_t kLargestTile = 64u << 20;

// The value runs on from one Add to the next, so the order of the calls is part of the result.
struct Hash {
  uint64_t value = 1469598103934665603ull;  // FNV-1a
  void Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
  }
  template <class T>
  void Add(const T& v) {
    // Hashes the object's raw bytes, so it suits plain numbers without padding. Equal values with
    // different bytes, such as 0.0 and -0.0, give different keys, which costs no more than an
    // extra bake.
    Add(&v, sizeof(v));
  }
};

// Goes component by component, so that only x, y and z enter the hash, whatever the layout of the
// type.
void AddVector(Hash& hash, Vector3 v) {
  hash.Add(v.x);
  hash.Add(v.y);
  hash.Add(v.z);
}

uint64_t Checksum(const unsigned char* data, size_t size) {
  Hash hash;
  hash.Add(data, size);
  return hash.value;
}

std::string Hex(uint64_t key) {
  // Sixteen digits and the terminator. Zero padding keeps the names equally long: key 255 becomes
  // 00000000000000ff.
  char text[17];
  std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(key));
  return text;
}

}  // namespace

uint64_t NavMeshSourceKey(const NavMeshSource& source, const NavMeshBuildSettings& s) {
  Hash hash;
  hash.Add(kFormat);
  // A setting that changes the bake must be hashed here too; otherwise a mesh baked with its old
  // value would be read back as a match.
  for (float f : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize, s.cellHeight})
    hash.Add(f);
  hash.Add(s.layerMask);
  hash.Add(source.triangles.vertices.size());
  for (Vector3 v : source.triangles.vertices) AddVector(hash, v);
  hash.Add(source.triangles.indices.size());
  for (int i : source.triangles.indices) hash.Add(i);
  hash.Add(source.solids.size());
  for (const SolidVolume& solid : source.solids) {
    // Each count goes in before its elements, so the same points split differently give different
    // input: outlines of 3 and 5 corners do not hash like two of 4.
    hash.Add(solid.outline.size());
    for (Vector3 v : solid.outline) AddVector(hash, v);
    hash.Add(solid.minY);
    hash.Add(solid.maxY);
  }
  return hash.value;
}

std::filesystem::path NavMeshCache::EntryPath(uint64_t key) const { return dir_ / ("navmesh-" + Hex(key) + ".bin"); }

BakedTile NavMeshCache::Load(uint64_t key) const {
  std::filesystem::path path = EntryPath(key);
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened is the ordinary miss of a first play, so nothing is logged.
  if (!in) return {};
  auto damaged = [&](const char* why) {
    Log::Warning("navigation: the cached mesh " + path.string() + " is damaged (" + why + "); baking again");
    return BakedTile{};
  };
  // The fields are read in the order Store writes them, as raw values in the machine's own byte
  // order.
  char magic[sizeof(kMagic)];
  uint64_t storedKey = 0;
  uint32_t size = 0;
  if (!in.read(magic, sizeof(magic)) || std::memcmp(magic, kMagic, sizeof(kMagic)) != 0) return damaged("not an entry");
  // The key inside the file catches an entry that was copied or renamed to another key's name.
  if (!in.read(reinterpret_cast<char*>(&storedKey), sizeof(storedKey)) || storedKey != key) {
    return damaged("another key");
  }
  // Tested before the buffer is allocated, so that a damaged size cannot ask for gigabytes.
  if (!in.read(reinterpret_cast<char*>(&size), sizeof(size)) || size == 0 || size > kLargestTile) {
    return damaged("bad size");
  }
  std::vector<unsigned char> bytes(size);
  uint64_t checksum = 0;
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size) ||
      !in.read(reinterpret_cast<char*>(&checksum), sizeof(checksum))) {
    return damaged("cut short");
  }
  if (checksum != Checksum(bytes.data(), bytes.size())) return damaged("checksum");
  // The Detour allocation waits until every check has passed, so none of the returns above has to
  // free it.
  auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
  if (data == nullptr) return {};
  std::memcpy(data, bytes.data(), size);
  return {data, static_cast<int>(size)};
}

void NavMeshCache::Store(uint64_t key, const BakedTile& tile) const {
  if (tile.data == nullptr || tile.size <= 0) return;
  std::error_code ec;
  // The error is not looked at here: without the folder the file below cannot be opened, and the
  // stream test reports that.
  std::filesystem::create_directories(dir_, ec);
  std::filesystem::path path = EntryPath(key);
  // Written aside and moved into place, so that a reader never meets half an entry.
  std::filesystem::path partial = path;
  // Appended to the full name, giving navmesh-<key>.bin.partial in the same folder, so the rename
  // does not cross file systems.
  partial += ".partial";
  {
    // The block ends the stream before the rename, so the file is flushed and closed by then.
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    auto size = static_cast<uint32_t>(tile.size);
    uint64_t checksum = Checksum(tile.data, static_cast<size_t>(tile.size));
    out.write(kMagic, sizeof(kMagic));
    out.write(reinterpret_cast<const char*>(&key), sizeof(key));
    out.write(reinterpret_cast<const char*>(&size), sizeof(size));
    out.write(reinterpret_cast<const char*>(tile.data), tile.size);
    out.write(reinterpret_cast<const char*>(&checksum), sizeof(checksum));
    // After a failed open the writes fail as well, so one test here catches it.
    if (!out) {
      Log::Warning("navigation: the baked mesh could not be kept in " + dir_.string() +
                   "; it is baked again next time");
      std::filesystem::remove(partial, ec);
      return;
    }
  }
  // Replaces an entry already stored under this key.
  std::filesystem::rename(partial, path, ec);
  if (ec) Log::Warning("navigation: the baked mesh could not be kept as " + path.string() + ": " + ec.message());
}

void NavMeshCache::Discard(uint64_t key) const {
  std::error_code ec;
  // The error code keeps a failed removal from throwing; an entry that is already gone is no
  // error.
  std::filesystem::remove(EntryPath(key), ec);
}

}  // namespace tf
