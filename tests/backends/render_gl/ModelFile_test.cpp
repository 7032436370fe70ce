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
