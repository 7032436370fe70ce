#pragma once
// The level-selection page: steps through the level cards one at a time, shows the coin total,
// keeps the player's name, switches the arena scenery sets and hands a chosen, unlocked level on to
// the garage.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace tf {

class LevelSelectionCamera : public Component {
 public:
  // A name this long is kept while it is typed; shorter ones only when editing ends.
  static constexpr size_t kNameSavedWhileTyping = 3;

  Ref<InputField> playerName;  // may be absent: no name handling then
  std::vector<Ref<Object>> ArenaSets;
  Ref<Text> MylvlNo;
  Ref<Text> totalMoneyText;
  Ref<Object> RankDataPopUp;
  int32_t indx = 0;                 // card on screen, 0-based; level number = indx + 1
  std::vector<Ref<Object>> Levels;  // card i shows level i + 1

  static LevelSelectionCamera* instance;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void OnNext();
  void OnPrev();
  void ShowLevel(int32_t lvl);
  void LoadSelectedLevel();
  void ShowCurrentArena(int32_t arenaNum);
  void HideAllSets();
  void ActiveRankDataPopUp();
  void DeActiveRankDataPopUp();
  void SetPlayerNameFromInputField();
  void SetTween() {}

  // The number of characters of a UTF-8 text.
  static size_t CharacterCount(const std::string& utf8);

 private:
  static int32_t FirstCardIndex();
  void RefreshShownCardLock();
  void RestorePlayerName();
};

}  // namespace tf
