#pragma once
// Registers every scene of the game with the engine, by name and build index.

namespace tf {
class Engine;

void RegisterGameScenes(Engine& engine);

// The scene the game opens with (build index 0); it holds the services that live for the run.
inline constexpr const char* kStartupSceneName = "Startup";
inline constexpr const char* kMenuSceneName = "Menu";        // build index 1
inline constexpr const char* kLoadingSceneName = "Loading";  // build index 2
inline constexpr const char* kInGameSceneName = "InGame";    // build index 3
}  // namespace tf
