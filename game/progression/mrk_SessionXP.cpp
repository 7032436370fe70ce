#include "game/progression/mrk_SessionXP.h"

#include "game/progression/RankBadge.h"
#include "game/progression/RankTitles.h"
#include "game/progression/XpManager.h"
#include "game/progression/XpTable.h"
#include "game/progression/mrk_XPFeedManager.h"
#include "platform/prefs.h"
#include "platform/resources.h"

namespace tf {

using Keys = XpManager::Keys;

void mrk_SessionXP::Awake() {
  // The floating XP texts need the battle canvas before the first hit; the session is there from
  // the scene's start, so it sets them up.
  mrk_XPFeedManager::Initialize(gameObject().engine());
}

void mrk_SessionXP::Start() {
  XpManager::RefeshRanks();
  if (!audioSource) audioSource = GetComponent<AudioSource>();
  if (audioSource) audioSource->playOnAwake = false;
  LoadResourceData();
}

void mrk_SessionXP::LoadResourceData() {
  xpData = Resources::LoadText(XpTable::kResourcePath).value_or("");
  rankData = Resources::LoadText(RankTitles::kResourcePath).value_or("");
  xpLadder = XpTable::SplitLines(xpData);
  rankLadder = XpTable::SplitLines(rankData);
  const XpTable& table = XpManager::Table();
  maxXp = table.MaxLevel();
  xpCap = table.MaxXpLevel();
  PlayerPrefs::SetInt(Keys::MaxXpLevel, xpCap);
  // The XP screens save the total; a battle reached before any of them ran (a scene started on its
  // own) counts the table itself, or no award would ever promote.
  totalActualXP = PlayerPrefs::GetInt(Keys::MaxTotalXP);
  if (totalActualXP <= 0) totalActualXP = table.MaxTotalXP();
}

void mrk_SessionXP::Update() {
  const TargetState before = CurrentTargetState();
  if (targetSettled_ && before == settledState_) return;
  UpdateTargetXP();
  settledState_ = CurrentTargetState();
  targetSettled_ = settledState_ == before;
}

mrk_SessionXP::TargetState mrk_SessionXP::CurrentTargetState() const {
  using X = XpManager;
  return {PlayerPrefs::Revision(), &X::Table(),   X::curXP,     X::xpCap,     X::rankIndex, X::nextRankIndex,
          X::inPrestigeMode,       X::requiredXP, X::catchedXP, X::carriedXP, X::curRank,   X::nextRank,
          X::showNewRank,          X::xpBarValue, targetXP,     maxXp,        xpCap,        totalActualXP};
}

void mrk_SessionXP::AddXP() {
  XpManager::xpCap = totalActualXP;
  XpManager::CalculateNewXP(xpAmount, xpMultiplier);
  XpManager::CalculateCareerXP(xpAmount, xpMultiplier);
  UpdateTargetXP();
  CheckNewForRank();
}

void mrk_SessionXP::UpdateTargetXP() {
  if (XpManager::curXP >= totalActualXP) return;
  const XpTable& table = XpManager::Table();
  if (table.empty()) return;
  XpManager::GetRankIndex();
  targetXP = table.TargetOfRank(XpManager::rankIndex);
  maxXp = table.MaxLevel();
  xpCap = table.MaxXpLevel();
  PlayerPrefs::SetInt(Keys::MaxXpLevel, xpCap);
  XpManager::CalculateTargetXP(targetXP);
}

std::string mrk_SessionXP::RankTitle(int32_t rank) const {
  if (rank < 0 || static_cast<size_t>(rank) >= rankLadder.size()) {
    Log::Error("the rank-title table has no title for rank " + std::to_string(rank));
    return "";
  }
  return rankLadder[static_cast<size_t>(rank)];
}

void mrk_SessionXP::CheckNewForRank() {
  if (XpManager::showNewRank != 1) return;
  XpManager::GetRankIndex();
  std::string title = RankTitle(XpManager::rankIndex);
  if (rankName) rankName->text = title;
  XpManager::RankIconPath();
  XpManager::GetRankIndex();
  int32_t badge = XpManager::inPrestigeMode == 1 ? PlayerPrefs::GetInt(Keys::CurPrestigeLvl) : XpManager::rankIndex;
  if (newRankBadge) {
    if (auto picture = RankBadge::Load(XpManager::rankIconPath, badge)) newRankBadge->sprite = picture;
  }
  PlayerPrefs::SetString(Keys::RankTitle, title);
  PlayerPrefs::SetString(Keys::NextRankTitle, RankTitle(XpManager::nextRankIndex));
  if (XpManager::usingRankBadges && XpManager::usingRankAnimations) ShowBanner();
  XpManager::showNewRank = 0;
}

void mrk_SessionXP::ShowBanner() {
  if (anim) anim->SetBool(kBannerParameter, true);
  if (audioSource && levelUpSound) audioSource->PlayOneShot(levelUpSound, kLevelUpVolume);
  // A promotion while the banner is in restarts its time rather than letting the older sequence
  // pull the new title out early.
  if (banner_) StopCoroutine(banner_);
  banner_ = StartCoroutine(BannerSequence());
}

Routine mrk_SessionXP::BannerSequence() {
  co_await WaitForSeconds{rankAnimationTime};
  if (anim) anim->SetBool(kBannerParameter, false);
  banner_ = {};
  if (XpManager::showNewRank == 1) CheckNewForRank();
}

}  // namespace tf
