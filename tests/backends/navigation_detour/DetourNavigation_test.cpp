// Navigation on real Recast/Detour over the test arena: paths round blocks, agents that arrive, and
// bakes that follow the level's static geometry.
#include "backends/navigation_detour/DetourNavigation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <tuple>

#include "platform/navigation.h"
#include "support/ArenaFixture.h"
#include "support/TestArena.h"

namespace tf::testing {
namespace {

// Works on the arena that ArenaFixture builds. Tests that need other geometry add boxes to it or
// remove its root, and rely on the next query noticing.
class NavigationTest : public ArenaFixture {
 protected:
  // Whether a straight segment passes through the centre block's footprint.
  static bool CrossesCentreBlock(Vector3 a, Vector3 b) {
    // The block's size is its full extent, so half of it on each side of the centre gives the
    // footprint. Height is left out of the test, since paths lie on the ground.
    Vector3 half = TestArena::kCentreBlockSize * 0.5f;
    // Samples 101 evenly spaced points, both ends included. The comparisons are strict, so a point
    // exactly on the footprint's edge does not count as crossing.
    for (int i = 0; i <= 100; ++i) {
      Vector3 p = Vector3::Lerp(a, b, static_cast<float>(i) / 100);
      if (std::fabs(p.x - TestArena::kCentreBlock.x) < half.x && std::fabs(p.z - TestArena::kCentreBlock.z) < half.z) {
        return true;
      }
    }
    return false;
  }
};

TEST_F(NavigationTest, APathGoesRoundTheBlockBetweenItsEnds) {
  const Vector3 from{0, 0, -20}, to{0, 0, 20};
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath(from, to, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
  // Two corners would be just the two ends; a third means at least one turn.
  ASSERT_GE(path.corners.size(), 3u) << "a straight line would cross the block";
  float length = 0;
  for (size_t i = 1; i < path.corners.size(); ++i) {
    EXPECT_FALSE(CrossesCentreBlock(path.corners[i - 1], path.corners[i])) << "segment " << i;
    length += Vector3::Distance(path.corners[i - 1], path.corners[i]);
  }
  // The straight distance is 40, from z -20 to z 20, so anything above 40.5 proves a real detour.
  EXPECT_GT(length, 40.5f);
  EXPECT_LT(length, 60) << "round the near end of the block, not round the arena";
  EXPECT_NEAR(path.corners.back().x, to.x, 0.3f);
  EXPECT_NEAR(path.corners.back().z, to.z, 0.3f);
}

TEST_F(NavigationTest, PointsInsideABlockOrOutsideTheArenaAreOffTheMesh) {
  struct Case {
    const char* what;
    Vector3 point;
    bool onMesh;
  };
  const Case cases[] = {
      {"open ground", {10, 0, -30}, true},
      {"inside the centre block", {0, 0, 0}, false},
      {"hugging a wall, inside the tank radius", {59.2f, 0, 0}, false},
      {"beyond the walls", {100, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavMeshHit hit;
    // The last argument is the search distance. A point counts as off the mesh when no mesh lies
    // within 0.3 of it, so the points expected to miss must be further than that from walkable
    // ground.
    bool found = NavMesh::SamplePosition(c.point, hit, 0.3f);
    EXPECT_EQ(found, c.onMesh);
    if (found) {
      EXPECT_LT(std::fabs(hit.position.y), 0.5f) << "the mesh lies on the ground";
    }
  }
}

TEST_F(NavigationTest, AnAgentWalksToItsDestinationAndStopsShortByItsStoppingDistance) {
  Object& walker = engine().CreateObject("Walker");
  walker.transform().SetPosition({0, 0, -20});
  auto& agent = walker.AddComponent<NavMeshAgent>();
  agent.speed = 8;
  ASSERT_TRUE(agent.isOnNavMesh());
  ASSERT_TRUE(agent.SetDestination({0, 0, 20}));
  // At speed 8, fifteen seconds cover up to 120 units, twice the 60 that the first test allows for
  // this same route, so the agent has time to arrive and come to rest.
  Advance(15);
  Vector3 at = walker.transform().position();
  EXPECT_NEAR(at.x, 0, 0.3f);
  EXPECT_NEAR(at.z, 20, 0.3f);
  EXPECT_EQ(agent.desiredVelocity(), Vector3::zero());

  agent.stoppingDistance = 5;
  // The agent now stands near (0, 0, 20), so this leg runs 40 units along -X. Stopping 5 short of
  // x -40 leaves it at x -35.
  ASSERT_TRUE(agent.SetDestination({-40, 0, 20}));
  Advance(15);
  EXPECT_NEAR(agent.remainingDistance(), 5, 0.3f);
  EXPECT_NEAR(walker.transform().position().x, -35, 0.3f);
}

TEST_F(NavigationTest, AnAgentThatDoesNotMoveItselfSteersTowardsTheNextCorner) {
  Object& tank = engine().CreateObject("Tank");
  tank.transform().SetPosition({0, 0.8f, -20});
  auto& agent = tank.AddComponent<NavMeshAgent>();
  // With this off the agent still plans and reports desiredVelocity, but leaves the transform
  // alone, so a physics body can do the moving.
  agent.updatePosition = false;
  agent.speed = 10;
  ASSERT_TRUE(agent.SetDestination({0, 0, 20}));
  Advance(1);
  EXPECT_FLOAT_EQ(tank.transform().position().z, -20) << "the agent leaves moving to the body";
  Vector3 desired = agent.desiredVelocity();
  EXPECT_NEAR(desired.magnitude(), 10, 1e-3f);
  EXPECT_GT(desired.z, 0);
  EXPECT_GT(std::fabs(desired.x), 1) << "it heads for a corner of the block, not straight at it";
}

TEST_F(NavigationTest, ANewWallMakesTheNextQueryBakeAgain) {
  NavMeshPath before;
  ASSERT_TRUE(NavMesh::CalculatePath({-50, 0, 40}, {50, 0, 40}, before));
  EXPECT_EQ(before.corners.size(), 2u) << "open ground along the north side";

  // Close the north side off from wall to wall, with a gap at the east end.
  BuildArenaBox(engine(), "Barrier", nullptr, {-5, 2, 40}, {110, 4, 2}, "Untagged", Layers::kDefault);
  NavMeshPath after;
  // The barrier is 110 wide and centred on x -5, so it spans x -60 to 50. Both ends of this path
  // are at x -50, 10 apart across it; the way round goes at least 100 east and 100 back, hence
  // more than 200.
  ASSERT_TRUE(NavMesh::CalculatePath({-50, 0, 35}, {-50, 0, 45}, after));
  EXPECT_EQ(after.status, NavMeshPathStatus::Complete);
  float length = 0;
  for (size_t i = 1; i < after.corners.size(); ++i) length += Vector3::Distance(after.corners[i - 1], after.corners[i]);
  EXPECT_GT(length, 200) << "round the far end of the barrier";
}

TEST_F(NavigationTest, AnUnreachableDestinationGivesAPartialPathToTheNearestReachablePoint) {
  // A closed pen: four walls round (20, 0, -40).
  for (auto [x, z, sx, sz] : {std::tuple{20.0f, -34.0f, 13.0f, 1.0f}, std::tuple{20.0f, -46.0f, 13.0f, 1.0f},
                              std::tuple{14.0f, -40.0f, 1.0f, 13.0f}, std::tuple{26.0f, -40.0f, 1.0f, 13.0f}}) {
    // Each wall is 13 long and stands 6 from the pen's centre, so neighbouring walls overlap at
    // the corners and leave no gap to slip through.
    BuildArenaBox(engine(), "Pen", nullptr, {x, 2, z}, {sx, 4, sz}, "Untagged", Layers::kDefault);
  }
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({-20, 0, -40}, {20, 0, -40}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
  // The walls' outer faces are 6.5 from the pen's centre, so a path that ends outside the pen
  // stays more than 4 away from the destination.
  EXPECT_GT(Vector3::Distance(path.corners.back(), {20, 0, -40}), 4);
}

TEST_F(NavigationTest, WithoutANavigationServiceAgentsHaveNoPath) {
  engine().RemoveService(typeid(NavigationService));
  Object& walker = engine().CreateObject("Walker");
  auto& agent = walker.AddComponent<NavMeshAgent>();
  EXPECT_FALSE(agent.SetDestination({0, 0, 20}));
  EXPECT_FALSE(agent.isOnNavMesh());
  Advance(1);
  EXPECT_EQ(walker.transform().position(), Vector3::zero());
}

TEST_F(NavigationTest, AnArenaWithNothingWalkableLogsAndLeavesAgentsStill) {
  Destroy(*arena_.root);
  Advance(0.1f);
  EXPECT_FALSE(NavMesh::Bake());
  NavMeshPath path;
  EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 1}, path));
}

// ----- the mesh kept on disk --------------------------------------------------------------------

class NavigationCacheTest : public ArenaFixture {
 protected:
  void SetUp() override {
    ArenaFixture::SetUp();
    // The process id and test name give each test a folder of its own. Clearing it first matters
    // because a leftover entry from an earlier run would be read where the test expects a bake.
    dir_ = std::filesystem::temp_directory_path() / ("tf-navcache-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    UseCache();
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    ArenaFixture::TearDown();
  }
  // A fresh service on the same folder, as the next play of the level would have.
  void UseCache() { engine().SetService<NavigationService>(MakeDetourNavigation(dir_)); }
  std::vector<std::filesystem::path> Entries() const {
    std::vector<std::filesystem::path> found;
    // A directory_iterator on a missing folder throws, so a folder that was never made is reported
    // as no entries. The order of entries is unspecified; callers take the front one only after
    // checking that there is exactly one.
    if (!std::filesystem::exists(dir_)) return found;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) found.push_back(entry.path());
    return found;
  }
  static std::vector<Vector3> Corners() {
    NavMeshPath path;
    // The query is what makes the service bake or read its entry. EXPECT is used because ASSERT
    // returns without a value and would not compile in a function that returns one.
    EXPECT_TRUE(NavMesh::CalculatePath({0, 0, -20}, {0, 0, 20}, path));
    return path.corners;
  }
  std::filesystem::path dir_;
};

TEST_F(NavigationCacheTest, ALevelIsBakedOnceAndReadBackOnTheNextPlay) {
  std::vector<Vector3> baked = Corners();
  ASSERT_EQ(Entries().size(), 1u);
  auto written = std::filesystem::last_write_time(Entries().front());
  UseCache();
  EXPECT_EQ(Corners(), baked) << "the kept mesh answers as the bake did";
  ASSERT_EQ(Entries().size(), 1u);
  EXPECT_EQ(std::filesystem::last_write_time(Entries().front()), written) << "read, not baked and written again";
  EXPECT_FALSE(Log::Contains("navigation: the cached mesh"));
}

// Damage of every kind is logged, ignored and baked over; the next play reads the fresh entry.
TEST_F(NavigationCacheTest, ADamagedEntryIsLoggedAndBakedAgain) {
  // Each label is also the reason expected in the log, as in "is damaged (cut short)". The second
  // damage alters one byte in the middle and keeps the length, so a size check alone could not
  // notice it.
  const std::pair<const char*, std::function<void(std::string&)>> damages[] = {
      {"cut short", [](std::string& bytes) { bytes.resize(bytes.size() / 2); }},
      {"checksum", [](std::string& bytes) { bytes[bytes.size() / 2] ^= 0x5a; }},
      {"not an entry", [](std::string& bytes) { bytes = "garbage"; }},
  };
  std::vector<Vector3> baked = Corners();
  ASSERT_EQ(Entries().size(), 1u);
  const std::filesystem::path entry = Entries().front();
  for (const auto& [why, damage] : damages) {
    SCOPED_TRACE(why);
    std::string bytes;
    {
      std::ifstream in(entry, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    damage(bytes);
    // The unnamed stream closes at the end of the statement, so the damaged bytes are in the file
    // before the new service looks for them.
    std::ofstream(entry, std::ios::binary | std::ios::trunc) << bytes;
    Log::Clear();
    UseCache();
    EXPECT_EQ(Corners(), baked);
    EXPECT_TRUE(Log::Contains("is damaged (" + std::string(why) + ")"));
    // Clearing the log again means that a damage message found below can only come from the second
    // play. It also leaves a sound entry for the next kind of damage to start from.
    Log::Clear();
    UseCache();
    EXPECT_EQ(Corners(), baked);
    EXPECT_FALSE(Log::Contains("damaged")) << "the entry was written afresh";
  }
}

TEST_F(NavigationCacheTest, ADifferentLevelGetsAnEntryOfItsOwn) {
  Corners();
  BuildArenaBox(engine(), "Barrier", nullptr, {-5, 2, 40}, {110, 4, 2}, "Untagged", Layers::kDefault);
  Corners();
  EXPECT_EQ(Entries().size(), 2u);
}

}  // namespace
}  // namespace tf::testing
