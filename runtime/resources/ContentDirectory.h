#pragma once
// Where the game's content (tables, tuning, audio) is found at run time. Nothing about the source
// tree is compiled into a binary, so an installed copy runs with the sources gone: the folder given
// with --content-dir, else share/treadfire in the nearest folder above the executable
// (<prefix>/bin/treadfire -> <prefix>/share/treadfire; the build tree links its own
// share/treadfire to the sources' content/data, so a build-tree run reads the sources' content).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tf {

struct ContentSearch {
  std::optional<std::filesystem::path> found;
  std::vector<std::filesystem::path> tried;  // every folder looked at, in order, for the error
  std::string error;                         // set when nothing was found

  bool ok() const { return found.has_value(); }
};

// The content folder for an executable at `executable`, or the one given (which then must exist).
ContentSearch FindContentDirectory(const std::optional<std::string>& given, const std::filesystem::path& executable);

// The running program's own file (from /proc/self/exe); empty when the system does not say.
std::filesystem::path RunningExecutable();

// The content folder found for the running program; empty when there is none. Resources read from
// it until told otherwise.
std::filesystem::path DefaultContentDirectory();

}  // namespace tf
