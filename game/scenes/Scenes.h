#pragma once
// The game's scenes, registered with the engine by name, and the tags and layers the
// scenes use.

#include <span>

namespace aimwell {

inline constexpr const char* INIT_SCENE = "Init";
inline constexpr const char* GAME_SCENE = "Game";
inline constexpr const char* MENU_SCENE = "MainMenu";
inline constexpr const char* EYE_TRAINING_SCENE = "EyeTraining";

/// Layer of the bots' colliders.
inline constexpr int ENEMY_LAYER = 6;
inline constexpr const char* ENEMY_LAYER_NAME = "Enemy";
/// Tag of the weapons' muzzle-flash effects.
inline constexpr const char* FIRE_TAG = "Fire";
/// Tag of the bots' waypoints (built in).
inline constexpr const char* FINISH_TAG = "Finish";

/// Defines the game's tags and layers (idempotent).
void DefineTagsAndLayers();
/// Registers every scene builder of the game with the running engine, after
/// defining the tags and layers.
void RegisterScenes();
/// The names RegisterScenes registers, in registration order.
std::span<const char* const> SceneNames();

// Scene builders, one file each.
void BuildInitScene();
void BuildGameScene();
void BuildMainMenuScene();
void BuildEyeTrainingScene();

}  // namespace aimwell
