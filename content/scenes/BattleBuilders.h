#pragma once
// The pieces of the battle scene: the player's tanks, the enemy tank, the level set-ups and their
// themes, and the HUD with its pages. InGameScene puts them together.

#include <memory>
#include <string>

#include "content/tuning/EnemyTuning.h"
#include "content/tuning/LevelCatalogue.h"
#include "content/tuning/TankRecords.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace tf {

class GameManager;
struct Picture;

// Where the player's tank starts, at the south end of every arena, facing north.
inline constexpr Vector3 kPlayerStart{0, 0, -45};
// The height of an enemy tank's centre when it stands on the ground; spawn points sit there so that
// replacements do not start half sunk into the floor.
inline constexpr float kEnemyRideHeight = 0.65f;
// Rocket crates drop in from this height above their markers.
inline constexpr float kCrateDropHeight = 12;

// One of the garage's tanks as the player drives it; built inactive, the match controller
// activates the chosen one.
Object& BuildPlayerTank(Engine& engine, const TankRecord& model, Transform* parent, Camera* aimCamera);
// An enemy tank; `variant` picks its colour.
Object& BuildEnemyTank(Engine& engine, const std::string& name, Vector3 position, Quaternion rotation,
                       Transform* parent, int variant, const EnemyTuning& tuning);
ObjectTemplate EnemyTankTemplate(Engine& engine, int variant, const EnemyTuning& tuning);
// The rocket an enemy tank fires.
ObjectTemplate EnemyRocketTemplate(const EnemyTuning& tuning = {});
// The crate that drops in with rockets, and a shield crate standing on the ground at `position`
// (x and z used).
ObjectTemplate RocketCrateTemplate();
Object& BuildShieldCrate(Engine& engine, Vector3 position, Transform* parent);
// A short burst where a shot lands.
ObjectTemplate ExplosionTemplate();

// A level's arena, enemies, spawn points and settings; built inactive.
Object& BuildLevelSetup(Engine& engine, const LevelSetup& level, const EnemyTuning& enemies, Transform* parent);
// The arena from above: markers on the minimap camera's layer, a marker over a rocket crate, and a
// square picture of the whole plan (the level cards'). A level's theme: 1 green, 2 desert, 3 snow.
void BuildMinimapMarkers(Engine& engine, const LevelSetup& level, Transform* parent);
void AddRocketCrateMarker(Object& crate);
std::shared_ptr<Picture> DrawArenaPlan(const LevelSetup& level, int pixels);
int ThemeOfLevel(int level);
// Theme t's ground and dressing; built inactive.
Object& BuildTheme(Engine& engine, int number, Transform* parent);
// Theme t's sky, air and light, as its battles have them (1 green, 2 desert, 3 snow, 4 city).
void ApplyThemeAir(Atmosphere& air, int theme);
// What a view showing theme t in small needs: its ground model and tint, and its plants'.
struct ThemeProps {
  const char* ground;
  Color groundTint;
  const char* plant;
  Color plantTint;
};
ThemeProps ThemePropsOf(int theme);

// The HUD, the notices and the pages, wired to the match controller.
void BuildBattleHud(Engine& engine, GameManager& match);
// The XP session, banner and floating texts, and the result pages' contents; after the HUD.
void BuildBattleResults(Engine& engine, GameManager& match);

}  // namespace tf
