#pragma once
// What the battle needs of the fifteen tanks, read from the tuning file "tanks" (one line per tank
// in tank-number order, shared with the garage, which reads its own keys): health, reload, recoil,
// colour, hull size and top speed. A tank the file lacks, or gives badly, keeps plain values
// (logged), so every tank number can be put into play.

#include <string>
#include <vector>

#include "platform/math.h"

namespace tf {

struct TankModel {
  int number = 0;  // 1..15
  std::string name;
  float health = 20;
  float reloadTime = 1.5f;
  float recoilForce = 1500;
  Color color{0.36f, 0.48f, 0.24f, 1};
  Vector3 hullSize{3, 1.2f, 5};
  float maxSpeed = 12;
};

class TankModels {
 public:
  static constexpr int kTankCount = 15;
  static constexpr const char* kResourcePath = "tanks";

  static std::vector<TankModel> Load();
  static std::vector<TankModel> Parse(const std::string& text, const std::string& source);
  static TankModel Fallback(int number);
};

}  // namespace tf
