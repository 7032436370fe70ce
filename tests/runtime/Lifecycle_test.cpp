// The order in which the engine calls component steps, across activation, removal and scene loads.
#include <string>
#include <vector>

#include "support/EngineFixture.h"

namespace tf {
namespace {

// Where Recorder writes its steps. It is a plain global because the engine creates the components,
// and it points at the running test's journal between SetUp and TearDown.
std::vector<std::string>* g_journal = nullptr;

// Writes each engine call it receives to the journal as "label.step", so a test can compare the
// whole order of calls at once.
class Recorder : public Component {
 public:
  // Read when a step is noted, not when the component is added, so a label assigned after
  // AddComponent is missing from steps that have already run.
  std::string label = "r";
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    if (logUpdates) Note("Update");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  // Set to false where a test is about transitions only, so that the number of frames stepped does
  // not change the expected journal.
  bool logUpdates = true;

 private:
  void Note(const char* step) { g_journal->push_back(label + "." + step); }
};

class LifecycleTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    g_journal = &journal;
  }
  void TearDown() override {
    // The base teardown comes first, while the journal is still reachable: Note does not check for
    // null, so a component disabled or destroyed during it would otherwise write through a null
    // pointer.
    EngineFixture::TearDown();
    g_journal = nullptr;
  }
  std::vector<std::string> journal;
};

using Steps = std::vector<std::string>;

TEST_F(LifecycleTest, CreationEnableStartThenUpdatesEachFrame) {
  Object& object = engine().CreateObject("a");
  object.AddComponent<Recorder>();
  // Outside a construction block, Awake and OnEnable run inside AddComponent itself. Start waits
  // for the first step, where it comes just before that step's Update.
  EXPECT_EQ(journal, (Steps{"r.Awake", "r.OnEnable"}));
  engine().Step(2);
  EXPECT_EQ(journal, (Steps{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.Update"}));
}

TEST_F(LifecycleTest, DeactivationDisablesAndReactivationEnablesWithoutSecondStart) {
  Object& parent = engine().CreateObject("parent");
  Object& child = engine().CreateObject("child", &parent.transform());
  child.AddComponent<Recorder>().logUpdates = false;
  engine().Step(1);
  journal.clear();
  parent.SetActive(false);
  // Switching off the parent changes only the child's effective state; its own flag stays set,
  // which is why reactivating the parent is enough to bring it back.
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  parent.SetActive(true);
  engine().Step(1);
  EXPECT_EQ(journal, (Steps{"r.OnDisable", "r.OnEnable"}));
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedOnlyWhenFirstActivated) {
  Object& object = engine().CreateObject("sleeper");
  // Adding a component to an inactive object runs nothing, not even Awake. The three steps that
  // follow leave the journal empty, and activation then delivers the whole sequence.
  object.SetActive(false);
  object.AddComponent<Recorder>();
  engine().Step(3);
  EXPECT_TRUE(journal.empty());
  object.SetActive(true);
  engine().Step(1);
  EXPECT_EQ(journal, (Steps{"r.Awake", "r.OnEnable", "r.Start", "r.Update"}));
}

TEST_F(LifecycleTest, DisabledComponentStartsWhenFirstEnabled) {
  engine().BeginConstruction();
  auto& recorder = engine().CreateObject("a").AddComponent<Recorder>();
  // The flag has to be cleared inside the construction block; outside it, OnEnable would already
  // have run within AddComponent. Awake still runs for a disabled component, while OnEnable and
  // Start wait for the first enabling.
  recorder.SetEnabled(false);
  engine().EndConstruction();
  engine().Step(2);
  EXPECT_EQ(journal, (Steps{"r.Awake"}));
  recorder.SetEnabled(true);
  engine().Step(1);
  EXPECT_EQ(journal, (Steps{"r.Awake", "r.OnEnable", "r.Start", "r.Update"}));
}

TEST_F(LifecycleTest, RemovalAtFrameEndDisablesThenDestroys) {
  Object& object = engine().CreateObject("a");
  object.AddComponent<Recorder>().logUpdates = false;
  // A Ref turns false once its object is removed, so it can be tested afterwards, when the plain
  // reference must no longer be used.
  Ref<Object> ref(&object);
  engine().Step(1);
  journal.clear();
  Destroy(object);
  EXPECT_TRUE(ref);  // still there until the frame ends
  engine().Step(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(journal, (Steps{"r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, RemovalWithDelayWaitsForGameTime) {
  Object& object = engine().CreateObject("a");
  Ref<Object> ref(&object);
  Destroy(object, 1.0f);
  // The two advances add up to 1.1 seconds of game time, so the delay of 1.0 has not run out after
  // the first and has after the second.
  Advance(0.9f);
  EXPECT_TRUE(ref);
  Advance(0.2f);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, RemovingAParentRemovesItsChildren) {
  Object& parent = engine().CreateObject("parent");
  Object& child = engine().CreateObject("child", &parent.transform());
  child.AddComponent<Recorder>().label = "child";
  Ref<Object> childRef(&child);
  engine().Step(1);
  Destroy(parent);
  engine().Step(1);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(engine().FindObject("child", true), nullptr);
}

TEST_F(LifecycleTest, SceneLoadCreatesEveryObjectBeforeAnyStarts) {
  engine().RegisterScene("Two", 1, [](Engine& e) {
    for (const char* name : {"first", "second"}) {
      // The label is set after AddComponent, yet the journal is expected to show "first.Awake".
      // That works only because Awake is held back while a scene is being built.
      e.CreateObject(name).AddComponent<Recorder>().label = name;
    }
  });
  engine().LoadSceneNow("Two");
  engine().Step(1);
  // The range below reads six entries, so a shorter journal must end the test first. Later
  // entries, such as the updates of the same step, are left out of the comparison.
  ASSERT_GE(journal.size(), 6u);
  EXPECT_EQ(Steps(journal.begin(), journal.begin() + 6),
            (Steps{"first.Awake", "first.OnEnable", "second.Awake", "second.OnEnable", "first.Start", "second.Start"}));
}

TEST_F(LifecycleTest, ConstructionDefersCreationUntilFieldsAreSet) {
  struct NeedsField : Component {
    int value = 0;
    // Starts at -1 so that a failure tells its cause: -1 means Awake never ran, 0 means it ran
    // before value was set.
    int seenInAwake = -1;
    void Awake() override { seenInAwake = value; }
  };
  engine().BeginConstruction();
  auto& c = engine().CreateObject("a").AddComponent<NeedsField>();
  c.value = 7;
  engine().EndConstruction();
  EXPECT_EQ(c.seenInAwake, 7);
}

TEST_F(LifecycleTest, ComponentRemovedAloneLeavesItsObject) {
  Object& object = engine().CreateObject("a");
  auto& recorder = object.AddComponent<Recorder>();
  recorder.logUpdates = false;
  engine().Step(1);
  journal.clear();
  Destroy(recorder);
  engine().Step(1);
  EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(journal, (Steps{"r.OnDisable", "r.OnDestroy"}));
  EXPECT_NE(engine().FindObject("a"), nullptr);
}

// The per-step passes walk only the components that run; switching one off and on (by its own flag
// or its object's) must put it back in its place in creation order, not at the end.
TEST_F(LifecycleTest, UpdatesFollowCreationOrderAcrossSwitchingOffAndOn) {
  Object& first = engine().CreateObject("first");
  Recorder& a = first.AddComponent<Recorder>();
  a.label = "a";
  Object& second = engine().CreateObject("second");
  Recorder& b = second.AddComponent<Recorder>();
  b.label = "b";
  Recorder& c = second.AddComponent<Recorder>();
  c.label = "c";
  engine().Step(1);
  a.SetEnabled(false);
  second.SetActive(false);
  engine().Step(1);
  journal.clear();
  second.SetActive(true);
  a.SetEnabled(true);
  b.SetEnabled(false);
  b.SetEnabled(true);
  engine().Step(1);
  // Enabling follows the order of the calls: b and c with their object, then a, then b off and on
  // again. The updates return to creation order a, b, c, and no Start is repeated.
  EXPECT_EQ(journal, (Steps{"b.OnEnable", "c.OnEnable", "a.OnEnable", "b.OnDisable", "b.OnEnable", "a.Update",
                            "b.Update", "c.Update"}));
}

// Which hooks a class keeps the defaults of is read from its declarations; a hook the class
// implements, directly, through a base, or out of view, must never be taken for a default.
class OnlyLate : public Component {
 public:
  void LateUpdate() override {}
};
// Implements one hook itself and inherits another, so both flags must be cleared; looking only at
// the class's own declarations would miss LateUpdate.
class LateAndFixed : public OnlyLate {
 public:
  void FixedUpdate() override {}
};
// Update is private here and cannot be named from outside the class, yet a virtual call through
// Component still reaches it. Such a hook must count as implemented, or the engine would skip it.
class HiddenUpdate : public Component {
  void Update() override { ++g_hiddenUpdates; }

 public:
  static inline int g_hiddenUpdates = 0;
};
class Hits : public Component {
 public:
  void OnCollisionEnter(const Collision&) override {}
  void OnTriggerExit(Collider&) override {}
};

TEST_F(LifecycleTest, DefaultHooksAreKnownFromTheClassAndHiddenOnesStillRun) {
  using C = Component;
  struct Row {
    const char* type;
    uint16_t defaults, expected;
  };
  // Expected values start from the full set of flags and clear those the class implements. The
  // casts are needed because ~ and & work on int, which braces will not narrow to uint16_t.
  const uint16_t all = C::kIdleFixedUpdate | C::kIdleUpdate | C::kIdleLateUpdate | C::kIdleCollisionEnter |
                       C::kIdleCollisionStay | C::kIdleCollisionExit | C::kIdleTriggerEnter | C::kIdleTriggerExit;
  const Row rows[] = {
      {"Component", C::DefaultHooksOf<Component>(), all},
      {"OnlyLate", C::DefaultHooksOf<OnlyLate>(), static_cast<uint16_t>(all & ~C::kIdleLateUpdate)},
      {"LateAndFixed", C::DefaultHooksOf<LateAndFixed>(),
       static_cast<uint16_t>(all & ~(C::kIdleLateUpdate | C::kIdleFixedUpdate))},
      {"HiddenUpdate", C::DefaultHooksOf<HiddenUpdate>(), static_cast<uint16_t>(all & ~C::kIdleUpdate)},
      {"Hits", C::DefaultHooksOf<Hits>(), static_cast<uint16_t>(all & ~(C::kIdleCollisionEnter | C::kIdleTriggerExit))},
  };
  for (const Row& row : rows) EXPECT_EQ(row.defaults, row.expected) << row.type;

  HiddenUpdate::g_hiddenUpdates = 0;
  Object& object = engine().CreateObject("hidden");
  HiddenUpdate& hidden = object.AddComponent<HiddenUpdate>();
  EXPECT_FALSE(hidden.isIdle(C::kIdleUpdate));
  EXPECT_TRUE(hidden.isIdle(C::kIdleLateUpdate)) << "known before any frame ran";
  engine().Step(3);
  EXPECT_EQ(HiddenUpdate::g_hiddenUpdates, 3);
}

}  // namespace
}  // namespace tf
