// The committed model files, read as the game reads them, and what a broken one does.
#include "backends/render_gl/ModelFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/engine.h"

namespace tf::gl {
namespace {

struct ModelCase {
  const char* file;
  std::vector<const char*> nodes;
  Vector3 extent;            // the part's size; parts are made to the size of the primitive they stand in for
  const char* texturedNode;  // the node that carries a picture; the others have none
};

// Every file the scenes name, with the nodes they name.
const ModelCase kModels[] = {
    {"tanks/light.glb", {"Hull", "Turret", "TurretB", "Barrel", "Track"}, {1, 1, 1}, "Track"},
    {"tanks/medium.glb", {"Hull", "Turret", "TurretB", "Barrel", "Track"}, {1, 1, 1}, "Track"},
    {"tanks/heavy.glb", {"Hull", "Turret", "TurretB", "Barrel", "Track"}, {1, 1, 1}, "Track"},
    {"tanks/enemy.glb", {"Hull", "Turret", "Barrel", "Track"}, {1, 1, 1}, "Track"},
    {"props/rock.glb", {"Rock"}, {1, 1, 1}, nullptr},
    {"props/crate.glb", {"Crate"}, {1, 1, 1}, "Crate"},
    {"props/concrete.glb", {"Concrete"}, {1, 1, 1}, nullptr},
    {"props/building.glb", {"Building"}, {1, 1, 1}, nullptr},
    {"props/tree.glb", {"Tree"}, {1, 1, 1}, nullptr},
    {"props/broadleaf.glb", {"Tree"}, {1, 1, 1}, nullptr},
    {"props/fence.glb", {"Fence"}, {1, 1, 1}, nullptr},
    {"props/wall.glb", {"Wall"}, {1, 1, 1}, nullptr},
    {"props/rocket.glb", {"Rocket"}, {1, 1, 1}, nullptr},
    {"effects/shield.glb", {"Shield"}, {1, 1, 1}, "Shield"},
    {"ground/grass.glb", {"Ground"}, {10, 0, 10}, "Ground"},
    {"ground/sand.glb", {"Ground"}, {10, 0, 10}, "Ground"},
    {"ground/snow.glb", {"Ground"}, {10, 0, 10}, "Ground"},
    {"ground/asphalt.glb", {"Ground"}, {10, 0, 10}, "Ground"},
};

TEST(ModelFileTest, EveryModelTheScenesNameReadsWithItsNodesAtThePrimitivesSize) {
  for (const ModelCase& c : kModels) {
    SCOPED_TRACE(c.file);
    std::optional<ModelFile> file = ModelFile::Load(ModelPath(c.file));
    ASSERT_TRUE(file.has_value());
    for (const char* name : c.nodes) {
      SCOPED_TRACE(name);
      const ModelPart* part = file->Find(name);
      ASSERT_NE(part, nullptr);
      ASSERT_FALSE(part->indices.empty());
      EXPECT_EQ(part->indices.size() % 3, 0u);
      Vector3 lo{1e9f, 1e9f, 1e9f};
      Vector3 hi{-1e9f, -1e9f, -1e9f};
      for (const ModelVertex& v : part->vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
        EXPECT_NEAR(v.normal.magnitude(), 1, 0.01f);
      }
      for (uint32_t index : part->indices) ASSERT_LT(index, part->vertices.size());
      // Centred on the part's origin, so that the same position and scale fit the fallback box.
      EXPECT_NEAR(hi.x - lo.x, c.extent.x, 0.01f);
      EXPECT_NEAR(hi.y - lo.y, c.extent.y, 0.01f);
      EXPECT_NEAR(hi.z - lo.z, c.extent.z, 0.01f);
      EXPECT_NEAR(hi.x + lo.x, 0, 0.01f);
      EXPECT_NEAR(hi.z + lo.z, 0, 0.01f);
      EXPECT_EQ(part->picture != nullptr, c.texturedNode != nullptr && std::string(name) == c.texturedNode);
      if (part->picture) {
        EXPECT_EQ(part->picture->rgba.size(), static_cast<size_t>(part->picture->width * part->picture->height * 4));
      }
    }
    EXPECT_EQ(file->Find("NoSuchNode"), nullptr);
  }
}

// The game turns the road wheels by scrolling the track's picture, as it runs the tread: the wheel
// faces must map a band of the picture of their own, a whole turn of the wheel to one width of it.
TEST(ModelFileTest, RoadWheelsTurnAWholeTurnPerPictureWidthOnABandApartFromTheTread) {
  for (const char* name : {"tanks/light.glb", "tanks/medium.glb", "tanks/heavy.glb", "tanks/enemy.glb"}) {
    SCOPED_TRACE(name);
    std::optional<ModelFile> file = ModelFile::Load(ModelPath(name));
    ASSERT_TRUE(file.has_value());
    const ModelPart* track = file->Find("Track");
    ASSERT_NE(track, nullptr);
    float wheelLow = 1e9f, wheelHigh = -1e9f, treadLow = 1e9f, treadHigh = -1e9f, turnLow = 1e9f, turnHigh = -1e9f;
    for (const ModelVertex& v : track->vertices) {
      const bool wheelFace = std::fabs(v.position.x) > 0.49f && std::fabs(v.normal.x) > 0.99f;
      const bool treadFace = std::fabs(v.normal.x) < 0.1f && std::fabs(v.position.x) < 0.45f;
      if (wheelFace) {
        wheelLow = std::min(wheelLow, v.uv.y);
        wheelHigh = std::max(wheelHigh, v.uv.y);
        turnLow = std::min(turnLow, v.uv.x);
        turnHigh = std::max(turnHigh, v.uv.x);
      } else if (treadFace) {
        treadLow = std::min(treadLow, v.uv.y);
        treadHigh = std::max(treadHigh, v.uv.y);
      }
    }
    ASSERT_LT(wheelLow, wheelHigh) << "no wheel faces on the track";
    ASSERT_LT(treadLow, treadHigh) << "no tread on the track";
    EXPECT_TRUE(wheelHigh < treadLow || treadHigh < wheelLow)
        << "the wheels share the tread's band: wheels " << wheelLow << ".." << wheelHigh << ", tread " << treadLow
        << ".." << treadHigh;
    EXPECT_NEAR(turnHigh - turnLow, 1, 0.01f) << "a scroll of one picture width is not one turn of a wheel";
  }
}

TEST(ModelFileTest, TheConcreteBlockFacesUpOnlyAtItsTop) {
  // A ledge or a second face in the top's plane catches the sun as a bright seam along the edge.
  std::optional<ModelFile> file = ModelFile::Load(ModelPath("props/concrete.glb"));
  ASSERT_TRUE(file.has_value());
  const ModelPart* block = file->Find("Concrete");
  ASSERT_NE(block, nullptr);
  float top = -1e9f;
  for (const ModelVertex& v : block->vertices) top = std::max(top, v.position.y);
  int upward = 0;
  for (const ModelVertex& v : block->vertices) {
    if (v.normal.y < 0.99f) continue;
    EXPECT_NEAR(v.position.y, top, 1e-3f) << "an upward face below the top, at " << v.position.y;
    ++upward;
  }
  EXPECT_GT(upward, 0) << "the block has no top";
}

TEST(ModelFileTest, MissingOrBrokenFilesAreLoggedAndGiveNothing) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "treadfire-model-test";
  std::filesystem::create_directories(dir);
  std::ifstream real(ModelPath("tanks/light.glb"), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(real)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 100u);
  struct Case {
    const char* what;
    std::string content;  // empty: no file at all
  };
  const Case cases[] = {
      {"missing", ""},
      {"not a model", "this is a text file, not a binary glTF"},
      {"cut short", bytes.substr(0, bytes.size() / 2)},
      {"header only", bytes.substr(0, 12)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::path path = dir / (std::string(c.what) + ".glb");
    std::filesystem::remove(path);
    if (!c.content.empty()) std::ofstream(path, std::ios::binary) << c.content;
    Log::Clear();
    EXPECT_FALSE(ModelFile::Load(path.string()).has_value());
    EXPECT_TRUE(Log::Contains(path.string())) << "no log line names the file";
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tf::gl
