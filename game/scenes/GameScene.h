#pragma once
// The "Game" scene, one for all five training modes: an arena with cover, spawn
// points facing the player, waypoints, the player with its view, look, weapon and
// input bindings, the two weapon models, and the spawn manager with its start button.
//
// Objects by name (GameObject::Find works on them while the scene is loaded):
//   "Player"        the body: CharacterController; turned by the look's yaw
//   "PlayerCamera"  child of the body at eye height, tag "MainCamera": Camera,
//                   CharacterLook, CharacterFire, AudioSource, PlayerInput
//   "Weapons"       child of the camera, parent of "Pistol" and "Rifle"; each weapon
//                   has a "MuzzleFlash" child (ParticleSystem, tag "Fire")
//   "SpawnManager"  the SpawnManager
//   "StartButton"   the start button object (SpawnManager::StartButton)
//   "SpawnPoints", "Waypoints", "Arena"   parents of the points and of the geometry
// Sizes are metres; the arena floor is at y = 0, the player looks along +z.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/math/Math.h"

namespace engine {
class Camera;
class PlayerInput;
}  // namespace engine

namespace aimwell {

class CharacterFire;
class CharacterLook;
class CharacterMovement;
class SpawnManager;
struct GameHudRefs;

/// What the scene's other builders (the HUD), the runs and tests need of the Game
/// scene; built once by the scene builder (see GameSceneWiring).
struct GameSceneRefs {
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> view;
  engine::Ref<engine::Camera> camera;
  engine::Ref<CharacterLook> look;
  engine::Ref<CharacterFire> fire;
  engine::Ref<engine::PlayerInput> input;
  engine::Ref<engine::GameObject> weaponsParent;
  engine::Ref<engine::GameObject> pistol;
  engine::Ref<engine::GameObject> rifle;
  engine::Ref<SpawnManager> spawnManager;
  engine::Ref<engine::GameObject> startButton;
};

namespace gamescene {

inline constexpr float EYE_HEIGHT = 1.6f;                       // metres above the floor
inline constexpr engine::Vec3 PLAYER_START{0.0f, 0.0f, -8.0f};  // feet

/// Floor, walls, cover blocks and the directional light.
void BuildArena();
/// Spawn points (facing `lookAt`, horizontally) under "SpawnPoints".
std::vector<engine::Ref<engine::GameObject>> BuildSpawnPoints(engine::Vec3 lookAt);
/// Waypoints tagged "Finish" under "Waypoints".
void BuildWaypoints();
/// The bot template: a humanoid of primitives about 1.8 m tall whose hit parts are
/// colliders on the "Enemy" layer with BotHealth; its root carries a BotMovement.
engine::GameObject* BuildBot();
/// Player body, view, look, weapon, input bindings and weapon models.
GameSceneRefs BuildPlayer();
/// Spawn points, the start button object and the spawn manager wired to the player's
/// weapons; fills in `refs.spawnManager` and `refs.startButton`.
void BuildSpawnManager(GameSceneRefs& refs);
/// The player's CharacterMovement below the body, bound to the move action, with the
/// HUD's joystick and keep-moving warning.
engine::Ref<CharacterMovement> BuildMovement(const GameSceneRefs& scene, const GameHudRefs& hud);

}  // namespace gamescene

/// The refs of the Game scene that is loaded now, as its builder made them; empty
/// when no Game scene is loaded.
GameSceneRefs FindGameSceneRefs();

}  // namespace aimwell
