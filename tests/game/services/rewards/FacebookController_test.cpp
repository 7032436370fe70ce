// The social SDK's start with the game and its login, and the pre-level-fail offer page.
#include "game/services/rewards/FacebookController.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "RewardsFixture.h"
#include "game/services/rewards/PreLFPage.h"
#include "platform/facebook.h"

namespace tf {
namespace {

// A social SDK whose start succeeds or fails as the test says; answers come at once.
class FakeFacebookSdk final : public FacebookSdk {
 public:
  bool startWorks = true;
  bool initialized = false;
  int activations = 0;
  std::vector<std::string> askedPermissions;

  const char* name() const override { return "fake"; }
  bool IsInitialized() const override { return initialized; }
  // The callback runs before Init returns, whether or not the start worked, so the caller can tell
  // the two cases apart only by asking IsInitialized. The second callback is ignored.
  void Init(std::function<void()> onInit, std::function<void(bool)>) override {
    initialized = startWorks;
    onInit();
  }
  void ActivateApp() override { activations++; }
  bool IsLoggedIn() const override { return false; }
  void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                std::function<void(const FacebookLoginResult&)> onResult) override {
    // The permissions are kept before the answer goes out, and the answer is a cancelled login
    // with no error, so a login through this fake never succeeds.
    askedPermissions = permissions;
    onResult(FacebookLoginResult{.cancelled = true, .error = "", .userId = ""});
  }
  void LogOut() override {}
  void ShareLink(const std::string&, const std::string&, const std::string&,
                 std::function<void(const FacebookShareResult&)>) override {}
};

class FacebookControllerTest : public testing::RewardsFixture {
 protected:
  FakeFacebookSdk& InstallSdk(bool startWorks) {
    auto sdk = std::make_unique<FakeFacebookSdk>();
    sdk->startWorks = startWorks;
    // The reference is taken before the move because the local pointer is empty afterwards. The
    // object itself stays where it is, so a test can still read its counters once the engine owns
    // it.
    FakeFacebookSdk& ref = *sdk;
    engine().SetService<FacebookSdk>(std::move(sdk));
    return ref;
  }
  FacebookController& Create() {
    return engine().CreateObject("FacebookController").AddComponent<FacebookController>();
  }
};

// One frame after creation the activation has been counted exactly once, so a controller that
// reported it twice would fail here too.
TEST_F(FacebookControllerTest, StartedSdkReportsTheAppActivation) {
  FakeFacebookSdk& sdk = InstallSdk(true);
  Create();
  engine().Step();
  EXPECT_EQ(sdk.activations, 1);
  EXPECT_FALSE(Log::Contains("Failed to Initialize the Facebook SDK"));
}

// onInit still arrives here, but IsInitialized answers false. The controller has to check that
// before it reports an activation, and log the failure instead.
TEST_F(FacebookControllerTest, FailedStartIsLogged) {
  FakeFacebookSdk& sdk = InstallSdk(false);
  Create();
  engine().Step();
  EXPECT_EQ(sdk.activations, 0);
  EXPECT_TRUE(Log::Contains("Failed to Initialize the Facebook SDK"));
}

TEST_F(FacebookControllerTest, LoginAsksForTheReadPermissions) {
  FakeFacebookSdk& sdk = InstallSdk(true);
  FacebookController& controller = Create();
  engine().Step();
  controller.FBLogIn();
  EXPECT_EQ(sdk.askedPermissions, (std::vector<std::string>{"public_profile", "email"}));
  EXPECT_TRUE(Log::Contains("User cancelled login"));
}

// InstallSdk is not called, so the controller has no service to talk to. The test needs login and
// share to return normally, and at least one log line that names the reason.
TEST_F(FacebookControllerTest, NoSdkOnTheDeviceIsLoggedNotFatal) {
  FacebookController& controller = Create();
  engine().Step();
  controller.FBLogIn();
  controller.FBShare();
  EXPECT_TRUE(Log::Contains("no social network SDK"));
}

TEST_F(FacebookControllerTest, PreLevelFailPageOffersTheVideo) {
  // The page's references are set before EndConstruction, so it is fully wired by the time its
  // hidden state is checked.
  engine().BeginConstruction();
  Object& page = CreateCanvas("PreLFPage", 40);
  PreLFPage& offer = page.AddComponent<PreLFPage>();
  offer.Desc = &CreateUiObject("Desc", &page.transform()).AddComponent<Text>();
  offer.WatchToContinueBtn = &CreateUiObject("WatchToContinueBtn", &page.transform());
  offer.ContinueBtn = &CreateUiObject("ContinueBtn", &page.transform());
  engine().EndConstruction();
  EXPECT_FALSE(page.activeSelf());  // hidden until a level opens it
  offer.Open();
  EXPECT_TRUE(page.activeSelf());
  EXPECT_EQ(offer.Desc->text, "You Crashed");
  EXPECT_TRUE(offer.WatchToContinueBtn->activeSelf());
  EXPECT_FALSE(offer.ContinueBtn->activeSelf());
  offer.Close();  // no match in this scene: only hidden
  EXPECT_FALSE(page.activeSelf());
}

}  // namespace
}  // namespace tf
