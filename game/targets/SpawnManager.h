#pragma once
// SpawnManager: prepares the game scene for the chosen training mode (which weapon
// object is shown, how fast held fire repeats), starts the session from the start
// button, fills the arena with the mode's bots when the session starts, replaces each
// killed bot one frame after its death and removes every bot when the session ends.
// Between sessions the arena is empty. At most one moving bot exists at a time.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/math/Math.h"

namespace aimwell {

class BotHealth;
class CharacterFire;
class Gamedatamanager;

class SpawnManager : public engine::Component {
 public:
  /// Radius of the sphere that must be free of bot colliders around a spawn point.
  static constexpr float SPAWN_CLEARANCE_RADIUS = 1.0f;
  /// Random picks before falling back to the first free point in list order.
  static constexpr int SPAWN_PICK_ATTEMPTS = 20;

  /// Copied for each bot: its parts carry BotHealth, its root a BotMovement.
  engine::Template botTemplate;
  /// Hidden when the session starts.
  engine::Ref<engine::GameObject> StartButton;
  /// Positions and facing (forward) where bots appear.
  std::vector<engine::Ref<engine::GameObject>> spawnPoints;
  engine::Ref<engine::GameObject> Pistol;
  engine::Ref<engine::GameObject> Rifle;
  /// The player's weapon, whose fireRate follows the mode.
  engine::Ref<CharacterFire> characterFire;
  int switchingBotCount = 4;  // bots at once in Switching and Headshot
  int flickingBotCount = 1;   // upper limit of bots in Flicking
  /// Seconds of game time during which the place of the last death is avoided.
  float respawnAvoidSeconds = 0.5f;
  /// World units a new bot must keep from the last death while it is avoided.
  float minDistanceFromDead = 1.5f;
  /// Raised with the root of every bot placed, after it is placed.
  engine::Event<engine::GameObject*> OnBotSpawned;

  /// The start button's action: hides it and starts the session.
  void StartSession();
  /// Buttons of the game scene (back to the menu, say).
  void ChangeSceneTo(const std::string& sceneName);
  /// On OnGameStarted: clears the arena and places the mode's bots.
  void StartSpawning();
  /// On OnGameEnded (and first in StartSpawning): destroys every bot of the scene.
  void ClearAllBots();
  /// On OnBotDeath: records the place and time and schedules the replacement.
  void HandleBotDeath(BotHealth* deadBot);
  /// Places one bot when the mode's limits allow it.
  void SpawnBot(bool enableMovement);
  /// A spawn point clear of bots (and of the last death while it is avoided), the
  /// first point when all are occupied, nullptr with no points at all.
  engine::GameObject* GetFreeSpawnPoint();
  /// Forgets placed bots that no longer exist.
  void CleanActiveBots();

  const std::vector<engine::Ref<engine::GameObject>>& activeBots() const { return _activeBots; }
  engine::Vec3 lastDeadPosition() const { return _lastDeadPosition; }
  float lastDeadTime() const { return _lastDeadTime; }

  void Start() override;

 private:
  bool IsPointFree(const engine::GameObject& point) const;
  engine::Coroutine RespawnNextFrame();

  std::vector<engine::Ref<engine::GameObject>> _activeBots;
  engine::Vec3 _lastDeadPosition{engine::Mathf::Infinity};
  float _lastDeadTime = -10.0f;  // game seconds; 0 or below: no death yet
  // The handlers stay on the events while this component lives (the session manager
  // outlives the scene).
  engine::Subscription _gameStarted;
  engine::Subscription _gameEnded;
  engine::Subscription _botDeath;
};

}  // namespace aimwell
