#include "app/EngineServices.h"

#include "platform/engine.h"

namespace tf {

void InstallEngineServices(Engine& engine, const ServiceOptions& options) {
  (void)engine;
  (void)options;
}

}  // namespace tf
