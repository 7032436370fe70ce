#pragma once
// The device-backed facilities the game runs on, chosen once at start: real backends where a device
// is there, null forms headless. Each facility adds its own line to InstallEngineServices.

#include <filesystem>

namespace tf {

class Engine;

struct ServiceOptions {
  bool windowed = false;  // a window (and sound device) is open
  // Where baked navigation meshes are kept between runs; empty: baked afresh every play.
  std::filesystem::path navigationCache;
};

void InstallEngineServices(Engine& engine, const ServiceOptions& options);

}  // namespace tf
