#pragma once
// Navigation on Recast/Detour: install it with engine.SetService<NavigationService>(MakeDetourNavigation()).

#include <memory>

#include "platform/navigation.h"

namespace tf {

std::unique_ptr<NavigationService> MakeDetourNavigation();

}  // namespace tf
