#pragma once
// The game's scenes, registered with the engine by name, and the tags and layers the
// scenes use.

namespace aimwell {

inline constexpr const char* kInitScene = "Init";
inline constexpr const char* kGameScene = "Game";
inline constexpr const char* kMenuScene = "MainMenu";

/// Layer of the bots' colliders.
inline constexpr int kEnemyLayer = 6;
inline constexpr const char* kEnemyLayerName = "Enemy";
/// Tag of the weapons' muzzle-flash effects.
inline constexpr const char* kFireTag = "Fire";
/// Tag of the bots' waypoints (built in).
inline constexpr const char* kFinishTag = "Finish";

/// Defines the game's tags and layers (idempotent).
void DefineTagsAndLayers();
/// Registers every scene builder of the game with the running engine, after
/// defining the tags and layers.
void RegisterScenes();

// Scene builders, one file each.
void BuildInitScene();
void BuildGameScene();

}  // namespace aimwell
