#pragma once
// Navigation on Recast/Detour: install it with engine.SetService<NavigationService>(MakeDetourNavigation()).
// With a cache folder, each level's mesh is baked once and read back from there on later plays.

#include <filesystem>
#include <memory>

#include "platform/navigation.h"

namespace tf {

std::unique_ptr<NavigationService> MakeDetourNavigation(std::filesystem::path cacheDir = {});

}  // namespace tf
