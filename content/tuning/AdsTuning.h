#pragma once
// The tuning of the ad pacing and of the ad networks, read from content/data/services/ads.txt: the
// page delays, the menu-ad waits and the ad switches that the start-up scene gives the services
// object, and the networks' ids and keys, which are settings of the build. A missing file or a bad
// line keeps the default.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tf {

class AdController;
class AdManager;

struct AdsTuning {
  float LcAdDelay = 1.5f;
  float LfAdDelay = 1.5f;
  float PreLfAdDelay = 0.5f;
  float LsAdDelay = 0.5f;
  float PopUpDelayTime = 1.0f;
  // Seconds from opening the menu-ad page to its picture, and seconds the start-up waits for that
  // picture before it opens the menu anyway (at most kMaxMenuFallbackDelay: the player sits on the
  // loading screen meanwhile).
  float menuAdDelay = 1.0f;
  float menuFallbackDelay = 8.0f;
  // The ad switches: slot i is on with i + 1, off with 0 (0 the menu-ad page; 1 level selection, 2
  // garage, 3 level complete, 4 pre-level-fail, 5 level failed interstitials), until the common
  // document brings its own.
  std::array<int32_t, 6> AdInPages{1, 0, 0, 4, 0, 6};
  // Seconds between two interstitials, and the networks' turns (1 IronSource, 2 AdMob, 3 Vela, 0 an
  // empty slot) for interstitials and videos, until the common document brings its own.
  int32_t AdDelay = 90;
  std::vector<int32_t> RotationAdsList{1, 2, 3};
  std::vector<int32_t> RotationVideoAdsList{1, 2, 3};
  // The link that sharing posts, and the rating and sharing pop-ups' bonuses and texts, until the
  // common document brings its own.
  std::string ShareUrl;
  int32_t RateCoins = 0;
  int32_t ShareCoins = 0;
  std::string RateDesc;
  std::string ShareDesc;
  std::string AdmobAdUnitID;
  std::string AdmobRewardID;
  std::string VelaGameID;
  std::string VelaPlacementId = "rewardedVideo";
  std::string IronSourceID;

  static constexpr const char* kResourcePath = "services/ads";
  static constexpr float kMaxMenuFallbackDelay = 60;

  static AdsTuning Load();
  // Reads "name = value" lines; `source` names the text in log lines (never a value: some are keys).
  static AdsTuning Parse(const std::string& text, const std::string& source);

  void ApplyTo(AdManager& ads) const;
  void ApplyTo(AdController& adapter) const;
};

}  // namespace tf
