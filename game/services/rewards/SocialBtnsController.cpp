/*
 * Picks which follow button the panel shows, from two things in PlayerPrefs: a used flag per
 * network and the turn where the next search starts. Refresh, run when the panel comes on screen,
 * writes the amounts and calls GetBtnDisplay. A click calls the matching AdManager method and then
 * searches again. Every successful search moves the stored turn on, so an extra GetBtnDisplay call
 * changes which network is offered.
 */
#include "game/services/rewards/SocialBtnsController.h"

#include <string>

#include "game/GameClassState.h"
#include "game/services/ads/AdManager.h"
#include "game/state/SavedKeys.h"
#include "platform/prefs.h"

namespace tf {
namespace {

void ShowAmount(const Ref<Text>& label, int32_t coins) {
  if (label) label->text = std::to_string(coins);
}

// Takes the AdManager method as a member pointer, so the four click handlers share one null test.
void Follow(void (AdManager::*follow)(int32_t), int32_t coins) {
  if (AdManager::instance == nullptr) {
    Log::Error("------- no services object in this run: the follow is not offered");
    return;
  }
  (AdManager::instance->*follow)(coins);
}

}  // namespace

SocialBtnsController* SocialBtnsController::instance = ClassWide(instance);

bool SocialBtnsController::IsUsed(SocialNetwork network) {
  return PlayerPrefs::GetString(SocialUsedKey(network), "false") == "true";
}

void SocialBtnsController::Awake() { instance = this; }

void SocialBtnsController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// The panel refills itself every time it comes on screen, however it was shown.
void SocialBtnsController::OnEnable() { Refresh(); }

void SocialBtnsController::Open() {
  if (!gameObject().activeSelf()) {
    gameObject().SetActive(true);
    // Coming on screen refilled it already; a second search would skip a network.
    if (gameObject().activeInHierarchy()) return;
  }
  // Reached when the panel was already active, or when an inactive parent keeps it off screen, so
  // that OnEnable has not refilled it.
  Refresh();
}

void SocialBtnsController::Close() { gameObject().SetActive(false); }

void SocialBtnsController::Refresh() {
  ShowAmount(FBCoinsTxt, FBRewardCoins);
  ShowAmount(YoutubeCoinsTxt, YoutubeRewardCoins);
  ShowAmount(TwitterCoinsTxt, TwitterRewardCoins);
  ShowAmount(InstagramCoinsTxt, InstagramRewardCoins);
  BtnType = StoredTurn();
  GetBtnDisplay();
}

int32_t SocialBtnsController::StoredTurn() {
  // After Instagram the turn is stored as 4, which starts the next search at Facebook like any
  // value outside the four networks (a damaged store included).
  int32_t turn = PlayerPrefs::GetInt(keys::kSocialTurn, 0);
  // The check also protects the cast to SocialNetwork and the key lookup by index: a stored 4 or
  // -1 becomes 0, and 0 to 3 pass unchanged.
  return turn >= 0 && turn < kSocialNetworkCount ? turn : 0;
}

void SocialBtnsController::GetBtnDisplay() {
  // All buttons go off first, so at most one is showing afterwards and none is when every bonus is
  // taken.
  hideAllBtns();
  IsFoundPossibility = false;
  bool allUsed = true;
  for (int32_t i = 0; i < kSocialNetworkCount; ++i) allUsed = allUsed && IsUsed(static_cast<SocialNetwork>(i));
  // With nothing left to offer, the stored turn stays as it was and IsFoundPossibility stays
  // false.
  if (allUsed) return;
  // At most one lap: some network is unused, so the search ends within four steps.
  BtnType = StoredTurn();
  // With a stored turn of 1 and only YouTube used, the first step skips to 2, the second shows
  // Twitter and stores 3, so the next search starts at Instagram.
  for (int32_t step = 0; step < kSocialNetworkCount; ++step) {
    auto network = static_cast<SocialNetwork>(BtnType);
    if (!IsUsed(network)) {
      if (Object* button = ButtonOf(network)) button->SetActive(true);
      IsFoundPossibility = true;
      // No wrap here: showing Instagram stores 4, which StoredTurn reads back as 0.
      BtnType += 1;
      PlayerPrefs::SetInt(keys::kSocialTurn, BtnType);
      return;
    }
    // Skipping a used network does wrap, since BtnType is cast to a network in the next step:
    // after 3 comes 0.
    BtnType = BtnType + 1 > kSocialNetworkCount - 1 ? 0 : BtnType + 1;
    PlayerPrefs::SetInt(keys::kSocialTurn, BtnType);
  }
}

void SocialBtnsController::hideAllBtns() {
  for (int32_t i = 0; i < kSocialNetworkCount; ++i) {
    if (Object* button = ButtonOf(static_cast<SocialNetwork>(i))) button->SetActive(false);
  }
}

Object* SocialBtnsController::ButtonOf(SocialNetwork network) const {
  switch (network) {
    case SocialNetwork::Facebook:
      return FacebookBtn.get();
    case SocialNetwork::Youtube:
      return YoutubeBtn.get();
    case SocialNetwork::Twitter:
      return TwitterBtn.get();
    case SocialNetwork::Instagram:
      return InstagramBtn.get();
  }
  // A network without a case, like an unset button reference, gives null, which the callers test
  // before use.
  return nullptr;
}

void SocialBtnsController::FacebookBtnClick() {
  Follow(&AdManager::FBLike, FBRewardCoins);
  // The stored turn already points past Facebook, so this search looks at the other networks first
  // and comes back to it last.
  GetBtnDisplay();
}

void SocialBtnsController::YoutubeBtnClick() {
  Follow(&AdManager::YoutubeSubscribe, YoutubeRewardCoins);
  GetBtnDisplay();
}

void SocialBtnsController::TwitterBtnClick() {
  Follow(&AdManager::TwitterFollow, TwitterRewardCoins);
  GetBtnDisplay();
}

void SocialBtnsController::InstagramBtnClick() {
  Follow(&AdManager::InstagramFollow, InstagramRewardCoins);
  GetBtnDisplay();
}

}  // namespace tf
