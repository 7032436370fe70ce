#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tf {

// The player's data directory: the --data-dir value when given (and not empty), else
// $XDG_DATA_HOME/treadfire when that is set to an absolute path, else $HOME/.local/share/treadfire
// (the home directory from the password database when HOME is unset or empty).
// Nothing is created here.
std::filesystem::path ResolveDataDirectory(std::optional<std::string> cliDir);

}  // namespace tf
