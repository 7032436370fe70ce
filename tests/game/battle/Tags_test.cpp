#include "platform/tags.h"

#include <gtest/gtest.h>

namespace tf {
namespace {

// Spelled by hand: contacts compare these texts with the tags that the scene builders and the
// runtime's camera layers give the objects.
TEST(TagsTest, EachTagIsSpelledAsTheObjectsCarryIt) {
  struct Tag {
    const char* constant;
    const char* text;
  };
  for (Tag tag :
       {Tag{tags::kPlayer, "Player"}, Tag{tags::kPlayerCar, "PlayerCar"}, Tag{tags::kPlayerArrow, "PlayerArrow"},
        Tag{tags::kAiCar, "AiCar"}, Tag{tags::kTurretObject, "TurretObject"}, Tag{tags::kGround, "Ground"},
        Tag{tags::kMainCamera, "MainCamera"}}) {
    EXPECT_STREQ(tag.constant, tag.text);
  }
}

}  // namespace
}  // namespace tf
