/*
 * Locates the folder that holds the game's content and records the folders tried, so that a
 * failure can name them. FindContentDirectory either checks the folder it is given or climbs from
 * the executable's path; DefaultContentDirectory feeds it the path from RunningExecutable and
 * keeps the answer.
 */
#include "runtime/resources/ContentDirectory.h"

namespace tf {
namespace {
constexpr const char* kBesideBinary = "share/treadfire";

// With the error code overload, a path that is missing or cannot be examined counts as no
// directory instead of throwing.
bool IsDirectory(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

std::string TriedList(const std::vector<std::filesystem::path>& tried) {
  std::string list;
  for (const auto& folder : tried) list += (list.empty() ? "" : ", ") + folder.string();
  return list;
}
}  // namespace

ContentSearch FindContentDirectory(const std::optional<std::string>& given, const std::filesystem::path& executable) {
  ContentSearch search;
  if (given) {
    std::error_code ec;
    // An empty name stays an empty path, which is no directory, so it ends in the error below. A
    // given folder that fails is final: no climb follows.
    std::filesystem::path folder = given->empty() ? std::filesystem::path() : std::filesystem::absolute(*given, ec);
    search.tried.push_back(folder);
    if (!ec && IsDirectory(folder)) {
      search.found = folder;
    } else {
      search.error = "the content directory \"" + *given + "\" does not exist";
    }
    return search;
  }
  std::error_code ec;
  std::filesystem::path program = executable.empty() ? executable : std::filesystem::absolute(executable, ec);
  if (program.empty() || ec) {
    search.error = "the program cannot tell where it is installed; give the content with --content-dir";
    return search;
  }
  // Climbing from the executable's folder finds an install's share/ one level up and the build
  // tree's from any of its nested output folders.
  std::filesystem::path here = program.lexically_normal().parent_path();
  for (;;) {
    std::filesystem::path candidate = here / kBesideBinary;
    search.tried.push_back(candidate);
    if (IsDirectory(candidate)) {
      search.found = candidate;
      return search;
    }
    // The root is its own parent, so without this check the climb would never end. It comes after
    // the test of the candidate, so the root's own share folder is tried too.
    if (here == here.root_path() || here.empty()) break;
    here = here.parent_path();
  }
  search.error = "no content directory found (tried " + TriedList(search.tried) + "); give one with --content-dir";
  return search;
}

std::filesystem::path RunningExecutable() {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : self;
}

std::filesystem::path DefaultContentDirectory() {
  // Searched once, on the first call; a folder that appears or goes away later does not change the
  // answer.
  static const std::filesystem::path folder = [] {
    ContentSearch search = FindContentDirectory(std::nullopt, RunningExecutable());
    return search.found.value_or(std::filesystem::path());
  }();
  return folder;
}

}  // namespace tf
