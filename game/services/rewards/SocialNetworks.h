#pragma once
// The four social networks the game pays a one-time follow bonus for, in the order the social panel
// walks them, with the flag that remembers a network's bonus has been taken.

#include <array>
#include <cstddef>
#include <cstdint>

#include "game/state/SavedKeys.h"

namespace tf {

enum class SocialNetwork : int32_t { Facebook = 0, Youtube = 1, Twitter = 2, Instagram = 3 };

inline constexpr int32_t kSocialNetworkCount = 4;

static_assert(keys::kSocialUsed.size() == kSocialNetworkCount, "one saved key per network");
inline constexpr std::array<const char*, kSocialNetworkCount> kSocialNetworkNames{"Facebook", "YouTube", "Twitter",
                                                                                  "Instagram"};

inline constexpr const char* SocialUsedKey(SocialNetwork network) {
  return keys::kSocialUsed[static_cast<size_t>(network)];
}
inline constexpr const char* SocialNetworkName(SocialNetwork network) {
  return kSocialNetworkNames[static_cast<size_t>(network)];
}

}  // namespace tf
