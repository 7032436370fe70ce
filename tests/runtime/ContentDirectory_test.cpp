// Finding the content folder from the executable's own place, as installed or in a build tree.
#include "runtime/resources/ContentDirectory.h"

#include <gtest/gtest.h>

#include "backends/prefs_sqlite/TempDir.h"

namespace tf {
namespace {

// One folder layout and the search result it must give. Paths are relative so that each case can
// be rebuilt below a temporary root.
struct ContentCase {
  const char* what;
  std::vector<const char*> folders;  // made below a fresh root
  const char* executable;            // below the root
  std::optional<std::string> given;  // --content-dir, below the root
  const char* expected;              // below the root; null when nothing is found
};

class ContentDirectoryTest : public ::testing::TestWithParam<ContentCase> {
 protected:
  // The test framework builds a new fixture for each case, so folders made for one layout cannot
  // be found by the search of another.
  testing::TempDir root_;
};

TEST_P(ContentDirectoryTest, FindsTheNearestShareFolderOrTheGivenOne) {
  const ContentCase& c = GetParam();
  // Missing parents are created too, so "p/share/treadfire" alone also makes p and p/share. The
  // executable itself is not created; the search has only its path to go by.
  for (const char* folder : c.folders) std::filesystem::create_directories(root_.path() / folder);
  std::optional<std::string> given;
  // An absent option must stay nullopt, because a given folder, even a missing one, turns off the
  // search from the executable.
  if (c.given) given = (root_.path() / *c.given).string();
  ContentSearch search = FindContentDirectory(given, root_.path() / c.executable);
  if (c.expected == nullptr) {
    EXPECT_FALSE(search.ok()) << *search.found;
    EXPECT_FALSE(search.error.empty());
    return;
  }
  // Stops the test here on failure, since the next line dereferences found.
  ASSERT_TRUE(search.ok()) << search.error;
  // Path equality compares the spelling, not the folder on disk, so a result written with ".."
  // steps would fail even if it led to the same place.
  EXPECT_EQ(*search.found, root_.path() / c.expected);
  EXPECT_TRUE(search.error.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ContentDirectoryTest,
    ::testing::Values(
        ContentCase{"installed", {"p/bin", "p/share/treadfire"}, "p/bin/treadfire", {}, "p/share/treadfire"},
        ContentCase{"build tree, nested tool",
                    {"build/app/balance", "build/share/treadfire"},
                    "build/app/balance/treadfire-balance",
                    {},
                    "build/share/treadfire"},
        ContentCase{"the nearest share wins",
                    {"p/bin", "p/share/treadfire", "share/treadfire"},
                    "p/bin/treadfire",
                    {},
                    "p/share/treadfire"},
        ContentCase{"share without the game's folder is not content",
                    {"p/bin", "p/share/other"},
                    "p/bin/treadfire",
                    {},
                    nullptr},
        ContentCase{"given folder overrides the installed one",
                    {"p/bin", "p/share/treadfire", "mine"},
                    "p/bin/treadfire",
                    "mine",
                    "mine"},
        ContentCase{"a missing given folder is an error, not a fallback",
                    {"p/bin", "p/share/treadfire"},
                    "p/bin/treadfire",
                    "missing",
                    nullptr}),
    [](const ::testing::TestParamInfo<ContentCase>& info) {
      std::string name;
      // Test names may hold only letters, digits and underscores, so "build tree, nested tool"
      // becomes "build_tree__nested_tool". Two cases whose texts differ only in punctuation would
      // clash.
      for (const char* p = info.param.what; *p != '\0'; ++p) name += std::isalnum(*p) ? *p : '_';
      return name;
    });

TEST(ContentDirectoryErrorTest, NamesEveryFolderTriedAndTheOption) {
  testing::TempDir root;
  // Only p/bin exists, so the search fails and its error must list the places tried, beginning
  // with the executable's own folder and then the one above it.
  std::filesystem::create_directories(root.path() / "p/bin");
  ContentSearch search = FindContentDirectory(std::nullopt, root.path() / "p/bin/treadfire");
  ASSERT_FALSE(search.ok());
  EXPECT_NE(search.error.find((root.path() / "p/bin/share/treadfire").string()), std::string::npos) << search.error;
  EXPECT_NE(search.error.find((root.path() / "p/share/treadfire").string()), std::string::npos) << search.error;
  EXPECT_NE(search.error.find("--content-dir"), std::string::npos) << search.error;
}

TEST(ContentDirectoryErrorTest, AnUnknownProgramPlaceAsksForTheOption) {
  ContentSearch search = FindContentDirectory(std::nullopt, std::filesystem::path());
  EXPECT_FALSE(search.ok());
  EXPECT_NE(search.error.find("--content-dir"), std::string::npos) << search.error;
  // An optional holding std::string() is engaged, unlike nullopt, so it counts as a given folder
  // and gets the error for a folder that does not exist.
  ContentSearch empty = FindContentDirectory(std::string(), "/usr/bin/treadfire");
  EXPECT_FALSE(empty.ok());
  EXPECT_NE(empty.error.find("does not exist"), std::string::npos) << empty.error;
}

TEST(ContentDirectoryErrorTest, TheRunningTestFindsTheBuildTreesLinkToTheSources) {
  std::filesystem::path found = DefaultContentDirectory();
  ASSERT_FALSE(found.empty());
  // equivalent() follows links and compares the folders themselves, so the build tree's link
  // matches the source folder although the two paths differ.
  EXPECT_TRUE(std::filesystem::equivalent(found, std::filesystem::path(TF_SOURCE_DIR) / "content/data"));
}

}  // namespace
}  // namespace tf
