#pragma once
// The device-backed facilities the game runs on, chosen once at start: real backends where a device
// is there, null forms headless. Each facility adds its own line to InstallEngineServices.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace tf {

class Engine;

struct ServiceOptions {
  bool windowed = false;                             // a window (and sound device) is open
  bool dev = false;                                  // the stand-ins' corner notice in the window
  std::optional<std::filesystem::path> servicesLog;  // where the stand-ins' JSON lines go
  uint64_t seed = 0;  // every random choice of the run draws from a generator seeded with this
  // Where baked navigation meshes are kept between runs; empty: baked afresh every play.
  std::filesystem::path navigationCache;
};

void InstallEngineServices(Engine& engine, const ServiceOptions& options);

}  // namespace tf
