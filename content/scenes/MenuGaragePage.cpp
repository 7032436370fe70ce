// The garage page: the tank's detail panel, its price tag with the buy button or the play button,
// the coin total and the browse buttons.
#include <string>

#include "content/scenes/MenuParts.h"
#include "content/scenes/SceneWidgets.h"
#include "game/frontend/GarageSelection.h"
#include "game/frontend/MenuManager.h"

namespace tf {
namespace {

// A labelled bar of 0..10 filled to the tank's figure.
void SpecBar(Transform* panel, const std::string& name, const std::string& label, float y, int32_t value) {
  // All positions are relative to the panel's centre. The label is 130 wide around x = -95 and so
  // ends at -30; the bar is 180 wide around x = 70 and starts at -20, which leaves a gap of 10
  // between them.
  CreateLabel(name + "Label", panel, {-95, y}, {130, 36}, label, 24);
  CreatePanel(name + "Back", panel, {70, y}, {180, 18}, Color{0.2f, 0.22f, 0.26f, 1});
  Image& bar = *CreatePanel(name, panel, {70, y}, {180, 18}, kMenuGold).GetComponent<Image>();
  bar.type = Image::Type::Filled;
  // Both figures are cast before dividing, since whole-number division would give 0 for anything
  // below the maximum. On a scale of 10, a figure of 7 fills 0.7 of the bar.
  bar.fillAmount = static_cast<float>(value) / static_cast<float>(TankRecords::kBarMax);
}

// The index counts from 0 but the object's name from 1, so entry 0 becomes "CarSpec1", in step
// with the display tanks "Car1" onwards.
Object& SpecPanel(Transform* page, const TankRecord& tank, size_t index) {
  Object& panel = CreatePanel("CarSpec" + std::to_string(index + 1), page, {-420, 40}, {360, 250}, kMenuPanelColor);
  Transform* t = &panel.transform();
  CreateLabel("Name", t, {0, 80}, {320, 50}, tank.name, 36).bold = true;
  SpecBar(t, "Speed", "SPEED", 15, tank.speed);
  SpecBar(t, "Armour", "ARMOUR", -35, tank.armour);
  SpecBar(t, "Firepower", "FIREPOWER", -85, tank.firepower);
  // The panels of all tanks lie on the same spot, so each starts hidden; left active, they would
  // be drawn over one another.
  panel.SetActive(false);
  return panel;
}

}  // namespace

// The views must have been built from this same tank list. The menu is captured by reference in
// the BACK handler, so it has to outlive the page's buttons.
Object& BuildGaragePage(Transform* canvas, const MenuViews& views, const std::vector<TankRecord>& tanks,
                        MenuManager& menu) {
  Object& page = CreateUiObject("GaragePage", canvas, {0, 0}, {1280, 720});
  Transform* t = &page.transform();
  CreateLabel("Title", t, {0, 310}, {600, 70}, "GARAGE", 48).bold = true;
  Object& purse = CreatePanel("CoinsPlate", t, {520, 310}, {200, 56}, Color{0.05f, 0.07f, 0.12f, 0.85f});
  CreateIcon("CoinIcon", &purse.transform(), {-70, 0}, {40, 40}, "coin");
  Text& money = CreateLabel("totalMoneyText", &purse.transform(), {32, 0}, {128, 50}, "0", 32);
  money.bold = true;
  money.alignment = TextAnchor::MiddleLeft;
  money.color = kMenuGold;

  GarageSelection& garage = page.AddComponent<GarageSelection>();
  garage.garageBase = views.garageBase;
  garage.totalMoneyText = &money;
  // The three lists run in parallel: entry i is one tank's model, price and panel. The model is
  // fetched without a bounds check, so garageCars needs at least as many entries as there are
  // tanks.
  for (size_t i = 0; i < tanks.size(); ++i) {
    garage.allCars.push_back(views.garageCars[i]);
    garage.carCosts.push_back(tanks[i].price);
    garage.carSpecs.push_back(&SpecPanel(t, tanks[i], i));
  }

  Object& pricePatch = CreatePanel("pricePatch", t, {380, -200}, {380, 110}, kMenuPanelColor);
  CreateIcon("CoinIcon", &pricePatch.transform(), {-140, 0}, {44, 44}, "coin");
  Text& price = CreateLabel("priceText", &pricePatch.transform(), {-45, 0}, {130, 50}, "0", 34);
  price.color = kMenuGold;
  price.bold = true;
  CreateButton("BuyBtn", &pricePatch.transform(), {110, 0}, {130, 70}, "BUY", Color{0.75f, 0.50f, 0.10f, 1},
               [&garage] { garage.CheckBuy(); });
  garage.pricePatch = &pricePatch;
  garage.priceText = &price;
  // The play button sits on the same centre as the price patch, and its 300 x 90 lies within the
  // patch's 380 x 110. The two are meant as alternatives, so the component gets both objects to
  // switch between them.
  garage.playBtn =
      &CreateButton("playBtn", t, {380, -200}, {300, 90}, "PLAY", Color{0.20f, 0.55f, 0.25f, 1}, [&garage] {
         garage.LoadGame();
       }).gameObject();

  CreateButton("PrevBtn", t, {-60, -200}, {90, 90}, "<", kMenuButtonColor, [&garage] { garage.OnPrev(); });
  CreateButton("NextBtn", t, {60, -200}, {90, 90}, ">", kMenuButtonColor, [&garage] { garage.OnNext(); });
  CreateButton("BackBtn", t, {-540, -310}, {170, 64}, "BACK", kMenuBackColor, [&menu] { menu.ShowLevelSelection(); });
  return page;
}

}  // namespace tf
