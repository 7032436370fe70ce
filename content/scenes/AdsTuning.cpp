/*
 * Turns named text settings into ad delays, coin bonuses, ids and texts, and copies them into the
 * ad manager and the ad adapter. Loading fetches the text and hands it to the parser, which starts
 * from the defaults and finds each name's field through tables of pointers. A bad number or an
 * unknown name draws a warning and changes nothing.
 */
#include "content/scenes/AdsTuning.h"

#include <cmath>
#include <map>
#include <sstream>

#include "content/scenes/SettingLines.h"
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
  // The whole text must be used up: "2.5" passes, while "2.5s" stops at the "s" short of the end
  // and is refused. The output is written only on success.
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

}  // namespace

AdsTuning AdsTuning::Load() {
  auto text = LoadSettings(kResourcePath, "ads");
  // Without the file the defaults hold, with this run's overrides over them.
  return Parse(text.value_or(""), kResourcePath);
}

AdsTuning AdsTuning::Parse(const std::string& text, const std::string& source) {
  AdsTuning tuning;
  // These tables point into the local result, so they serve only during this call. A new setting
  // needs an entry in one of them, or its line is reported as unknown.
  const std::map<std::string, float*> delays = {
      {"LcAdDelay", &tuning.LcAdDelay},           {"LfAdDelay", &tuning.LfAdDelay},
      {"PreLfAdDelay", &tuning.PreLfAdDelay},     {"LsAdDelay", &tuning.LsAdDelay},
      {"PopUpDelayTime", &tuning.PopUpDelayTime},
  };
  // Texts are stored without a check, even when empty.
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
  ForEachSetting(text, source, [&](const SettingLine& line) {
    if (auto delay = delays.find(line.name); delay != delays.end()) {
      // A refused value leaves the field as it was, at its default or at what an earlier line set.
      if (!ParseSeconds(line.value, *delay->second))
        WarnSetting(source, line, line.name + " is not a number of seconds");
    } else if (auto bonus = coins.find(line.name); bonus != coins.end()) {
      if (!ParseCoins(line.value, *bonus->second)) {
        WarnSetting(source, line, line.name + " is not a whole number of coins");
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
  // An empty text leaves the manager's own in place, whereas the numbers are copied even when
  // zero.
  if (!ShareUrl.empty()) ads.ShareUrl = ShareUrl;
  ads.RateCoins = RateCoins;
  ads.ShareCoins = ShareCoins;
  if (!RateDesc.empty()) ads.RateDesc = RateDesc;
  if (!ShareDesc.empty()) ads.ShareDesc = ShareDesc;
}

// Unlike the manager's texts, these ids replace the adapter's even when empty.
void AdsTuning::ApplyTo(AdController& adapter) const {
  adapter.AdmobAdUnitID = AdmobAdUnitID;
  adapter.AdmobRewardID = AdmobRewardID;
  adapter.VelaGameID = VelaGameID;
  adapter.VelaPlacementId = VelaPlacementId;
  adapter.IronSourceID = IronSourceID;
}

}  // namespace tf
