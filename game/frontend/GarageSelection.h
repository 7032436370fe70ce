#pragma once
// The garage page: browse the tanks, see each one's details and lock state, buy a locked tank with
// coins and start the battle with an unlocked one. A browse step takes two seconds: the garage
// base's "play" animation fires at once, the new tank appears after one second, and presses are
// taken again after two.

#include <cstdint>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace tf {

class GarageSelection : public Component {
 public:
  static constexpr float kShowTankDelay = 1.0f;
  static constexpr float kNextClickDelay = 2.0f;
  static constexpr const char* kBrowseTrigger = "play";
  static constexpr const char* kBattleScene = "InGame";

  Ref<Object> garageBase;            // carries the Animator of the browse animation
  std::vector<Ref<Object>> allCars;  // one display object per tank; its length is the number of tanks
  Ref<Object> pricePatch;            // price tag with the buy button, for a locked tank
  Ref<Object> playBtn;               // for an unlocked tank
  Ref<Text> priceText;
  Ref<Text> totalMoneyText;
  std::vector<int32_t> carCosts;
  std::vector<Ref<Object>> carSpecs;  // detail panel per tank
  int32_t carIndx = 0;
  bool canClick = true;

  void Start() override;
  void OnNext();
  void OnPrev();
  void SetCar();
  void WaitForNextClick() { canClick = true; }
  void ShowTank(int32_t Lvl);
  void CheckIndx();
  void CheckBuy();
  void LoadGame();

  static bool IsCarUnlocked(int32_t index);

 private:
  int32_t CarCount() const { return static_cast<int32_t>(allCars.size()); }
  int32_t CostOf(int32_t index) const;
  void Browse(int32_t step);
  void ShowOnly(std::vector<Ref<Object>>& list, int32_t index);
  void ShowMoney();
};

}  // namespace tf
