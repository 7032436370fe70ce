// Pictures from outside are bounded by their header before decoding and decoded on a worker whose
// results reach the game only at a frame's input step.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "content/tuning/ServicesTuning.h"
#include "platform/engine.h"
#include "platform/resources.h"
#include "runtime/core/ProcessState.h"
#include "support/EngineFixture.h"

namespace tf {
namespace {

using namespace std::chrono_literals;

std::vector<uint8_t> Png(int width, int height, int channels = 4) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * channels, 0x80);
  std::vector<uint8_t> out;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(context);
        bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
      },
      &out, width, height, channels, pixels.data(), width * channels);
  return out;
}

// A real grey PNG whose header is rewritten to claim another size: a few hundred bytes that
// describe any number of pixels (decoded to RGBA, four bytes each).
std::vector<uint8_t> PngClaiming(uint32_t width, uint32_t height) {
  std::vector<uint8_t> bytes = Png(8, 8, 1);
  const uint8_t size[8] = {uint8_t(width >> 24),  uint8_t(width >> 16),  uint8_t(width >> 8),  uint8_t(width),
                           uint8_t(height >> 24), uint8_t(height >> 16), uint8_t(height >> 8), uint8_t(height)};
  std::memcpy(bytes.data() + 16, size, sizeof size);  // IHDR's width and height (its CRC is not checked)
  return bytes;
}

// A real PNG of one size whose header claims another: its image data inflates to more (or less)
// than the claimed size needs.
std::vector<uint8_t> PngOfSizeClaiming(int width, int height, uint32_t claimedWidth, uint32_t claimedHeight) {
  std::vector<uint8_t> bytes = Png(width, height, 1);
  const uint8_t size[8] = {uint8_t(claimedWidth >> 24), uint8_t(claimedWidth >> 16),  uint8_t(claimedWidth >> 8),
                           uint8_t(claimedWidth),       uint8_t(claimedHeight >> 24), uint8_t(claimedHeight >> 16),
                           uint8_t(claimedHeight >> 8), uint8_t(claimedHeight)};
  std::memcpy(bytes.data() + 16, size, sizeof size);
  return bytes;
}

// A PNG whose first chunk after IHDR declares nearly 2 GB of data in a file of a few hundred bytes.
std::vector<uint8_t> PngWithALyingChunk() {
  std::vector<uint8_t> bytes = Png(8, 8);
  const size_t idat = 8 + 12 + 13;  // signature, IHDR
  bytes[idat] = 0x7f;
  bytes[idat + 1] = bytes[idat + 2] = bytes[idat + 3] = 0xf0;
  return bytes;
}

std::vector<uint8_t> Truncated(std::vector<uint8_t> bytes, size_t size) {
  bytes.resize(size);
  return bytes;
}

using PictureTest = testing::EngineFixture;

// Limits taken from one run's tuning do not outlive the process state they belong to.
TEST_F(PictureTest, AProcessResetPutsTheDefaultLimitsBack) {
  Picture::limits = PictureLimits{.maxWidth = 8, .maxHeight = 8, .maxDecodedBytes = 256};
  ResetProcessState();
  EXPECT_EQ(Picture::limits.maxWidth, PictureLimits{}.maxWidth);
  EXPECT_EQ(Picture::limits.maxHeight, PictureLimits{}.maxHeight);
  EXPECT_EQ(Picture::limits.maxDecodedBytes, PictureLimits{}.maxDecodedBytes);
  EXPECT_NE(Picture::Decode(Png(16, 16), "after-reset.png"), nullptr);
}

TEST_F(PictureTest, OnlyPicturesWithinTheLimitsAreDecoded) {
  Picture::limits = PictureLimits{.maxWidth = 64, .maxHeight = 32, .maxDecodedBytes = 40 * 30 * 4};
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool decoded;
    const char* logSays;
  };
  const Case cases[] = {
      {"within every limit", Png(40, 30), true, ""},
      {"one pixel too wide", Png(65, 2), false, "is refused: 65x2 pixels"},
      {"one pixel too tall", Png(2, 33), false, "is refused: 2x33 pixels"},
      {"within width and height, over the bytes", Png(41, 30), false, "4920 bytes decoded"},
      {"a header claiming a huge picture", PngClaiming(23170, 23170), false, "is refused: 23170x23170"},
      {"a header claiming no pixels", PngClaiming(0, 5), false, "could not be decoded"},
      {"a cut-off picture", Truncated(Png(40, 30), 60), false, "could not be decoded"},
      {"image data that inflates far past its header's size", PngOfSizeClaiming(1024, 1024, 8, 8), false,
       "does not inflate to the size its header gives"},
      {"a chunk longer than the file", PngWithALyingChunk(), false, "a chunk is longer than the file"},
      // More than 256 Huffman codes in one table: the decoder of the day writes past its list.
      {"a JPEG Huffman table over 256 codes",
       {0xff, 0xd8, 0xff, 0xff, 0xc4, 0x00, 0x07, 0x00, 0x00, 0x00, 0x7f, 0xff, 0x00, 0x4e, 0x01},
       false,
       "a Huffman table of the JPEG holds more than 256 codes"},
      {"a GIF, which the game does not read",
       {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0},
       false,
       "not a PNG or JPEG"},
      {"nothing", {}, false, "is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log::Clear();
    std::shared_ptr<Picture> picture = Picture::Decode(c.bytes, "https://ads.example/p.png");
    EXPECT_EQ(picture != nullptr, c.decoded);
    if (picture) {
      EXPECT_EQ(picture->rgba.size(), static_cast<size_t>(picture->width) * picture->height * 4);
      EXPECT_TRUE(Log::Lines().empty());
    } else {
      EXPECT_TRUE(Log::Contains("picture https://ads.example/p.png ")) << "no log line";
      EXPECT_TRUE(Log::Contains(c.logSays)) << (Log::Lines().empty() ? "" : Log::Lines().back().text);
    }
  }
}

// A 64 KB file that decodes to gigabytes is refused with the default limits, from its header.
TEST_F(PictureTest, TheDefaultLimitsRefuseAPictureOfGigabytes) {
  EXPECT_EQ(Picture::Decode(PngClaiming(23170, 23170), "big.png"), nullptr);
  EXPECT_TRUE(Log::Contains("over the limit of 4096x4096 and 67108864 bytes")) << Log::Lines().back().text;
  EXPECT_NE(Picture::Decode(Png(256, 256), "fine.png"), nullptr);
}

TEST_F(PictureTest, DecodesOnTheWorkerAndHandsOverAtTheNextInputStep) {
  auto good = Pictures::DecodeLater(Png(16, 8), "good.png");
  auto bad = Pictures::DecodeLater(PngClaiming(8000, 8000), "bad.png");
  ASSERT_TRUE(Pictures::WaitForDecodes(10s));
  // Finished on the worker, but the game sees nothing until the frame takes it.
  EXPECT_FALSE(good->isDone);
  EXPECT_FALSE(bad->isDone);
  EXPECT_FALSE(Log::Contains("bad.png"));
  engine().Step();
  ASSERT_TRUE(good->isDone);
  ASSERT_NE(good->picture, nullptr);
  EXPECT_EQ(good->picture->width, 16);
  EXPECT_EQ(good->picture->height, 8);
  EXPECT_EQ(good->picture->source, "good.png");
  ASSERT_TRUE(bad->isDone);
  EXPECT_EQ(bad->picture, nullptr);
  EXPECT_TRUE(Log::Contains("picture bad.png is refused: 8000x8000"));
}

TEST_F(PictureTest, ARoutineWaitsForItsPicture) {
  struct Waiter : Component {
    std::shared_ptr<Picture> got;
    bool resumed = false;
    Routine Fetch(std::vector<uint8_t> bytes) {
      auto decode = Pictures::DecodeLater(std::move(bytes), "menu.png");
      co_await Pictures::Decoded(decode);
      got = decode->picture;
      resumed = true;
    }
  };
  Waiter& waiter = engine().CreateObject("Waiter").AddComponent<Waiter>();
  waiter.StartCoroutine(waiter.Fetch(Png(4, 4)));
  EXPECT_FALSE(waiter.resumed);
  for (int frame = 0; frame < 3 && !waiter.resumed; ++frame) {
    ASSERT_TRUE(Pictures::WaitForDecodes(10s));
    engine().Step();
  }
  ASSERT_TRUE(waiter.resumed);
  ASSERT_NE(waiter.got, nullptr);
  EXPECT_EQ(waiter.got->width, 4);
}

TEST(PictureLimitsTuningTest, ServicesTuningSetsTheLimits) {
  ServicesTuning tuning = ServicesTuning::Parse(
      "PictureMaxWidth = 2048\nPictureMaxHeight = 1024\nPictureMaxDecodedMiB = 8\n", "services.txt");
  EXPECT_EQ(tuning.Pictures.maxWidth, 2048);
  EXPECT_EQ(tuning.Pictures.maxHeight, 1024);
  EXPECT_EQ(tuning.Pictures.maxDecodedBytes, int64_t{8} << 20);
  Log::Clear();
  ServicesTuning bad = ServicesTuning::Parse("PictureMaxWidth = 0\nPictureMaxDecodedMiB = lots\n", "services.txt");
  EXPECT_EQ(bad.Pictures.maxWidth, PictureLimits{}.maxWidth);
  EXPECT_EQ(bad.Pictures.maxDecodedBytes, PictureLimits{}.maxDecodedBytes);
  EXPECT_TRUE(Log::Contains("PictureMaxWidth is not a positive whole number"));
  // The shipped tuning holds the limits the game is meant to have.
  ServicesTuning shipped = ServicesTuning::Load();
  EXPECT_EQ(shipped.Pictures.maxWidth, 4096);
  EXPECT_EQ(shipped.Pictures.maxHeight, 4096);
  EXPECT_EQ(shipped.Pictures.maxDecodedBytes, int64_t{64} << 20);
}

}  // namespace
}  // namespace tf
