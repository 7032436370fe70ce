/*
 * Copies the stored coin total to the label whenever it has changed.
 */
#include "game/frontend/CoinBalance.h"

#include <string>

#include "game/state/GameData.h"
#include "platform/prefs.h"

namespace tf {

void CoinBalance::Refresh() {
  Text* text = label.get();
  if (text == nullptr) return;
  int32_t coins = PlayerPrefs::GetInt(GameData::totalMoney);
  // An empty label is filled even when the total is unchanged.
  if (coins == shown_ && !text->text.empty()) return;
  shown_ = coins;
  text->text = std::to_string(coins);
}

}  // namespace tf
