#pragma once
// The XP screen: the XP bar, current and required XP, rank number, current and next rank titles and
// badges, the prestige button and its confirmation pop-up, and the blur behind pop-ups. It also
// saves the XP table's derived values that the battle needs, and sets up a fresh install's XP
// state. The screen that started last is published in `Instance`; the level-complete page
// refreshes its bar.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/postfx.h"
#include "platform/ui.h"

namespace tf {

class mrk_MeritBoardOptions;

class mrk_XPDisplayManager : public Component {
 public:
  static constexpr float kBarRefreshSeconds = 2.0f;
  static constexpr float kPrestigeSoundVolume = 0.7f;

  Ref<PostProcessingBehaviour> filters;
  Ref<mrk_MeritBoardOptions> xpOptions;
  Ref<Text> curXPText;
  Ref<Text> reqXPText;
  Ref<Text> curRankText;
  Ref<Text> nextRankText;
  Ref<Text> curLvlText;
  std::string xpData;
  std::vector<std::string> xpLadder;
  int32_t targetXP = 0;
  int32_t maxLevel = 0;
  int32_t maxXp = 0;
  int32_t xpCap = 0;
  int32_t trackNextPrestigeBadge = 1;
  int32_t totalActualXP = 0;
  Ref<Slider> xpProgressBar;
  Ref<Image> curRankBadgeLarge;
  Ref<Image> curRankBadge;
  Ref<Image> nextRankBadge;
  Ref<Object> nextRankBadgeObj;
  Ref<Object> prestigeButton;
  Ref<Object> prestigePopup;
  std::vector<std::shared_ptr<AudioClip>> prestigeSounds;  // [0] opening the pop-up, [1] taking prestige
  Ref<AudioSource> audioSource;

  static mrk_XPDisplayManager* Instance;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void UpdateXp();
  void OpenPrestigePopup();
  void EnterPrestigeMode();
  void ClosePrestigePopup();
  void SetBlurEffect();
  void CloseBlurEffect();

  void LoadXPData();
  void UpdateXpBar();
  void UpdateTargetXP();
  void CheckMaxTotalXp();
  void CheckPrestigeStatus();
  void UpdateUIElements();
  void ManageRankMode();
  void ShowRequiredXP();
  void tweenOnUpdateCallBack();

 private:
  void ShowBadge(Ref<Image>& badge, const std::string& folder, int32_t number);
  void ShowPrestigeBadges(const std::string& folder, int32_t prestige);
  void PlayPrestigeSound(size_t index);
  int32_t MaxAllowedPrestiges() const;
  void SetBlur(bool on);

  // The picture path each badge shows, so a badge is decoded once when it changes, not every frame.
  std::map<const Image*, std::string> shownBadge_;
};

}  // namespace tf
