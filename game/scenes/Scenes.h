#pragma once
// The game's scenes, registered with the engine by name.

namespace aimwell {

inline constexpr const char* kInitScene = "Init";
inline constexpr const char* kGameScene = "Game";

/// Registers every scene builder of the game with the running engine, and the
/// game's tags and layers.
void RegisterScenes();

}  // namespace aimwell
