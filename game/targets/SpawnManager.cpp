/*
 * Keeps the arena stocked with bots by reacting to events. Start subscribes to the session's start
 * and end and to bot deaths, and sets the weapon for the mode; from then on StartSpawning,
 * ClearAllBots and HandleBotDeath run from those events. Both the first bots and the replacements
 * go through SpawnBot, which enforces the limits and takes a place from GetFreeSpawnPoint.
 * _activeBots holds the living bots, and the time and place of the last death steer where the next
 * one appears.
 */
#include "game/targets/SpawnManager.h"

#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/Tags.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/player/CharacterFire.h"
#include "game/scenes/Scenes.h"
#include "game/session/Gamedatamanager.h"
#include "game/session/GameplayRandom.h"
#include "game/session/ModeRules.h"
#include "game/targets/BotHealth.h"
#include "game/targets/BotMovement.h"

namespace aimwell {
namespace {
// The session stream this file draws from.
engine::RandomStream& Draws() { return GameplayRandom::Stream(GameplayStream::Spawns); }
}  // namespace

namespace {

unsigned EnemyMask() {
  const int layer = engine::Layers::NameToLayer(ENEMY_LAYER_NAME);
  // Layer 3 gives the mask 8. A negative index, for a missing layer, gives 0, since shifting by it
  // would be undefined.
  return layer < 0 ? 0u : (1u << static_cast<unsigned>(layer));
}

}  // namespace

void SpawnManager::Start() {
  Gamedatamanager* gm = Gamedatamanager::Instance.get();
  if (gm) {
    _gameStarted = gm->OnGameStarted.Subscribe([this] { StartSpawning(); });
    _gameEnded = gm->OnGameEnded.Subscribe([this] { ClearAllBots(); });
  } else {
    engine::Log::Error("SpawnManager: no Gamedatamanager; sessions cannot start from this scene");
  }
  _botDeath = BotHealth::OnBotDeath.Subscribe([this](BotHealth* dead) { HandleBotDeath(dead); });

  const ModeRules& rules = CurrentModeRules();
  const bool rifle = rules.weapon == ModeWeapon::Rifle;
  if (Pistol) Pistol->SetActive(!rifle);
  if (Rifle) Rifle->SetActive(rifle);
  if (characterFire) characterFire->fireRate = rules.fireRate;
}

void SpawnManager::StartSession() {
  if (StartButton) StartButton->SetActive(false);
  if (Gamedatamanager* gm = Gamedatamanager::Instance.get()) {
    gm->StartSession();
  } else {
    engine::Log::Error("SpawnManager: no Gamedatamanager to start a session with");
  }
}

void SpawnManager::ChangeSceneTo(const std::string& sceneName) { engine::SceneManager::LoadScene(sceneName); }

void SpawnManager::StartSpawning() {
  ClearAllBots();
  const ModeRules& rules = CurrentModeRules();
  // The FlickingLimit case also starts with one bot; flickingBotCount only caps the total in
  // SpawnBot.
  const int count = rules.bots == ModeBots::SwitchingCount ? switchingBotCount : 1;
  for (int i = 0; i < count; ++i) SpawnBot(rules.botsMove);
}

void SpawnManager::ClearAllBots() {
  // Several parts share one root, so the set makes Destroy run once per bot. Searching by part
  // also finds bots still in their death delay, which have already left _activeBots.
  std::unordered_set<engine::GameObject*> roots;
  for (BotHealth* part : engine::FindObjectsOfType<BotHealth>()) {
    engine::GameObject* root = part->transform().root()->gameObject();
    if (roots.insert(root).second) engine::Destroy(root);
  }
  _activeBots.clear();
}

void SpawnManager::CleanActiveBots() {
  std::erase_if(_activeBots, [](const engine::Ref<engine::GameObject>& bot) { return !bot; });
}

bool SpawnManager::IsPointFree(const engine::GameObject& point) const {
  return !engine::Physics::CheckSphere(point.transform().position(), SPAWN_CLEARANCE_RADIUS, EnemyMask());
}

engine::GameObject* SpawnManager::GetFreeSpawnPoint() {
  const int count = static_cast<int>(spawnPoints.size());
  if (count == 0) return nullptr;

  const bool noDeathYet = _lastDeadTime <= 0.0f;
  // With the default 0.5 s, the place of a death at 10.0 is avoided until 10.5, so a replacement
  // placed one frame later keeps its distance.
  const bool avoidanceOver = engine::Time::time() - _lastDeadTime >= respawnAvoidSeconds;
  // Picks can repeat a point, so 20 misses do not prove that none is left; the list walk below
  // settles it, without the distance rule.
  for (int attempt = 0; attempt < SPAWN_PICK_ATTEMPTS; ++attempt) {
    engine::GameObject* point = spawnPoints[static_cast<std::size_t>(Draws().Range(0, count))].get();
    if (!point || !IsPointFree(*point)) continue;
    if (noDeathYet || avoidanceOver ||
        engine::Vector3::Distance(point->transform().position(), _lastDeadPosition) >= minDistanceFromDead)
      return point;
  }
  for (auto& ref : spawnPoints)
    if (ref && IsPointFree(*ref)) return ref.get();
  // Everything is occupied: stack on the first point rather than place nothing.
  return spawnPoints.front().get();
}

void SpawnManager::SpawnBot(bool enableMovement) {
  // Picked before the limit checks, so a call that places nothing can still draw from the Spawns
  // stream.
  engine::GameObject* point = GetFreeSpawnPoint();
  CleanActiveBots();

  const ModeRules& rules = CurrentModeRules();
  const int limit = rules.bots == ModeBots::SwitchingCount  ? switchingBotCount
                    : rules.bots == ModeBots::FlickingLimit ? flickingBotCount
                                                            : 1;
  if (static_cast<int>(_activeBots.size()) >= limit) return;

  const bool moves = enableMovement || rules.botsAlwaysMove;
  if (moves) {
    for (auto& bot : _activeBots) {
      BotMovement* movement = bot ? bot->GetComponent<BotMovement>() : nullptr;
      // A second mover is not replaced by a still bot: the call places nothing.
      if (movement && movement->enabled()) return;
    }
  }
  if (!point) return;
  if (!botTemplate) {
    engine::Log::Error("SpawnManager: no bot template");
    return;
  }

  const engine::Quat facing = engine::Rotation::LookRotation(point->transform().forward(), engine::Vector3::Up);
  engine::GameObject* bot = engine::Instantiate(botTemplate, point->transform().position(), facing);
  if (!bot) return;
  if (auto* movement = bot->GetComponent<BotMovement>()) movement->SetEnabled(moves);
  _activeBots.emplace_back(bot);
  OnBotSpawned.Raise(bot);
}

void SpawnManager::HandleBotDeath(BotHealth* deadBot) {
  // A null deadBot records nothing but still brings a replacement.
  if (deadBot) {
    _lastDeadPosition = deadBot->transform().position();
    _lastDeadTime = engine::Time::time();
    engine::GameObject* root = deadBot->transform().root()->gameObject();
    // The dead root stays in the scene for its death delay, so it leaves the list now; otherwise
    // it would still count toward the limit when the replacement comes.
    std::erase_if(_activeBots, [root](const engine::Ref<engine::GameObject>& bot) { return bot == root; });
  }
  if (Gamedatamanager::IsSessionPlaying()) StartCoroutine(RespawnNextFrame());
}

engine::Coroutine SpawnManager::RespawnNextFrame() {
  co_await engine::NextFrame{};
  // A kill in the session's last frame must not bring a bot back into the arena that
  // the session's end has just cleared.
  if (!Gamedatamanager::IsSessionPlaying()) co_return;
  CleanActiveBots();
  SpawnBot(CurrentModeRules().botsMove);
}

}  // namespace aimwell
