#pragma once
// Registers every scene of the game with the engine, by name and build index.

namespace tf {
class Engine;

void RegisterGameScenes(Engine& engine);

// The scene the game opens with (build index 0).
inline constexpr const char* kStartupSceneName = "Startup";
}  // namespace tf
