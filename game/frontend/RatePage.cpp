/*
 * Runs the rating pop-up from Open, through a star tap, to one of two buttons. StarClick picks the
 * button by the star count; both buttons mark the game as rated, call the listeners and close the
 * page, and RateClick also opens the store and may pay coins. The listeners are static, so they
 * outlive a single page.
 */
#include "game/frontend/RatePage.h"

#include <algorithm>

#include "game/GameClassState.h"
#include "game/services/ads/AdManager.h"
#include "game/services/crosspromo/PromoLinks.h"
#include "game/startup/PageSlideIn.h"
#include "game/state/SavedKeys.h"
#include "platform/device.h"
#include "platform/prefs.h"

namespace tf {
namespace {

void SetActive(const Ref<Object>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

RatePage* RatePage::instance = ClassWide(instance);
std::vector<RatePage::Listener> RatePage::listeners_ = ClassWide(listeners_);
int RatePage::nextListenerId_ = ClassWide(nextListenerId_, 1);

int RatePage::AddRateSuccessCallBack(std::function<void()> callback) {
  int id = nextListenerId_++;
  listeners_.push_back({id, std::move(callback)});
  return id;
}

void RatePage::RemoveRateSuccessCallBack(int id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void RatePage::RateSuccessCallBack() {
  auto copy = listeners_;  // a listener may remove itself
  // A listener removed by an earlier one during this round is still called, because the copy keeps
  // it.
  for (const Listener& l : copy) {
    if (l.callback) l.callback();
  }
}

void RatePage::Awake() {
  instance = this;
  // The page hides itself only after registering, so other code can reach it through instance and
  // call Open.
  gameObject().SetActive(false);
}

void RatePage::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void RatePage::Open() {
  gameObject().SetActive(true);
  for (const Ref<Object>& star : FillStars) SetActive(star, false);
  SetActive(RateBtn, false);
  SetActive(ThankYouBtn, false);
  if (Desc && AdManager::instance != nullptr && !AdManager::instance->RateDesc.empty()) {
    Desc->text = AdManager::instance->RateDesc;
  }
  if (PopUp) SlideInPage(*PopUp);
}

void RatePage::StarClick(int32_t StarCount) {
  SetActive(RateBtn, false);
  SetActive(ThankYouBtn, false);
  // Stars past the tapped one keep what an earlier tap lit.
  for (size_t i = 0; i < FillStars.size() && static_cast<int32_t>(i) < StarCount; i++) SetActive(FillStars[i], true);
  // Three stars show the thank-you button and four the rate button. Both were hidden above, so a
  // second tap with another count leaves just one.
  SetActive(StarCount < kStoreStars ? ThankYouBtn : RateBtn, true);
}

bool RatePage::MarkRated() {
  // Read before the write below, or a first rating would look like a repeat and earn no bonus.
  bool first = PlayerPrefs::GetString(keys::kIsRated, "false") != "true";
  PlayerPrefs::SetString(keys::kIsRated, "true");
  return first;
}

void RatePage::RateClick() {
  bool first = MarkRated();
  Device::OpenURL(PromoLinks::StoreListing(Device::identifier()));
  // Without an AdManager this stays 0, which also keeps the payment below from using a null
  // pointer.
  int32_t coins = AdManager::instance != nullptr ? AdManager::instance->RateCoins : 0;
  // The bonus is for rating the game, once: a page opened again after rating pays nothing.
  if (coins > 0 && first) AdManager::instance->AddCoinsWithDelay(kBonusDelay, coins, AdManager::RewardDescType::Rating);
  RateSuccessCallBack();
  Close();
}

void RatePage::ThankYouClick() {
  MarkRated();
  RateSuccessCallBack();
  Close();
}

void RatePage::Close() { gameObject().SetActive(false); }

}  // namespace tf
