#include "content/scenes/AdsTuning.h"

#include <cmath>
#include <map>
#include <sstream>

#include "game/services/ads/AdController.h"
#include "game/services/ads/AdManager.h"
#include "platform/engine.h"
#include "platform/resources.h"

namespace tf {
namespace {

std::string Trim(const std::string& s) {
  size_t begin = s.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return "";
  size_t end = s.find_last_not_of(" \t\r");
  return s.substr(begin, end - begin + 1);
}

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
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  out = static_cast<int32_t>(std::stol(text));
  return true;
}

void Warn(const std::string& source, int line, const std::string& what) {
  Log::Warning(source + ":" + std::to_string(line) + ": " + what + "; the default is kept");
}

}  // namespace

AdsTuning AdsTuning::Load() {
  auto text = Resources::LoadText(kResourcePath);
  if (!text) {
    Log::Warning(std::string("no ads tuning at ") + kResourcePath + "; the defaults are used");
    return {};
  }
  return Parse(*text, kResourcePath);
}

AdsTuning AdsTuning::Parse(const std::string& text, const std::string& source) {
  AdsTuning tuning;
  const std::map<std::string, float*> delays = {
      {"LcAdDelay", &tuning.LcAdDelay},           {"LfAdDelay", &tuning.LfAdDelay},
      {"PreLfAdDelay", &tuning.PreLfAdDelay},     {"LsAdDelay", &tuning.LsAdDelay},
      {"PopUpDelayTime", &tuning.PopUpDelayTime},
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
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    number++;
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    size_t equals = line.find('=');
    if (equals == std::string::npos) {
      Warn(source, number, "not a \"name = value\" line");
      continue;
    }
    std::string name = Trim(line.substr(0, equals));
    std::string value = Trim(line.substr(equals + 1));
    if (auto delay = delays.find(name); delay != delays.end()) {
      if (!ParseSeconds(value, *delay->second)) Warn(source, number, name + " is not a number of seconds");
    } else if (auto bonus = coins.find(name); bonus != coins.end()) {
      if (!ParseCoins(value, *bonus->second)) Warn(source, number, name + " is not a whole number of coins");
    } else if (auto id = ids.find(name); id != ids.end()) {
      *id->second = value;
    } else {
      Warn(source, number, "unknown setting \"" + name + "\"");
    }
  }
  return tuning;
}

void AdsTuning::ApplyTo(AdManager& ads) const {
  ads.LcAdDelay = LcAdDelay;
  ads.LfAdDelay = LfAdDelay;
  ads.PreLfAdDelay = PreLfAdDelay;
  ads.LsAdDelay = LsAdDelay;
  ads.PopUpDelayTime = PopUpDelayTime;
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
