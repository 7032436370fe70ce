// Scenes: loading by name and index, keep-alive objects, asynchronous progress, the loaded
// notification, templates and lookups.
#include <vector>

#include "support/EngineFixture.h"

namespace tf {
namespace {

// Drives the engine through scene changes a frame at a time and compares what exists before and
// after. The fixture registers two small scenes whose builders run when they load, and starts in
// Boot. A load request takes effect during the next Step, so tests request, step, then look.
// Marker and Listener are probes: one counts its Awake calls and carries a number, the other
// records the scene names it is told of.
class Marker : public Component {
 public:
  int awakeCount = 0;
  int payload = 0;
  void Awake() override { ++awakeCount; }
};

class Listener : public Component {
 public:
  std::vector<std::string> loaded;
  void Awake() override {
    SceneManager::OnSceneLoaded(*this, [this](const SceneInfo& s) { loaded.push_back(s.name); });
  }
};

class ScenesTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine().RegisterScene("Boot", 0, [](Engine& e) { e.CreateObject("BootThing"); });
    engine().RegisterScene("Menu", 1, [](Engine& e) {
      Object& page = e.CreateObject("MenuPage");
      page.SetTag("Page");
      page.AddComponent<Marker>();
    });
    // Boot is loaded at once, so a test starts with BootThing present. A Listener added later does
    // not hear of this load.
    engine().LoadSceneNow("Boot");
  }
};

TEST_F(ScenesTest, LoadByIndexReplacesSceneObjectsAtFrameEnd) {
  SceneManager::LoadScene(1);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Boot");
  engine().Step(1);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
  // Passing true searches inactive objects too, so null means BootThing is gone and not just
  // switched off.
  EXPECT_EQ(engine().FindObject("BootThing", true), nullptr);
  EXPECT_NE(engine().FindWithTag("Page"), nullptr);
  EXPECT_NE(engine().FindObjectOfType<Marker>(), nullptr);
}

TEST_F(ScenesTest, KeptAliveObjectsSurviveLoadsAndHearOfThem) {
  Object& services = engine().CreateObject("Services");
  Object& child = engine().CreateObject("Child", &services.transform());
  auto& listener = services.AddComponent<Listener>();
  // Called on the parent alone; Child survives because it hangs below it.
  services.DontDestroyOnLoad();
  SceneManager::LoadScene("Menu");
  engine().Step(1);
  SceneManager::LoadScene("Boot");
  engine().Step(1);
  // Comparing addresses proves it is the same object after two loads, not a rebuilt one with the
  // same name.
  EXPECT_EQ(engine().FindObject("Services"), &services);
  EXPECT_EQ(engine().FindObject("Child"), &child);
  EXPECT_EQ(listener.loaded, (std::vector<std::string>{"Menu", "Boot"}));
}

TEST_F(ScenesTest, AsyncLoadReportsRisingProgressThenIsDone) {
  auto operation = SceneManager::LoadSceneAsync("Menu");
  std::vector<float> seen;
  // The limit of 20 frames makes a load that never finishes fail at the assertion below instead of
  // hanging. Progress is read after the step, so the finishing frame's value is recorded too.
  for (int frame = 0; frame < 20 && !operation->isDone; ++frame) {
    engine().Step(1);
    seen.push_back(operation->progress);
  }
  ASSERT_TRUE(operation->isDone);
  EXPECT_FLOAT_EQ(seen.back(), 1.0f);
  EXPECT_GE(seen.size(), 3u);  // the bar has frames to show intermediate values
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
}

TEST_F(ScenesTest, UnknownSceneIsLoggedAndNothingChanges) {
  SceneManager::LoadScene("Nowhere");
  engine().Step(1);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Boot");
  EXPECT_TRUE(Log::Contains("no scene \"Nowhere\""));
}

TEST_F(ScenesTest, TemplateMakesAFreshTreeAtThePlaceGiven) {
  ObjectTemplate rocket{"Rocket", []() -> Object& {
                          Object& root = Object::Create("Rocket");
                          Object::Create("Flame", &root.transform()).transform().SetLocalPosition({0, 0, -1});
                          root.AddComponent<Marker>().payload = 5;
                          return root;
                        }};
  Quaternion turned = Quaternion::Euler(0, 90, 0);
  Object& a = Instantiate(rocket, {10, 0, 0}, turned);
  Object& b = Instantiate(rocket, {0, 0, 0}, Quaternion::identity());
  EXPECT_NE(&a, &b);
  EXPECT_EQ(a.GetComponent<Marker>()->awakeCount, 1);
  EXPECT_EQ(a.GetComponent<Marker>()->payload, 5);
  // The flame's local (0, 0, -1) turns to (-1, 0, 0), and the root at x = 10 brings it to (9, 0,
  // 0).
  Vector3 flame = a.transform().Find("Flame")->position();  // local -Z turned 90 degrees about Y
  EXPECT_NEAR(flame.x, 9, 1e-4);
  EXPECT_NEAR(flame.z, 0, 1e-4);
  // Two markers for two instances: defining the template puts none in the scene.
  EXPECT_EQ(engine().FindObjectsOfType<Marker>().size(), 2u);
}

TEST_F(ScenesTest, LookupsSeeInactiveObjectsOnlyWhenAsked) {
  Object& hidden = engine().CreateObject("Hidden");
  hidden.AddComponent<Marker>();
  hidden.SetActive(false);
  EXPECT_EQ(engine().FindObject("Hidden"), nullptr);
  EXPECT_EQ(engine().FindObject("Hidden", true), &hidden);
  EXPECT_EQ(engine().FindObjectOfType<Marker>(), nullptr);
  EXPECT_NE(engine().FindObjectOfType<Marker>(true), nullptr);
}

}  // namespace
}  // namespace tf
