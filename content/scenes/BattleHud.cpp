// The battle HUD in the 1280x720 reference layout: health at the top left with the minimap below
// it, the clock at the top centre, kills, score and progress at the top right, driving controls at
// the bottom left, fire, reload, shield and boost at the bottom right. Notices and pages sit on a
// canvas above it.
#include "content/scenes/BattleBuilders.h"
#include "content/scenes/SceneWidgets.h"
#include "game/battle/DummyScript.h"
#include "game/battle/GameManager.h"
#include "game/battle/Hud.h"
#include "game/battle/HudReadouts.h"
#include "game/battle/LoadBullet.h"
#include "game/battle/MiniMapCam.h"
#include "game/battle/SavePointPanel.h"
#include "game/battle/Timer.h"
#include "platform/render.h"
#include "platform/tank_controller.h"

namespace tf {
namespace {

// Builds the battle's screen as a tree of panels, labels and buttons on two canvases, and hands
// pointers to the parts that change to Hud, HudReadouts and the match controller, which drive them
// later. Control comes back through the buttons, which call the match controller or the current
// Hud. Notices and pages are built once and switched off, so showing one is just a matter of
// activating it. The readouts are built on parts that the top bar and the controls have made, so
// those must come first. Positions are centres, measured from the middle of the parent with y up.
const Color kPanel{0, 0, 0, 0.45f};
const Color kBlue{0.18f, 0.38f, 0.66f, 1};
const Color kGreen{0.20f, 0.55f, 0.25f, 1};
const Color kRed{0.70f, 0.20f, 0.18f, 1};
const Color kGold{0.80f, 0.60f, 0.15f, 1};
// High enough to look down on the markers; the camera starts at this height over the player's
// starting point.
constexpr float kMiniMapHeight = 60;

// Makes a dark back and, over it, a bar 3 units smaller on each side: a size of 200 by 30 gives a
// bar of 194 by 24. Both sides of the size must therefore be more than 6. The returned image is
// the bar, whose fillAmount shows the level.
Image& FillBar(const std::string& name, Transform* parent, Vector2 position, Vector2 size, Color color) {
  CreatePanel(name + "Back", parent, position, size, {0, 0, 0, 0.6f});
  Object& bar = CreatePanel(name, parent, position, {size.x - 6, size.y - 6}, color);
  Image& image = *bar.GetComponent<Image>();
  image.type = Image::Type::Filled;
  image.fillMethod = Image::FillMethod::Horizontal;
  return image;
}

// Comes back hidden, so the caller can add the contents and keep the pointer for the match
// controller to show.
Object& Page(const std::string& name, Transform* parent, const std::string& title, Vector2 size) {
  // Opaque enough that the HUD's big countdown does not read through the page.
  Object& page = CreatePanel(name, parent, {0, 0}, size, {0.05f, 0.07f, 0.10f, 0.96f});
  // Sixty units below the top edge whatever the page's height: at y 150 on a page 420 tall, at y
  // 100 on one 320 tall.
  CreateLabel("Title", &page.transform(), {0, size.y / 2 - 60}, {size.x - 40, 70}, title, 44).bold = true;
  page.SetActive(false);
  return page;
}

void BuildTopBar(Transform* hudRoot, Hud& hud) {
  // The layout runs from -640 to 640 and -360 to 360. This panel's left edge is at -630 and its
  // top at 350, which leaves a margin of 10; the clock and the stats panel keep the same top.
  CreatePanel("HealthPanel", hudRoot, {-470, 318}, {320, 64}, kPanel);
  CreateLabel("HealthCaption", hudRoot, {-575, 318}, {100, 40}, "HEALTH", 20);
  hud.healthBar = &FillBar("HealthBar", hudRoot, {-420, 318}, {200, 30}, kGreen);

  CreatePanel("TimerPanel", hudRoot, {0, 318}, {170, 64}, kPanel);
  Text& clock = CreateLabel("Timer", hudRoot, {0, 318}, {170, 60}, "0:00", 40);
  clock.bold = true;
  // The Timer sits on the label's own object, so no pointer to the clock goes into Hud.
  clock.gameObject().AddComponent<Timer>();

  CreatePanel("StatsPanel", hudRoot, {470, 300}, {320, 100}, kPanel);
  CreateLabel("KillsCaption", hudRoot, {380, 330}, {120, 30}, "KILLS", 20);
  CreateLabel("ScoreCaption", hudRoot, {470, 330}, {120, 30}, "SCORE", 20);
  CreateLabel("TargetCaption", hudRoot, {560, 330}, {120, 30}, "TARGET", 20);
  hud.killCountTxt = &CreateLabel("KillCountTxt", hudRoot, {380, 290}, {120, 44}, "0", 34);
  hud.levelScoreTxt = &CreateLabel("LevelScoreTxt", hudRoot, {470, 290}, {120, 44}, "0", 34);
  hud.rankTxt = &CreateLabel("RankTxt", hudRoot, {560, 290}, {120, 44}, "0/0", 34);
  // Flag slots for capture-flag levels, hidden until a level asks for flags.
  for (int i = 0; i < 3; ++i) {
    // Centres at x 400, 470 and 540, in the middle under the stats panel, whose lower edge is at
    // 250; the slots' tops are at 248.
    Object& slot = CreatePanel("FlagSlot" + std::to_string(i + 1), hudRoot, {400 + 70 * static_cast<float>(i), 220},
                               {56, 56}, kPanel);
    Object& lit = CreatePanel("FlagImage" + std::to_string(i + 1), &slot.transform(), {0, 0}, {44, 44}, kGold);
    // Switched off separately from its slot, so a level that shows the slots starts with them
    // empty.
    lit.SetActive(false);
    slot.SetActive(false);
    // The two lists grow together, so one index means the same flag in both.
    hud.captureFlagsObjects.push_back(&slot);
    hud.captureFlagImages.push_back(&lit);
  }
}

// The minimap: a camera high over the player's minimap arrow that sees only the markers' layer (and
// the ground's), drawing into a picture the HUD shows under the health bar.
void BuildMiniMap(Engine& engine, Transform* hudRoot) {
  // Square like the map that shows it, so the arena is not stretched.
  auto picture = RenderTexture::Create(256, 256);
  // Made without a parent: it is an object in the arena, not a part of the HUD's layout.
  Object& rig = engine.CreateObject("MiniMapCam");
  rig.transform().SetPosition({kPlayerStart.x, kMiniMapHeight, kPlayerStart.z});
  // Pitched 90 degrees to look straight down.
  rig.transform().SetEulerAngles({90, 0, 0});
  auto& camera = rig.AddComponent<Camera>();
  // The tanks, walls and crates themselves are left out unless they are on one of these two
  // layers; the map shows the markers that stand for them.
  camera.cullingMask = Layers::Mask(Layers::kMiniCamObject) | Layers::Mask(Layers::kGround);
  camera.targetTexture = picture;
  camera.depth = -1;
  camera.backgroundColor = {0.12f, 0.20f, 0.12f, 1};
  rig.AddComponent<MiniMapCam>();

  CreatePanel("MiniMapBack", hudRoot, {-520, 150}, {206, 206}, {0, 0, 0, 0.6f});
  Object& map = CreateUiObject("MiniMap", hudRoot, {-520, 150}, {200, 200});
  // The picture comes from the very texture the camera draws into, which is what keeps the map
  // live.
  map.AddComponent<RawImage>().texture = picture->picture();
  // A thin bar under the map that fills to half as the battle opens.
  Image& fill = FillBar("DummyScript", hudRoot, {-520, 38}, {200, 14}, kGold);
  // Empty before the component that moves it is added.
  fill.fillAmount = 0;
  fill.gameObject().AddComponent<DummyScript>();
}

// The crosshair at the screen centre, where the gun shoots, and the hit marker's four ticks round it.
void BuildCrosshair(Transform* hudRoot, Hud& hud) {
  Object& cross = CreateUiObject("Crosshair", hudRoot, {0, 0}, {40, 40});
  const Color white{1, 1, 1, 0.9f};
  CreatePanel("Horizontal", &cross.transform(), {0, 0}, {28, 3}, white);
  CreatePanel("Vertical", &cross.transform(), {0, 0}, {3, 28}, white);
  hud.crosshair = &cross;
  Object& marker = CreateUiObject("HitMarker", hudRoot, {0, 0}, {60, 60});
  const Color red{1, 0.25f, 0.2f, 1};
  for (int dx : {-1, 1}) {
    for (int dy : {-1, 1}) {
      // The ticks reach from 12 to 24 units out on both axes, so they stay clear of the
      // crosshair's arms, which are 14 long but only 1.5 to either side.
      CreatePanel("Tick", &marker.transform(), {18.0f * static_cast<float>(dx), 18.0f * static_cast<float>(dy)},
                  {12, 12}, red);
    }
  }
  marker.SetActive(false);
  hud.hitMarker = &marker;
}

// Makes two groups, driving and firing, and gives each to the match controller so that they can be
// switched separately. Shield and pause hang straight from the HUD root and so belong to neither.
void BuildControls(Engine& engine, Transform* hudRoot, GameManager& match, Hud& hud) {
  Object& rcc = engine.CreateObject("RccHud", hudRoot);
  // A plain object has no layout of its own; stretched over the HUD root, it lets its children use
  // the same coordinates as the rest of the HUD.
  rcc.AddComponent<RectTransform>().Stretch();
  CreatePanel("DrivePad", &rcc.transform(), {-500, -250}, {220, 160}, kPanel);
  CreateLabel("DriveHint", &rcc.transform(), {-500, -250}, {210, 150}, "W A S D\nto drive", 26);
  // Looks up the Hud at the moment of the press and does nothing if there is none, so the action
  // holds no pointer that could go stale.
  CreateButton("BoostBtn", &rcc.transform(), {230, -300}, {130, 70}, "BOOST", kGold, [] {
    if (Hud::instance != nullptr) Hud::instance->Boost();
  });
  hud.nosBar = &FillBar("NosBar", &rcc.transform(), {230, -250}, {130, 18}, {0.3f, 0.7f, 1, 1});
  match.RccHud = &rcc;

  // BuildReadouts finds this group by its name, so a new name here must be changed there too.
  Object& rtc = engine.CreateObject("RtcHud", hudRoot);
  rtc.AddComponent<RectTransform>().Stretch();
  // No click action is passed; the TankFireButton added to the same object takes its place.
  Button& fire = CreateButton("FireBtn", &rtc.transform(), {545, -250}, {160, 160}, "FIRE", kRed, nullptr);
  fire.gameObject().AddComponent<TankFireButton>();
  hud.shootButton = &fire.gameObject();
  Object& reload = CreateUiObject("LoadBullet", &rtc.transform(), {545, -140}, {160, 16});
  CreatePanel("ReloadBack", &reload.transform(), {0, 0}, {160, 16}, {0, 0, 0, 0.6f});
  Object& reloadFill = CreatePanel("ProgressFillImg", &reload.transform(), {0, 0}, {154, 10}, {1, 0.85f, 0.3f, 1});
  Image& fillImage = *reloadFill.GetComponent<Image>();
  fillImage.type = Image::Type::Filled;
  // The component sits on the holder and is given the bar, so it can change the fill without
  // searching for it.
  auto& indicator = reload.AddComponent<LoadBullet>();
  indicator.progressFillImg = &fillImage;
  match.RtcHud = &rtc;

  Button& shield = CreateButton("ShieldBtn", hudRoot, {375, -300}, {130, 70}, "SHIELD", kBlue, [] {
    if (Hud::instance != nullptr) Hud::instance->Shield();
  });
  // Kept for Hud, and also needed by BuildReadouts, which hangs the shield count on this button.
  hud.shieldButton = &shield.gameObject();
  // The action keeps a reference to the match controller, as the page buttons do, so the
  // controller must outlive them.
  CreateButton("PauseBtn", hudRoot, {-240, 318}, {110, 56}, "II", kPanel, [&match] { match.PauseGame(); });
}

void BuildNotices(Transform* popUps, GameManager& match) {
  Text& countdown = CreateLabel("CountDownTxt", popUps, {0, 120}, {300, 200}, "9", 150);
  countdown.bold = true;
  countdown.color = {1, 0.2f, 0.15f, 1};
  countdown.gameObject().SetActive(false);
  // Each second of the last ten ticks as the number changes.
  countdown.gameObject().AddComponent<AudioSource>().clip = AudioClip::Load("audio/countdown_tick");
  match.countDownTxt = &countdown;
  // Fills y -230 to -170: below the crosshair and just above the boost bar, whose top is at -241.
  Object& ammo = CreatePanel("AmmoOver", popUps, {0, -200}, {420, 60}, {0.5f, 0.1f, 0.1f, 0.75f});
  CreateLabel("Text", &ammo.transform(), {0, 0}, {420, 60}, "OUT OF ROCKETS - FIND A CRATE", 26);
  ammo.SetActive(false);
  match.AmmoOver = &ammo;
  // Fits between the clock panel, which ends at y 286, and the middle of the view, so the aim
  // stays free.
  Object& kill = CreatePanel("KillPopUp", popUps, {0, 230}, {360, 60}, {0.1f, 0.3f, 0.1f, 0.75f});
  CreateLabel("Text", &kill.transform(), {0, 0}, {360, 60}, "ENEMY DESTROYED!", 32).bold = true;
  kill.SetActive(false);
  match.killPopUp = &kill;
  Object& totaled = CreatePanel("TotaledPopUp", popUps, {0, 40}, {520, 90}, {0.4f, 0.05f, 0.05f, 0.8f});
  CreateLabel("Text", &totaled.transform(), {0, 0}, {520, 90}, "YOUR TANK IS DESTROYED", 40).bold = true;
  totaled.SetActive(false);
  match.totaledPopUp = &totaled;
}

void BuildContinueOffer(Transform* popUps, GameManager& match) {
  Object& offer = Page("GameContinuePopUp", popUps, "CONTINUE?", {560, 320});
  CreateLabel("Text", &offer.transform(), {0, 40}, {500, 60}, "Watch a video to get your tank back", 26);
  CreateButton("WatchVideoBtn", &offer.transform(), {0, -40}, {300, 70}, "WATCH VIDEO", kGreen,
               [&match] { match.ContinueGameAfterVideo(); });
  // A child of the offer, so it shows and hides with that page.
  Object& panel = CreateUiObject("SavePointPanel", &offer.transform(), {0, -115}, {460, 24});
  CreatePanel("Back", &panel.transform(), {0, 0}, {460, 24}, {0, 0, 0, 0.6f});
  Object& fill = CreatePanel("FillBar", &panel.transform(), {0, 0}, {454, 18}, kGold);
  Image& fillImage = *fill.GetComponent<Image>();
  fillImage.type = Image::Type::Filled;
  // Goes on the holder, with the bar as its target; the bar is 3 units smaller on each side, as in
  // FillBar.
  panel.AddComponent<SavePointPanel>().fillBar = &fillImage;
  match.GameContinuePopUp = &offer;
}

void BuildPages(Transform* popUps, GameManager& match) {
  // Three buttons 70 high and 90 apart, which leaves gaps of 20; the lowest ends at y -175, inside
  // the page's edge at -210.
  Object& pause = Page("PausePage", popUps, "PAUSED", {520, 420});
  CreateButton("ResumeBtn", &pause.transform(), {0, 40}, {300, 70}, "RESUME", kGreen, [&match] { match.ResumeGame(); });
  CreateButton("RetryBtn", &pause.transform(), {0, -50}, {300, 70}, "RETRY", kBlue, [&match] { match.RetryGame(); });
  CreateButton("HomeBtn", &pause.transform(), {0, -140}, {300, 70}, "HOME", kBlue, [&match] { match.HomeBtn(); });
  match.pausePage = &pause;

  // Same size as the next help page, with the button in the same place, so going from one to the
  // other does not move anything under the pointer.
  Object& controls = Page("ControlHelp", popUps, "CONTROLS", {720, 420});
  CreateLabel("Text", &controls.transform(), {0, 20}, {660, 200},
              "W/S or the arrows drive, A/D steer.\nSpace or FIRE shoots where the crosshair points;\n"
              "hold the right mouse button to turn the view.\n"
              "SHIELD guards you for 10 seconds, BOOST speeds you up.",
              26);
  // Closes just this page through its own call, whereas PLAY and OK on the other help pages close
  // the helps altogether.
  CreateButton("NextBtn", &controls.transform(), {0, -150}, {240, 64}, "NEXT", kGreen,
               [&match] { match.CloseControlHelp(); });
  match.ControlHelp = &controls;
  Object& inGame = Page("InGameHelp", popUps, "HOW TO WIN", {720, 420});
  CreateLabel("Text", &inGame.transform(), {0, 20}, {660, 200},
              "Destroy the number of enemy tanks shown at the top right\nbefore the clock runs out. "
              "Ram them, shoot them,\nand pick up rocket crates when you run dry.",
              26);
  CreateButton("PlayBtn", &inGame.transform(), {0, -150}, {240, 64}, "PLAY", kGreen,
               [&match] { match.CloseAllHelps(); });
  match.inGameHelp = &inGame;
  Object& flags = Page("FlagLevelHelp", popUps, "CAPTURE THE FLAGS", {720, 360});
  CreateButton("OkBtn", &flags.transform(), {0, -110}, {240, 64}, "OK", kGreen, [&match] { match.CloseAllHelps(); });
  match.flagLevelHelp = &flags;

  // The result pages: what they pay and save comes with the result rules; until then they show the
  // outcome and lead on.
  Object& complete = Page("LevelCompletePage", popUps, "LEVEL COMPLETE", {640, 420});
  CreateButton("NextLevelBtn", &complete.transform(), {-130, -130}, {220, 70}, "CONTINUE", kGreen,
               [&match] { match.HomeBtn(); });
  CreateButton("ReplayBtn", &complete.transform(), {130, -130}, {220, 70}, "REPLAY", kBlue,
               [&match] { match.RetryGame(); });
  match.levelCompletePage = &complete;
  // Laid out like the page above: two buttons 220 wide at -130 and 130, with 40 between them.
  Object& failed = Page("LevelFailedPage", popUps, "LEVEL FAILED", {640, 420});
  CreateButton("FailedRetryBtn", &failed.transform(), {-130, -130}, {220, 70}, "RETRY", kGreen,
               [&match] { match.RetryGame(); });
  CreateButton("FailedHomeBtn", &failed.transform(), {130, -130}, {220, 70}, "HOME", kBlue,
               [&match] { match.HomeBtn(); });
  match.levelFailedPage = &failed;
}

// The crosshair: four bars and a dot where the shot goes (the centre of the view), and a ring of
// four red corners around it that flashes on a hit.
Object& BuildCrosshair(Transform* parent) {
  Object& cross = CreateUiObject("Crosshair", parent, {0, 0}, {80, 80});
  const Color line{1, 1, 1, 0.9f};
  const Color edge{0, 0, 0, 0.55f};
  struct Bar {
    Vector2 at, size;
  };
  // Each bar runs from 13 to 31 units out from the centre, which leaves a gap round the dot so
  // that a distant target is not covered.
  for (Bar b : {Bar{{0, 22}, {4, 18}}, Bar{{0, -22}, {4, 18}}, Bar{{22, 0}, {18, 4}}, Bar{{-22, 0}, {18, 4}}}) {
    // One unit larger on each side than the bar, for a dark rim that keeps the white line visible
    // against snow or sky. It takes no pointer events, since it lies over the middle of the view
    // and would otherwise swallow clicks and drags there.
    CreatePanel("Edge", &cross.transform(), b.at, {b.size.x + 2, b.size.y + 2}, edge)
        .GetComponent<Image>()
        ->raycastTarget = false;
    CreatePanel("Bar", &cross.transform(), b.at, b.size, line).GetComponent<Image>()->raycastTarget = false;
  }
  CreatePanel("Dot", &cross.transform(), {0, 0}, {4, 4}, line).GetComponent<Image>()->raycastTarget = false;
  return cross;
}

// Draws each corner as two strokes, one lying and one standing, that meet nearest the centre.
Object& BuildHitMarker(Transform* parent) {
  Object& marker = CreateUiObject("HitMarker", parent, {0, 0}, {60, 60});
  const Color red{1, 0.25f, 0.2f, 1};
  for (Vector2 at : {Vector2{-16, 16}, Vector2{16, 16}, Vector2{-16, -16}, Vector2{16, -16}}) {
    for (Vector2 size : {Vector2{12, 4}, Vector2{4, 12}}) {
      // Pushes a stroke 4 units outwards along its own length. For the corner at (-16, 16) the
      // lying stroke moves to (-20, 16) and the standing one to (-16, 20); both then start at
      // (-14, 14) and run away from the centre.
      Vector2 shifted{at.x + (size.x > size.y ? (at.x < 0 ? -4.0f : 4.0f) : 0.0f),
                      at.y + (size.y > size.x ? (at.y < 0 ? -4.0f : 4.0f) : 0.0f)};
      CreatePanel("Corner", &marker.transform(), shifted, size, red).GetComponent<Image>()->raycastTarget = false;
    }
  }
  return marker;
}

// Rockets by the fire button, shields left on the shield button, the crosshair over the centre.
void BuildReadouts(Transform* hudRoot, Hud& hud) {
  auto& readouts = hudRoot->gameObject().AddComponent<HudReadouts>();
  Transform* rtc = hudRoot->Find("RtcHud");
  // Under the firing group, the crosshair, hit marker and rocket count disappear together with the
  // fire button; without that group they fall back to the HUD root.
  Transform* aimParent = rtc != nullptr ? rtc : hudRoot;
  BuildCrosshair(aimParent);
  readouts.hitMarker = &BuildHitMarker(aimParent);
  Object& rockets = CreatePanel("RocketPanel", aimParent, {545, -100}, {160, 50}, kPanel);
  CreateLabel("RocketCaption", &rockets.transform(), {-25, 0}, {100, 40}, "ROCKETS", 18);
  Text& count = CreateLabel("RocketCount", &rockets.transform(), {50, 0}, {50, 44}, "0", 32);
  count.bold = true;
  readouts.rocketCount = &count;
  // The same image that Hud holds, not a second bar, so BuildTopBar must have set it by now.
  readouts.healthBar = hud.healthBar;
  // Without a shield button there is no badge, and shieldCount is left as it was.
  if (hud.shieldButton) {
    // Centred near the button's top right corner, standing out 4 units to the side and 12 above,
    // so the word SHIELD stays readable.
    Object& badge = CreatePanel("ShieldCountBadge", &hud.shieldButton->transform(), {52, 30}, {34, 34},
                                Color{0.05f, 0.07f, 0.12f, 0.9f});
    // Otherwise a press on this corner would land on the badge and not on the button below it.
    badge.GetComponent<Image>()->raycastTarget = false;
    Text& shields = CreateLabel("ShieldCount", &badge.transform(), {0, 0}, {34, 34}, "2", 22);
    shields.bold = true;
    readouts.shieldCount = &shields;
  }
}

}  // namespace

// Call it once per battle scene with a match controller that stays alive; it fills in the
// controller's pointers to the HUD, notices and pages.
void BuildBattleHud(Engine& engine, GameManager& match) {
  Object& canvas = CreateCanvas("HudCanvas", 1);
  Object& hudObject = CreateUiObject("Hud", &canvas.transform(), {0, 0}, {1280, 720});
  Hud& hud = hudObject.AddComponent<Hud>();
  // The controller gets the object, for switching the whole HUD, and not the Hud component.
  match.hud = &hudObject;
  BuildTopBar(&hudObject.transform(), hud);
  BuildMiniMap(engine, &hudObject.transform());
  BuildCrosshair(&hudObject.transform(), hud);
  BuildControls(engine, &hudObject.transform(), match, hud);
  BuildReadouts(&hudObject.transform(), hud);

  // The higher number puts this canvas over the HUD, so an open page covers the controls.
  Object& popUpCanvas = CreateCanvas("PopUpCanvas", 2);
  Object& popUps = CreateUiObject("PopUps", &popUpCanvas.transform(), {0, 0}, {1280, 720});
  BuildNotices(&popUps.transform(), match);
  BuildContinueOffer(&popUps.transform(), match);
  BuildPages(&popUps.transform(), match);
}

}  // namespace tf
