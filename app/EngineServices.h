#pragma once
// The device-backed facilities the game runs on, chosen once at start: real backends where a device
// is there, null forms headless. Each facility adds its own line to InstallEngineServices.

namespace tf {

class Engine;

struct ServiceOptions {
  bool windowed = false;  // a window (and sound device) is open
};

void InstallEngineServices(Engine& engine, const ServiceOptions& options);

}  // namespace tf
