/*
 * Drives the XP screen from the saved preferences and the class-wide state in XpManager. Start
 * prepares fresh save data, reads the XP table, gives the bar a first range and saves the table's
 * totals. Each frame then runs the target step before the labels and badges are drawn. A prestige
 * offer travels through the CanPrestige preference: it brings up the button, EnterPrestigeMode
 * checks it again, and reaching the allowed limit clears it.
 */
#include "game/progression/mrk_XPDisplayManager.h"

#include "game/GameClassState.h"
#include "game/progression/RankBadge.h"
#include "game/progression/XpManager.h"
#include "game/progression/XpTable.h"
#include "game/progression/mrk_MeritBoardOptions.h"
#include "game/progression/mrk_RewardsManager.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/tween.h"

namespace tf {

mrk_XPDisplayManager* mrk_XPDisplayManager::Instance = ClassWide(Instance);

using Keys = XpManager::Keys;

namespace {

// Scene references may be left unset, so a screen without some of the widgets still runs; SetLabel
// follows the same rule.
void Show(const Ref<Object>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void SetLabel(const Ref<Text>& label, const std::string& text) {
  if (label) label->text = text;
}

}  // namespace

// ----- start and frame -------------------------------------------------------------------------

void mrk_XPDisplayManager::Start() {
  Instance = this;
  // Runs before anything below reads the XP or rank preferences; a key never written reads as 0,
  // so a fresh install takes this branch.
  if (PlayerPrefs::GetInt(Keys::XPIntialized) == 0) XpManager::IntializeXPData();
  if (!audioSource) audioSource = GetComponent<AudioSource>();
  if (!xpOptions) xpOptions = GetComponent<mrk_MeritBoardOptions>();
  LoadXPData();
  UpdateXpBar();
  UpdateTargetXP();
  CheckMaxTotalXp();
}

void mrk_XPDisplayManager::Update() {
  CheckPrestigeStatus();
  UpdateTargetXP();
  UpdateUIElements();
  ManageRankMode();
  ShowRequiredXP();
}

void mrk_XPDisplayManager::OnDestroy() {
  // A newer screen may have started before this one goes, and its Instance must stay.
  if (Instance == this) Instance = nullptr;
}

void mrk_XPDisplayManager::LoadXPData() {
  xpData = Resources::LoadText(XpTable::kResourcePath).value_or("");
  xpLadder = XpTable::SplitLines(xpData);
  const XpTable& table = XpManager::Table();
  maxXp = table.MaxLevel();
  // This field holds the table's top target; XpManager::xpCap is a separate value, which
  // CheckMaxTotalXp sets from the saved XP.
  xpCap = table.MaxXpLevel();
  PlayerPrefs::SetInt(Keys::MaxXpLevel, xpCap);
}

void mrk_XPDisplayManager::UpdateXpBar() {
  if (!xpProgressBar) return;
  // The bar clamps to its range, and its maximum follows the target only from the first frame on:
  // without room up to the current target the saved XP would show as a sliver until a refresh.
  float target = static_cast<float>(XpManager::Table().TargetOfRank(PlayerPrefs::GetInt(Keys::Rank)));
  // Raised here, never lowered. With a maximum of 1, a target of 500 and 120 XP saved, the maximum
  // becomes 500 first, so 120 is not clamped to 1.
  if (xpProgressBar->maxValue < target) xpProgressBar->maxValue = target;
  xpProgressBar->SetValueWithoutNotify(static_cast<float>(PlayerPrefs::GetInt(Keys::CurXP)));
}

void mrk_XPDisplayManager::UpdateTargetXP() {
  const XpTable& table = XpManager::Table();
  // Without a table, targetXP keeps its last value and no target step runs.
  if (table.empty()) return;
  XpManager::GetRankIndex();
  targetXP = table.TargetOfRank(XpManager::rankIndex);
  XpManager::CalculateTargetXP(targetXP);
}

void mrk_XPDisplayManager::CheckMaxTotalXp() {
  // Prestige is offered against the XP found when this screen came up.
  XpManager::xpCap = PlayerPrefs::GetInt(Keys::CurXP);
  const XpTable& table = XpManager::Table();
  maxLevel = table.MaxLevel();
  PlayerPrefs::SetInt(Keys::MaxLevel, maxLevel);
  PlayerPrefs::SetInt(Keys::MaxTotalLevel, maxLevel + 1);
  totalActualXP = table.MaxTotalXP();
  // The battle's session reads this total, and adds up the table itself while it is still 0.
  PlayerPrefs::SetInt(Keys::MaxTotalXP, totalActualXP);
}

void mrk_XPDisplayManager::CheckPrestigeStatus() {
  // This only shows the button; hiding it is left to EnterPrestigeMode and ShowPrestigeBadges.
  if (PlayerPrefs::GetInt(Keys::CanPrestige) == 1 && XpManager::usingPrestigeMode) Show(prestigeButton, true);
}

void mrk_XPDisplayManager::UpdateUIElements() {
  if (xpProgressBar) xpProgressBar->maxValue = XpManager::xpBarValue;
  SetLabel(curXPText, std::to_string(PlayerPrefs::GetInt(Keys::CurXP)) + " XP");
  SetLabel(curRankText, PlayerPrefs::GetString(Keys::RankTitle));
  SetLabel(nextRankText, PlayerPrefs::GetString(Keys::NextRankTitle));
  SetLabel(curLvlText, std::to_string(PlayerPrefs::GetInt(Keys::Rank)));
}

void mrk_XPDisplayManager::ShowRequiredXP() {
  int32_t shown = XpManager::showRequiredXP ? PlayerPrefs::GetInt(Keys::RequiredXP) : targetXP;
  SetLabel(reqXPText, std::to_string(shown) + " XP");
}

// ----- badges ----------------------------------------------------------------------------------

void mrk_XPDisplayManager::ShowBadge(Ref<Image>& badge, const std::string& folder, int32_t number) {
  Image* image = badge.get();
  if (image == nullptr) return;
  std::string path = RankBadge::Path(folder, number);
  auto shown = shownBadge_.find(image);
  if (shown != shownBadge_.end() && shown->second == path) return;
  // Noted before the load, so a picture that cannot be loaded is not tried again each frame; the
  // image then keeps its old sprite.
  shownBadge_[image] = path;
  if (auto picture = RankBadge::Load(folder, number)) image->sprite = picture;
}

int32_t mrk_XPDisplayManager::MaxAllowedPrestiges() const { return xpOptions ? xpOptions->SetMaxAllowedPrestiges : 0; }

void mrk_XPDisplayManager::ManageRankMode() {
  XpManager::RankIconPath();
  XpManager::GetRankIndex();
  const std::string& folder = XpManager::rankIconPath;
  int32_t prestige = PlayerPrefs::GetInt(Keys::CurPrestigeLvl);
  if (!XpManager::usingRankBadges) return;
  // In prestige mode the badge number is the prestige level, not the rank: at rank 7 and prestige
  // 2 the current badge is number 2 instead of 7.
  if (XpManager::inPrestigeMode == 1) {
    ShowPrestigeBadges(folder, prestige);
    return;
  }
  ShowBadge(curRankBadgeLarge, folder, XpManager::rankIndex);
  ShowBadge(curRankBadge, folder, XpManager::rankIndex);
  ShowBadge(nextRankBadge, folder, XpManager::nextRankIndex);
}

void mrk_XPDisplayManager::ShowPrestigeBadges(const std::string& folder, int32_t prestige) {
  ShowBadge(curRankBadgeLarge, folder, prestige);
  ShowBadge(curRankBadge, folder, prestige);
  XpManager::RefeshRanks();
  bool atTopRank = XpManager::curRank == maxLevel;
  // With a limit of 3, prestige 3 at the top rank ends here, while prestige 2 goes on to preview
  // the next badge.
  if (atTopRank && prestige == MaxAllowedPrestiges()) {
    // The last prestige level allowed: nothing further to preview or to take.
    Show(nextRankBadgeObj, false);
    Show(prestigeButton, false);
    // Were the offer left at 1, CheckPrestigeStatus could bring the button back on the next frame.
    PlayerPrefs::SetInt(Keys::CanPrestige, 0);
    return;
  }
  if (atTopRank) {
    trackNextPrestigeBadge = PlayerPrefs::GetInt(Keys::NextPrestigeBadge);
    ShowBadge(nextRankBadge, folder, trackNextPrestigeBadge);
    return;
  }
  ShowBadge(nextRankBadge, folder, prestige);
}

// ----- prestige --------------------------------------------------------------------------------

void mrk_XPDisplayManager::PlayPrestigeSound(size_t index) {
  if (audioSource && index < prestigeSounds.size() && prestigeSounds[index])
    audioSource->PlayOneShot(prestigeSounds[index], kPrestigeSoundVolume);
}

void mrk_XPDisplayManager::OpenPrestigePopup() {
  PlayPrestigeSound(0);
  Show(prestigePopup, true);
  SetBlurEffect();
}

void mrk_XPDisplayManager::EnterPrestigeMode() {
  // The button can outlive the offer (a second tap, or a press after the cap was reached); prestige
  // is taken only while it is offered, so a stray press cannot reset a player who was not offered it.
  if (PlayerPrefs::GetInt(Keys::CanPrestige) != 1) {
    Log::Warning("prestige pressed while it is not offered; nothing changes");
    ClosePrestigePopup();
    return;
  }
  PlayPrestigeSound(1);
  XpManager::CalculateNewPrestige();
  Show(prestigeButton, false);
  Show(prestigePopup, false);
  // From the field's default of 1 the first prestige stores 2, the number previewed once the top
  // rank is reached again.
  trackNextPrestigeBadge += 1;
  PlayerPrefs::SetInt(Keys::NextPrestigeBadge, trackNextPrestigeBadge);
  // CheckForReward skips names stored as 1, so setting them to 0 lets the rewards be earned again.
  mrk_RewardsManager::ResetActiveRewards();
  CloseBlurEffect();
}

void mrk_XPDisplayManager::ClosePrestigePopup() {
  Show(prestigePopup, false);
  CloseBlurEffect();
}

// ----- blur and bar refresh --------------------------------------------------------------------

void mrk_XPDisplayManager::SetBlur(bool on) {
  // One on/off switch shared by the prestige and reward pop-ups; without a filter or its profile
  // nothing happens.
  if (filters && filters->profile) filters->profile->depthOfField.enabled = on;
}

void mrk_XPDisplayManager::SetBlurEffect() { SetBlur(true); }
void mrk_XPDisplayManager::CloseBlurEffect() { SetBlur(false); }

void mrk_XPDisplayManager::UpdateXp() {
  // Over two seconds the bar is held at the saved XP; the tweened number only paces the refresh.
  Tween::Value(gameObject(), 0, XpManager::xpBarValue * Time::deltaTime(), kBarRefreshSeconds, [this](float) {
    tweenOnUpdateCallBack();
  }).SetEase(Ease::Linear);
}

// Going through UpdateXpBar means each tween tick also widens the bar's range if the target has
// grown.
void mrk_XPDisplayManager::tweenOnUpdateCallBack() { UpdateXpBar(); }

}  // namespace tf
