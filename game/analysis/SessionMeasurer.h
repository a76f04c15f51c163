#pragma once
// SessionMeasurer: records the session's measures (CurrentSessionMeasures) as it is
// played. It sits on the view object after the look and the weapon, so each frame it
// sees the view the look has just set: whether the crosshair is on a bot (reaction,
// time on target). It learns of bots from the spawn manager, of shots from the
// weapon and of kills from the bots' death event. Nothing here allocates in a frame:
// the bots it follows live in a fixed table.

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace aimwell {

class BotHealth;
class CharacterFire;
class SpawnManager;

class SessionMeasurer : public engine::Component {
 public:
  static constexpr std::size_t MAX_LIVE_TARGETS = 32;

  /// The weapon whose shots are measured; found on the own object when not set.
  engine::Ref<CharacterFire> fire;
  /// Where bots come from; found in the scene when not set.
  engine::Ref<SpawnManager> spawnManager;

  void Start() override;
  void Update() override;

 private:
  struct LiveTarget {
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::GameObject> aimPoint;  // the part whose centre shots are measured against
    std::int32_t index = -1;
    bool dead = false;
  };

  void OnBotSpawned(engine::GameObject* root);
  void OnShot(BotHealth* part);
  void OnBotDeath(BotHealth* part);
  /// The entry of the bot whose root is `root`; nullptr when it is not followed.
  LiveTarget* Find(const engine::GameObject* root);
  /// Forgets the bots of an earlier session.
  void SyncSession();
  engine::Vec3 AimPoint(const LiveTarget& target) const;

  std::array<LiveTarget, MAX_LIVE_TARGETS> _live{};
  std::uint64_t _session = 0;  // the measures' session number the table belongs to
  engine::Subscription _spawned;
  engine::Subscription _shot;
  engine::Subscription _death;
};

}  // namespace aimwell
