// Recordings: what a run feeds the game is written per frame and fed back the same, and a file
// that is damaged or not a recording is refused at the line that is wrong.
#include "app/InputRecording.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/InputRecorder.h"
#include "app/InputReplay.h"
#include "platform/input.h"
#include "support/EngineFixture.h"

namespace tf {
namespace {

// Checks the text format of recordings and a full round trip through it. ParseRecording turns text
// into a Recording, or into an error that names the file and line. InputRecorder writes what the
// engine is fed frame by frame, and InputReplay feeds a Recording back while comparing checksums
// at the frames that have one. For the round trip, Seeing notes the input state as the game would
// read it, once in the recorded run and once in the replay, and the two lists must match.
constexpr const char* kGood =
    "treadfire-recording 1\n"
    "seed 42\n"
    "clock 1798000000\n"
    "battle 3:8\n"
    "pilot 20 5\n"
    "1 dt 0.016666668\n"
    "1 autoplay on\n"
    "# a comment\n"
    "\n"
    "2 key Space down,up\n"
    "2 axis MouseX -0.25\n"
    "3 touches 2 10 20 30.5 40\n"
    "3 drive 0.75 -1\n"
    "4 fire 1\n"
    "4 shield 1\n"
    "60 check 00000000deadbeef\n"
    "61 end\n";

TEST(InputRecordingTest, AGoodFileReadsBackWhole) {
  RecordingParse parse = ParseRecording(kGood, "good.rec");
  ASSERT_TRUE(parse.recording) << parse.error;
  const Recording& r = *parse.recording;
  EXPECT_EQ(r.seed, 42u);
  EXPECT_EQ(r.clock, 1798000000);
  EXPECT_EQ(r.battle, std::make_pair(3, 8));
  EXPECT_EQ(r.pilot, std::make_pair(20, 5));
  EXPECT_EQ(r.Header(), "treadfire-recording 1\nseed 42\nclock 1798000000\nbattle 3:8\npilot 20 5\n");
  // Eight steps from frames 1 to 4. The comment and the blank line are skipped, while the check
  // and end lines go to checks and endFrame instead of events.
  ASSERT_EQ(r.events.size(), 8u);
  EXPECT_TRUE(r.botInputs);  // the bot's inputs replace the bot
  // Index 2 is the key step, after the dt and autoplay steps of frame 1. EventLine gives the line
  // back just as the file has it, newline included.
  EXPECT_EQ(Recording::EventLine(r.events[2]), "2 key Space down,up\n");
  // The sixteen digits are read as one hexadecimal number, filed under the frame it belongs to.
  EXPECT_EQ(r.checks.at(60), 0xdeadbeefu);
  EXPECT_EQ(r.endFrame, 61);
  EXPECT_EQ(Recording::AxisOf("MouseX"), std::string(InputAxes::kMouseX));
}

TEST(InputRecordingTest, ADamagedFileIsRefusedAtTheLineThatIsWrong) {
  struct Case {
    std::string text;
    std::string error;
  };
  const std::string head = "treadfire-recording 1\nseed 1\n";
  const Case cases[] = {
      {"", "x.rec:0: empty file"},
      {"a shopping list\n", "x.rec:1: not a treadfire recording"},
      {"treadfire-recording 2\n", "x.rec:1: recording version 2 is not known"},
      {"treadfire-recording 1\n1 dt 0.1\n", "x.rec:2: a frame before the seed"},
      {head + "seed many\n", "x.rec:3: seed takes a whole number"},
      {head + "1 key Spaceship down\n5 end\n", "x.rec:3: key takes a key name and down/up steps"},
      {head + "1 key Space sideways\n", "x.rec:3: key takes a key name and down/up steps"},
      {head + "1 axis Diagonal 1\n", "x.rec:3: axis takes an axis name and a value"},
      {head + "1 pointer 3\n", "x.rec:3: pointer takes X Y"},
      {head + "1 touches 2 1 1\n", "x.rec:3: touches takes a count and X Y per finger"},
      {head + "1 network maybe\n", "x.rec:3: network takes on or off"},
      {head + "1 drive 1\n", "x.rec:3: drive takes the throttle and the steer"},
      {head + "1 fire 0\n", "x.rec:3: fire takes the number of shots"},
      {head + "1 shield -1\n", "x.rec:3: shield takes the number of shields"},
      {head + "pilot 20\n", "x.rec:3: pilot takes the last level and the tries"},
      {head + "1 dt nan\n", "x.rec:3: dt takes the frame's seconds"},
      {head + "1 jump\n", "x.rec:3: unknown step \"jump\""},
      {head + "5 dt 0.1\n4 dt 0.1\n", "x.rec:4: frame 4 is out of order"},
      {head + "60 check 12ab\n", "x.rec:3: check takes 16 hexadecimal digits"},
      {head + "9 end\n10 dt 0.1\n", "x.rec:4: a line after the end"},
      {head + "1 dt 0.016\n", "x.rec:3: the recording has no end line (cut short?)"},
      {head + "battle 3\n", "x.rec:3: battle takes LEVEL:TANK"},
  };
  for (const Case& c : cases) {
    RecordingParse parse = ParseRecording(c.text, "x.rec");
    // An error has to come without a recording, so that a caller cannot play a half-read one.
    EXPECT_FALSE(parse.recording) << c.text;
    EXPECT_EQ(parse.error, c.error) << c.text;
  }
}

// What the game saw at one frame: the keys' states and edges, the axes and the pointer.
std::string InputSeen() {
  std::ostringstream seen;
  for (KeyCode key : {KeyCode::Space, KeyCode::W, KeyCode::Escape, KeyCode::Mouse0}) {
    // Held, pressed and released are noted apart, so a tap inside one frame looks different from a
    // key that stays down.
    seen << KeyName(key) << Input::GetKey(key) << Input::GetKeyDown(key) << Input::GetKeyUp(key) << " ";
  }
  seen << Input::GetAxis(InputAxes::kHorizontal) << " " << Input::GetAxis(InputAxes::kMouseX) << " "
       << Input::mousePosition().x << "," << Input::mousePosition().y << " " << Input::touchCount();
  return seen.str();
}

// Appends the input state to the test's own list whenever the engine calls OnInput. It keeps just
// a pointer, so the list must outlive the steps of the engine it is registered with.
struct Seeing : EngineSystem {
  std::vector<std::string>* frames;
  explicit Seeing(std::vector<std::string>* into) : frames(into) {}
  void OnInput() override { frames->push_back(InputSeen()); }
};

class RecordAndReplayTest : public testing::EngineFixture {
 protected:
  // The test's name is part of the path, which keeps tests of this fixture from sharing a file.
  std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("treadfire-record-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
       ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".rec");
  void TearDown() override {
    // Also runs after tests that wrote nothing; remove then returns false without an error.
    std::filesystem::remove(file);
    EngineFixture::TearDown();
  }
};

TEST_F(RecordAndReplayTest, TheReplayFeedsTheGameWhatItSawEveryFrame) {
  // Taps, a key held over frames, a press and release inside one frame, a stick, the pointer and a
  // finger, and frames of different lengths as a window gives them.
  std::vector<std::string> recorded;
  Recording header;
  header.seed = 5;
  std::string why;
  auto recorder = InputRecorder::Open(file.string(), header, engine(), why);
  ASSERT_NE(recorder, nullptr) << why;
  // The engine takes ownership of the recorder. The reference stays behind so that the test can
  // finish the recording itself.
  InputRecorder& rec = engine().SetService<InputRecorder>(std::move(recorder));
  engine().SetService<Seeing>(std::make_unique<Seeing>(&recorded));
  engine().Step(1);
  InputFeed::Tap(KeyCode::Space);
  InputFeed::SetMousePosition({100, 200});
  engine().Step(1);
  InputFeed::KeyDown(KeyCode::W);
  InputFeed::SetAxis(InputAxes::kMouseX, 0.5f);
  engine().Step(3, 1.0f / 45.0f);
  InputFeed::KeyDown(KeyCode::Escape);
  InputFeed::KeyUp(KeyCode::Escape);
  InputFeed::KeyUp(KeyCode::W);
  InputFeed::TouchDown(7, {5, 6});
  InputFeed::SetAxis(InputAxes::kHorizontal, -0.75f);
  engine().Step(2);
  InputFeed::TouchUp(7);
  InputFeed::KeyDown(KeyCode::Mouse0);
  engine().Step(1);
  InputFeed::KeyUp(KeyCode::Mouse0);
  // The steps before this add up to 1 + 1 + 3 + 2 + 1 = 8 frames, so the run ends at frame 69,
  // with a single checksum on the way.
  engine().Step(61);  // past a checksum
  // Must come before the file is read back: the engine still holds the recorder, and a recording
  // without its end line is refused.
  rec.Finish();

  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  RecordingParse parse = ParseRecording(text.str(), file.string());
  ASSERT_TRUE(parse.recording) << parse.error << "\n" << text.str();
  EXPECT_EQ(parse.recording->endFrame, 69);
  EXPECT_EQ(parse.recording->checks.size(), 1u);
  EXPECT_FALSE(parse.recording->botInputs);  // no bot played

  // A fresh process state, as a new run of the binary would have.
  TearDown();
  // TearDown has also deleted the recording file, so the replay works from the Recording already
  // held in parse.
  SetUp();
  std::vector<std::string> replayed;
  engine().SetService<Seeing>(std::make_unique<Seeing>(&replayed));
  InputReplay& replay = engine().SetService<InputReplay>(std::make_unique<InputReplay>(engine(), *parse.recording));
  // The checksum covers the frame count and game time, so frames of the wrong length would show.
  EXPECT_EQ(replay.Run(nullptr), 0) << replay.divergence();
  EXPECT_EQ(replayed, recorded);
}

TEST_F(RecordAndReplayTest, AReplayThatGoesAstraySaysAtWhichFrame) {
  Recording r;
  r.events.push_back({1, "dt", {"0.016666668"}});
  r.checks[60] = 0x1234;  // no run has this state
  // A later checksum and an end at frame 180 leave the replay something to play on to, so stopping
  // at 60 can be told from running out of frames.
  r.checks[120] = 0x5678;
  r.endFrame = 180;
  InputReplay& replay = engine().SetService<InputReplay>(std::make_unique<InputReplay>(engine(), r));
  EXPECT_EQ(replay.Run(nullptr), InputReplay::kDiverged);
  EXPECT_EQ(Time::frameCount(), 60);  // it stops there rather than play on
  // The space after the number keeps a longer one, such as 600, from matching.
  EXPECT_NE(replay.divergence().find("after frame 60 "), std::string::npos) << replay.divergence();
}

TEST_F(RecordAndReplayTest, AFileThatCannotBeWrittenIsSaid) {
  std::string why;
  // The folder does not exist, so opening the file fails: no recorder comes back, and the reason
  // is left in the last argument.
  EXPECT_EQ(InputRecorder::Open("/nonexistent-dir/x.rec", Recording{}, engine(), why), nullptr);
  EXPECT_EQ(why, "cannot write the recording /nonexistent-dir/x.rec");
}

}  // namespace
}  // namespace tf
