/*
 * Puts the downloaded more-games pictures on the panel's entries and shows one entry at each
 * opening. CreateMGList stores the count that bounds the rotation; Open hides the entries and has
 * SetMGList show the next one, whose position is kept in PlayerPrefs. A tap looks up the link at
 * the same index in AdManager.
 */
#include "game/services/crosspromo/LCMoreGames.h"

#include <string>

#include "game/GameClassState.h"
#include "game/services/ads/AdManager.h"
#include "game/services/crosspromo/PromoLinks.h"
#include "game/state/SavedKeys.h"
#include "platform/prefs.h"
#include "platform/ui.h"

namespace tf {

LCMoreGames* LCMoreGames::instance = ClassWide(instance);

void LCMoreGames::Awake() {
  instance = this;
  IsCreatedMGList = false;
  gameObject().SetActive(false);
}

void LCMoreGames::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void LCMoreGames::CreateMGList(int32_t count) {
  MgListCount = count;
  // XMLReader tests this flag before calling, so a later end of the picture chain does not fill
  // the entries again.
  IsCreatedMGList = true;
  if (AdManager::instance == nullptr) return;
  const auto& pictures = AdManager::instance->MgImgList;
  for (size_t i = 0; i < pictures.size() && i < MGList.size(); i++) {
    if (!MGList[i] || !pictures[i]) continue;  // a picture that failed keeps the scene's image
    if (auto* image = MGList[i]->GetComponentInChildren<RawImage>(true)) image->texture = pictures[i];
  }
}

void LCMoreGames::Open() {
  if (AdManager::instance == nullptr || AdManager::instance->MgImgList.empty()) return;
  gameObject().SetActive(true);
  for (const Ref<Object>& entry : MGList) {
    if (entry) entry->SetActive(false);
  }
  SetMGList();
}

void LCMoreGames::SetMGList() {
  if (MGList.empty()) return;
  // With nothing stored, -1 + 1 gives entry 0. With three pictures, a stored 2 gives 3, which
  // wraps to 0.
  int32_t i = PlayerPrefs::GetInt(keys::kLastShownMoreGame, -1) + 1;
  // A stored index from a run with more pictures (or a corrupt one) starts the rotation again.
  if (i >= MgListCount || i < 0 || static_cast<size_t>(i) >= MGList.size()) i = 0;
  if (MGList[static_cast<size_t>(i)]) MGList[static_cast<size_t>(i)]->SetActive(true);
  PlayerPrefs::SetInt(keys::kLastShownMoreGame, i);
}

void LCMoreGames::Close() { gameObject().SetActive(false); }

void LCMoreGames::MGBtnClick(int32_t index) {
  // The link list can be shorter than the picture list, so an entry on screen may have no link.
  if (AdManager::instance == nullptr || index < 0 ||
      static_cast<size_t>(index) >= AdManager::instance->MgLinkToList.size()) {
    Log::Warning("------- more-games entry " + std::to_string(index) + " has no link");
    return;
  }
  PromoLinks::OpenLink(AdManager::instance->MgLinkToList[static_cast<size_t>(index)], "more-games link");
}

}  // namespace tf
