#include "game/frontend/GarageSelection.h"

#include <string>

#include "game/startup/Loading.h"
#include "game/state/GameData.h"
#include "platform/prefs.h"

namespace tf {
namespace {

std::string CarKey(int32_t index) { return std::string(GameData::car) + std::to_string(index); }

void SetActive(const Ref<Object>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

bool GarageSelection::IsCarUnlocked(int32_t index) { return PlayerPrefs::GetString(CarKey(index)) == "unlocked"; }

void GarageSelection::Start() {
  ShowMoney();
  canClick = true;
  // A fresh install holds 0 (no tank chosen yet); a number past the garage's tanks, or one so low
  // that taking 1 off would wrap round, cannot be shown.
  int64_t selected = static_cast<int64_t>(GameData::GetSelectedCar()) - 1;
  carIndx = selected < 1 || selected >= CarCount() ? 0 : static_cast<int32_t>(selected);
  CheckIndx();
  SetCar();
  ShowTank(carIndx);
}

void GarageSelection::ShowMoney() {
  if (totalMoneyText) totalMoneyText->text = std::to_string(PlayerPrefs::GetInt(GameData::totalMoney));
}

int32_t GarageSelection::CostOf(int32_t index) const {
  if (index >= 0 && index < static_cast<int32_t>(carCosts.size())) return carCosts[static_cast<size_t>(index)];
  Log::Error("the garage has no price for tank " + std::to_string(index));
  return -1;
}

void GarageSelection::ShowOnly(std::vector<Ref<Object>>& list, int32_t index) {
  for (size_t i = 0; i < list.size(); ++i) SetActive(list[i], static_cast<int32_t>(i) == index);
}

void GarageSelection::ShowTank(int32_t Lvl) {
  ShowOnly(allCars, Lvl);
  carIndx = Lvl;
  SetCar();
}

void GarageSelection::CheckIndx() {
  Log::Info("garage tank " + std::to_string(carIndx));
  bool unlocked = IsCarUnlocked(carIndx);
  Log::Info(unlocked ? "this car is unlocked" : "this car is locked***");
  SetActive(pricePatch, !unlocked);
  SetActive(playBtn, unlocked);
  int32_t cost = CostOf(carIndx);
  if (priceText) priceText->text = cost < 0 ? "--" : std::to_string(cost);
}

// The tank on the stand follows the detail panel, so the player always sees the tank the price and
// the play button belong to.
void GarageSelection::SetCar() {
  ShowOnly(carSpecs, carIndx);
  ShowOnly(allCars, carIndx);
  CheckIndx();
}

void GarageSelection::OnNext() { Browse(+1); }
void GarageSelection::OnPrev() { Browse(-1); }

void GarageSelection::Browse(int32_t step) {
  if (!canClick || CarCount() == 0) return;
  canClick = false;
  carIndx += step;
  if (carIndx >= CarCount()) carIndx = 0;
  if (carIndx < 0) carIndx = CarCount() - 1;
  if (garageBase) {
    if (auto* animator = garageBase->GetComponent<Animator>()) animator->SetTrigger(kBrowseTrigger);
  }
  // Until the next tank shows, neither button may act on it: the price and the tank on screen still
  // belong to the one before.
  SetActive(pricePatch, false);
  SetActive(playBtn, false);
  Invoke(&GarageSelection::SetCar, kShowTankDelay);
  Invoke(&GarageSelection::WaitForNextClick, kNextClickDelay);
}

void GarageSelection::CheckBuy() {
  int32_t money = PlayerPrefs::GetInt(GameData::totalMoney);
  int32_t cost = CostOf(carIndx);
  if (cost < 0 || money < cost || IsCarUnlocked(carIndx)) {
    Log::Info("not enough money");
    return;
  }
  Log::Info("can buy this car");
  PlayerPrefs::SetString(CarKey(carIndx), "unlocked");
  SetActive(playBtn, true);
  SetActive(pricePatch, false);
  PlayerPrefs::SetInt(GameData::totalMoney, money - cost);
  ShowMoney();
  GameData::SetSelectedCar(carIndx + 1);
  Log::Info("selected car is " + std::to_string(GameData::GetSelectedCar()));
}

void GarageSelection::LoadGame() {
  // The play button shows only for an unlocked tank; a locked one never reaches the battle.
  if (!IsCarUnlocked(carIndx)) {
    Log::Warning("garage: tank " + std::to_string(carIndx) + " is locked; play ignored");
    return;
  }
  GameData::SetSelectedCar(carIndx + 1);
  Log::Info("selected car is " + std::to_string(GameData::GetSelectedCar()));
  Loading::nextlevel = kBattleScene;
  SceneManager::LoadScene(Loading::kSceneName);
}

}  // namespace tf
