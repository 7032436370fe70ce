// Type and service look-ups read lists kept as components and services come and go; they must
// answer as a scan of the scene would.
#include <memory>
#include <string>
#include <vector>

#include "support/EngineFixture.h"

namespace tf {
namespace {

struct Marker : Component {
  int number = 0;
};
// Derives from Marker so that a look-up by the base type must return it too, while a look-up for
// SpecialMarker must leave plain markers out.
struct SpecialMarker : Marker {};

using LookupsTest = testing::EngineFixture;

TEST_F(LookupsTest, TypeLookupsFollowScanOrderAsComponentsComeAndGo) {
  Object& first = engine().CreateObject("first");
  first.AddComponent<Marker>().number = 1;
  Object& second = engine().CreateObject("second");
  second.AddComponent<SpecialMarker>().number = 2;
  // Returns the numbers in the order the engine lists the components, so that both membership and
  // order are compared.
  auto numbers = [&](bool includeInactive = false) {
    std::vector<int> found;
    for (Marker* m : engine().FindObjectsOfType<Marker>(includeInactive)) found.push_back(m->number);
    return found;
  };
  EXPECT_EQ(numbers(), (std::vector<int>{1, 2}));  // the list is made here
  // A component added later to the earlier object still comes before the later object's.
  first.AddComponent<SpecialMarker>().number = 3;
  EXPECT_EQ(numbers(), (std::vector<int>{1, 3, 2}));
  // Number 3 was added after number 2 but sits on the earlier object, and a single look-up must
  // give the first of the ordered list.
  EXPECT_EQ(engine().FindObjectOfType<SpecialMarker>()->number, 3);
  first.SetActive(false);
  EXPECT_EQ(numbers(), (std::vector<int>{2}));
  EXPECT_EQ(numbers(true), (std::vector<int>{1, 3, 2}));
  Destroy(second);
  engine().Step(1);
  EXPECT_EQ(numbers(true), (std::vector<int>{1, 3}));
  // The only SpecialMarker left is number 3, on the object switched off above, so it is found only
  // when inactive ones are asked for.
  EXPECT_EQ(engine().FindObjectOfType<SpecialMarker>(), nullptr);
  EXPECT_EQ(engine().FindObjectOfType<SpecialMarker>(true)->number, 3);
  // Filling a kept list gives the same answer, whatever the list held before.
  std::vector<Marker*> kept{nullptr, nullptr, nullptr};
  engine().FindObjectsOfType(kept, true);
  EXPECT_EQ(kept, engine().FindObjectsOfType<Marker>(true));
  // By now the one remaining object is inactive, so this call must empty a vector that still holds
  // two markers from the call before.
  engine().FindObjectsOfType(kept);
  EXPECT_EQ(kept, engine().FindObjectsOfType<Marker>());
}

// An object remembers its answers; each must stay what a scan of its components gives now.
TEST_F(LookupsTest, ComponentLookupsFollowComponentsComingAndGoing) {
  Object& tank = engine().CreateObject("tank");
  EXPECT_EQ(tank.GetComponent<Marker>(), nullptr);  // a miss is remembered too
  // The miss just remembered for Marker must be dropped here, and by a derived type: adding a
  // SpecialMarker changes the answer for Marker as well.
  SpecialMarker& special = tank.AddComponent<SpecialMarker>();
  EXPECT_EQ(tank.GetComponent<Marker>(), &special);
  Marker& plain = tank.AddComponent<Marker>();
  EXPECT_EQ(tank.GetComponent<Marker>(), &special) << "the first in order, not the newest";
  EXPECT_EQ(tank.GetComponent<SpecialMarker>(), &special);
  const Object& seen = tank;
  EXPECT_EQ(seen.GetComponent<const Marker>(), &special);
  Destroy(special);
  EXPECT_EQ(tank.GetComponent<Marker>(), &special) << "still there until the frame ends";
  engine().Step(1);
  // Once the frame has ended, the remembered pointer to special would dangle, so the answer has to
  // move on to the next match in order.
  EXPECT_EQ(tank.GetComponent<Marker>(), &plain);
  EXPECT_EQ(tank.GetComponent<SpecialMarker>(), nullptr);
  SpecialMarker& again = tank.AddComponent<SpecialMarker>();
  EXPECT_EQ(tank.GetComponent<SpecialMarker>(), &again);
  // The new SpecialMarker is also a Marker but stands behind plain, so the answer for Marker must
  // not change.
  EXPECT_EQ(tank.GetComponent<Marker>(), &plain);
}

TEST_F(LookupsTest, TagLookupsFollowRetaggingSwitchingOffAndRemoval) {
  Object& a = engine().CreateObject("a");
  Object& b = engine().CreateObject("b");
  Object& c = engine().CreateObject("c");
  // Tagged in the reverse of creation order, so a list that merely appended on tagging would give
  // c before a.
  c.SetTag("Enemy");
  a.SetTag("Enemy");
  auto names = [&] {
    std::vector<std::string> found;
    for (Object* o : engine().FindObjectsWithTag("Enemy")) found.push_back(o->name());
    return found;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "c"})) << "creation order, not tagging order";
  EXPECT_EQ(engine().FindWithTag("Enemy"), &a);
  // An object that was never tagged answers to "Untagged". Since a and c have been tagged, b is
  // the first one left.
  EXPECT_EQ(engine().FindWithTag("Untagged"), &b);
  a.SetTag("Player");
  EXPECT_EQ(engine().FindWithTag("Enemy"), &c);
  EXPECT_EQ(engine().FindWithTag("Player"), &a);
  c.SetActive(false);
  // Object a is now "Player" and c is switched off, so no active "Enemy" remains; an inactive
  // object is skipped although it keeps its tag.
  EXPECT_EQ(engine().FindWithTag("Enemy"), nullptr);
  c.SetActive(true);
  Destroy(c);
  engine().Step(1);
  EXPECT_TRUE(names().empty());
  EXPECT_EQ(engine().FindWithTag("NoSuchTag"), nullptr);
}

// Removals over many frames, most of the objects in the end: every look-up still answers in
// creation order, whether its list was made before the removals or after them.
TEST_F(LookupsTest, LookupsKeepCreationOrderThroughManyRemovals) {
  // Put on each object before its Marker, so the markers are not the first components and their
  // lists differ from a plain list of components.
  struct Plain : Component {};
  std::vector<Object*> made;
  for (int i = 0; i < 40; ++i) {
    Object& o = engine().CreateObject(i % 2 == 0 ? "even" : "odd");
    o.AddComponent<Plain>();
    o.AddComponent<Marker>().number = i;
    if (i % 5 == 0) o.SetTag("Enemy");
    made.push_back(&o);
  }
  auto markers = [&] {
    std::vector<int> found;
    for (Marker* m : engine().FindObjectsOfType<Marker>()) found.push_back(m->number);
    return found;
  };
  markers();  // this list is made before any removal; the SpecialMarker one after them all
  struct Round {
    int from, every;  // removes made[from], made[from + every], ...
  };
  // The rounds take 14, 7, 7 and 0 objects, leaving 12 of 40. Number 9, for example, falls in the
  // first two rounds but is destroyed once, and the last round picks only 38, which the third has
  // already taken.
  const Round rounds[] = {{0, 3}, {1, 4}, {2, 6}, {38, 40}};
  std::vector<bool> gone(made.size(), false);
  for (const Round& round : rounds) {
    for (size_t i = static_cast<size_t>(round.from); i < made.size(); i += static_cast<size_t>(round.every)) {
      // The pointers in made are not cleared on removal, so one from an earlier round dangles and
      // must not be dereferenced.
      if (!gone[i]) Destroy(*made[i]);
      gone[i] = true;
    }
    engine().Step(1);
    // The expected answers are worked out from gone alone, without asking the engine, and walking
    // by index gives them in creation order.
    std::vector<int> left, enemies, untagged;
    Object* firstOdd = nullptr;
    for (size_t i = 0; i < made.size(); ++i) {
      if (gone[i]) continue;
      left.push_back(static_cast<int>(i));
      (i % 5 == 0 ? enemies : untagged).push_back(static_cast<int>(i));
      if (i % 2 == 1 && firstOdd == nullptr) firstOdd = made[i];
    }
    SCOPED_TRACE("after removing from " + std::to_string(round.from) + " every " + std::to_string(round.every));
    EXPECT_EQ(markers(), left);
    std::vector<int> all;
    for (Object* o : engine().AllObjects()) all.push_back(o->GetComponent<Marker>()->number);
    EXPECT_EQ(all, left);
    // About half the objects share this name, so the look-up must move to the next survivor when
    // the first goes: 1 after the first round, 7 after the second.
    EXPECT_EQ(engine().FindObject("odd"), firstOdd);
    auto numbersOf = [](const std::vector<Object*>& objects) {
      std::vector<int> numbers;
      for (Object* o : objects) numbers.push_back(o->GetComponent<Marker>()->number);
      return numbers;
    };
    EXPECT_EQ(numbersOf(engine().FindObjectsWithTag("Enemy")), enemies);
    EXPECT_EQ(numbersOf(engine().FindObjectsWithTag("Untagged")), untagged);
    Object* firstUntagged = untagged.empty() ? nullptr : made[static_cast<size_t>(untagged.front())];
    EXPECT_EQ(engine().FindWithTag("Untagged"), firstUntagged);
  }
  Object& late = engine().CreateObject("late");
  late.AddComponent<SpecialMarker>().number = 99;
  // Walks back to the last survivor, number 35, which was created before the object named "late".
  size_t lastLeft = made.size() - 1;
  while (gone[lastLeft]) --lastLeft;
  made[lastLeft]->AddComponent<SpecialMarker>().number = 100;
  std::vector<int> special;
  for (SpecialMarker* m : engine().FindObjectsOfType<SpecialMarker>()) special.push_back(m->number);
  // Number 100 was added last but to the older object, so it comes first. This is the first
  // look-up for SpecialMarker, so its list is built after the removals.
  EXPECT_EQ(special, (std::vector<int>{100, 99})) << "by object, then component";
  EXPECT_EQ(markers().back(), 99);
}

// A plain struct with no engine base class: a service is found by its type alone.
struct Clockwork {
  int ticks = 0;
};

TEST_F(LookupsTest, ServicesAreFoundUntilRemovedOrReplaced) {
  EXPECT_EQ(engine().Service<Clockwork>(), nullptr);
  Clockwork& installed = engine().SetService(std::make_unique<Clockwork>());
  EXPECT_EQ(engine().Service<Clockwork>(), &installed);
  // Installing a second service of the same type replaces the first, and the look-up must return
  // the new address rather than a remembered one.
  Clockwork& replacement = engine().SetService(std::make_unique<Clockwork>());
  EXPECT_EQ(engine().Service<Clockwork>(), &replacement);
  engine().RemoveService(typeid(Clockwork));
  EXPECT_EQ(engine().Service<Clockwork>(), nullptr);
}

}  // namespace
}  // namespace tf
