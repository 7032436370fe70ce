#include "game/progression/PlayerRank.h"

#include "game/progression/LevelResults.h"
#include "game/progression/XpManager.h"
#include "game/progression/XpTable.h"
#include "game/state/GameData.h"
#include "platform/prefs.h"
#include "platform/ui.h"

namespace tf {

namespace {

template <class T>
T* ChildComponent(Object& row, int child) {
  if (child >= row.transform().childCount()) return nullptr;
  return row.transform().GetChild(child)->gameObject().GetComponent<T>();
}

}  // namespace

void PlayerRank::Start() { SetPlayerMedalObj(); }

void PlayerRank::SetPlayerMedalObj() {
  for (size_t k = 0; k < mystrings.size(); ++k) BuildRow(k);
  int32_t rank = HeldRanks(PlayerPrefs::GetInt(XpManager::Keys::Rank));
  if (rank >= 1) MarkHeldRanks(rank);
}

// Nobody holds more ranks than the XP table has. A saved rank past it (a corrupt store) would
// otherwise pay a fortune and keep the frame busy for minutes; it counts as the top rank.
int32_t PlayerRank::HeldRanks(int32_t savedRank) const {
  const XpTable& table = XpManager::Table();
  int32_t topRank = table.empty() ? static_cast<int32_t>(mystrings.size()) : table.MaxLevel();
  if (savedRank <= topRank) return savedRank;
  Log::Warning("saved rank " + std::to_string(savedRank) + " is past the top rank " + std::to_string(topRank) +
               "; the rank list counts the top rank");
  return topRank;
}

void PlayerRank::BuildRow(size_t index) {
  if (!myObj) return;
  Transform* parent = content ? &content->transform() : nullptr;
  Object& row = Instantiate(myObj, {}, Quaternion::identity(), parent);
  mygameobjectList.push_back(&row);
  row.transform().SetLocalScale({1, 1, 1});
  if (auto* label = ChildComponent<Text>(row, 0)) label->text = mystrings[index];
  if (auto* picture = ChildComponent<Image>(row, 1); picture != nullptr && index < imgs.size()) {
    picture->sprite = imgs[index];
  }
}

void PlayerRank::MarkHeldRanks(int32_t rank) {
  for (int32_t i = 0; i < rank; ++i) {
    LevelResults::AddToSaved(GameData::totalMoney, kCoinsPerRank);
    auto row = static_cast<size_t>(i);
    // A list shorter than the ranks held still pays for every rank; only the rows it has are marked.
    if (row >= mygameobjectList.size() || !mygameobjectList[row] || row >= fiveRewardImg.size()) continue;
    if (auto* mark = ChildComponent<Image>(*mygameobjectList[row], 2)) mark->sprite = fiveRewardImg[row];
  }
  if (static_cast<size_t>(rank) > mygameobjectList.size()) {
    Log::Warning("the rank list has " + std::to_string(mygameobjectList.size()) + " rows for rank " +
                 std::to_string(rank));
  }
}

}  // namespace tf
