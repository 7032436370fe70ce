#include "content/tuning/AdsTuning.h"

#include <cmath>
#include <map>
#include <sstream>

#include "content/tuning/SettingLines.h"
#include "game/services/ads/AdController.h"
#include "game/services/ads/AdManager.h"
#include "platform/engine.h"

namespace tf {
namespace {

// A delay in seconds: a finite, non-negative decimal.
bool ParseSeconds(const std::string& text, float& out) {
  std::istringstream in(text);
  float value = 0;
  in >> value;
  if (in.fail() || !in.eof() || !std::isfinite(value) || value < 0) return false;
  out = value;
  return true;
}

// A coin bonus: a plain whole number from 0 up (a negative bonus would take coins away).
bool ParseCoins(const std::string& text, int32_t& out) {
  int32_t value = 0;
  if (!ParseWholeNumber(text, value) || value < 0) return false;
  out = value;
  return true;
}

// A rotation: network numbers separated by commas, each a known network or 0 for an empty slot;
// an empty list would leave no network a turn.
bool ParseRotation(const std::string& text, std::vector<int32_t>& out) {
  std::vector<int32_t> networks;
  std::istringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    int32_t network = 0;
    if (!ParseWholeNumber(TrimSetting(item), network) || network < AdManager::kNoNetwork ||
        network > AdManager::kVela) {
      return false;
    }
    networks.push_back(network);
  }
  if (networks.empty()) return false;
  out = std::move(networks);
  return true;
}

// The start-up's wait for the menu-ad picture: the player watches the loading screen meanwhile, so
// a longer wait than a minute is refused.
void ReadMenuFallbackDelay(const SettingLine& line, const std::string& source, float& delay) {
  float seconds = 0;
  if (!ParseSeconds(line.value, seconds) || seconds > AdsTuning::kMaxMenuFallbackDelay) {
    WarnSetting(source, line,
                "menuFallbackDelay is not a number of seconds from 0 to " +
                    std::to_string(static_cast<int>(AdsTuning::kMaxMenuFallbackDelay)));
    return;
  }
  delay = seconds;
}

// The ad switches: six whole numbers, slot i holding i + 1 (on) or 0 (off). Any other number would
// switch the slot off without saying so, so it is refused rather than read as off.
bool ParseAdSwitches(const std::string& text, std::array<int32_t, 6>& out) {
  std::array<int32_t, 6> switches{};
  std::istringstream in(text);
  std::string item;
  size_t slot = 0;
  while (std::getline(in, item, ',')) {
    int32_t value = 0;
    if (slot == switches.size() || !ParseWholeNumber(TrimSetting(item), value)) return false;
    if (value != 0 && value != static_cast<int32_t>(slot) + 1) return false;
    switches[slot++] = value;
  }
  if (slot != switches.size()) return false;
  out = switches;
  return true;
}

}  // namespace

AdsTuning AdsTuning::Load() {
  auto text = LoadSettings(kResourcePath, "ads");
  // Without the file the defaults hold, with this run's overrides over them.
  return Parse(text.value_or(""), kResourcePath);
}

AdsTuning AdsTuning::Parse(const std::string& text, const std::string& source) {
  AdsTuning tuning;
  const std::map<std::string, float*> delays = {
      {"LcAdDelay", &tuning.LcAdDelay},           {"LfAdDelay", &tuning.LfAdDelay},
      {"PreLfAdDelay", &tuning.PreLfAdDelay},     {"LsAdDelay", &tuning.LsAdDelay},
      {"PopUpDelayTime", &tuning.PopUpDelayTime}, {"menuAdDelay", &tuning.menuAdDelay},
  };
  const std::map<std::string, std::string*> ids = {
      {"AdmobAdUnitID", &tuning.AdmobAdUnitID}, {"AdmobRewardID", &tuning.AdmobRewardID},
      {"VelaGameID", &tuning.VelaGameID},       {"VelaPlacementId", &tuning.VelaPlacementId},
      {"IronSourceID", &tuning.IronSourceID},   {"ShareUrl", &tuning.ShareUrl},
      {"RateDesc", &tuning.RateDesc},           {"ShareDesc", &tuning.ShareDesc},
  };
  const std::map<std::string, int32_t*> coins = {
      {"RateCoins", &tuning.RateCoins},
      {"ShareCoins", &tuning.ShareCoins},
  };
  const std::map<std::string, std::vector<int32_t>*> rotations = {
      {"RotationAdsList", &tuning.RotationAdsList},
      {"RotationVideoAdsList", &tuning.RotationVideoAdsList},
  };
  ForEachSetting(text, source, [&](const SettingLine& line) {
    if (auto delay = delays.find(line.name); delay != delays.end()) {
      if (!ParseSeconds(line.value, *delay->second))
        WarnSetting(source, line, line.name + " is not a number of seconds");
    } else if (auto bonus = coins.find(line.name); bonus != coins.end()) {
      if (!ParseCoins(line.value, *bonus->second)) {
        WarnSetting(source, line, line.name + " is not a whole number of coins");
      }
    } else if (line.name == "AdDelay") {
      if (!ParseCoins(line.value, tuning.AdDelay))
        WarnSetting(source, line, "AdDelay is not a whole number of seconds");
    } else if (line.name == "menuFallbackDelay") {
      ReadMenuFallbackDelay(line, source, tuning.menuFallbackDelay);
    } else if (line.name == "AdInPages") {
      if (!ParseAdSwitches(line.value, tuning.AdInPages)) {
        WarnSetting(source, line, "AdInPages is not six switches, slot i on with i + 1 or off with 0");
      }
    } else if (auto rotation = rotations.find(line.name); rotation != rotations.end()) {
      if (!ParseRotation(line.value, *rotation->second)) {
        WarnSetting(source, line, line.name + " is not a list of network numbers 0 to 3");
      }
    } else if (auto id = ids.find(line.name); id != ids.end()) {
      *id->second = line.value;
    } else {
      WarnSetting(source, line, "unknown setting \"" + line.name + "\"");
    }
  });
  return tuning;
}

void AdsTuning::ApplyTo(AdManager& ads) const {
  ads.LcAdDelay = LcAdDelay;
  ads.LfAdDelay = LfAdDelay;
  ads.PreLfAdDelay = PreLfAdDelay;
  ads.LsAdDelay = LsAdDelay;
  ads.PopUpDelayTime = PopUpDelayTime;
  ads.menuAdDelay = menuAdDelay;
  ads.menuFallbackDelay = menuFallbackDelay;
  ads.AdInPages = AdInPages;
  ads.AdDelay = AdDelay;
  ads.RotationAdsList = RotationAdsList;
  ads.RotationVideoAdsList = RotationVideoAdsList;
  if (!ShareUrl.empty()) ads.ShareUrl = ShareUrl;
  ads.RateCoins = RateCoins;
  ads.ShareCoins = ShareCoins;
  if (!RateDesc.empty()) ads.RateDesc = RateDesc;
  if (!ShareDesc.empty()) ads.ShareDesc = ShareDesc;
}

void AdsTuning::ApplyTo(AdController& adapter) const {
  adapter.AdmobAdUnitID = AdmobAdUnitID;
  adapter.AdmobRewardID = AdmobRewardID;
  adapter.VelaGameID = VelaGameID;
  adapter.VelaPlacementId = VelaPlacementId;
  adapter.IronSourceID = IronSourceID;
}

}  // namespace tf
