#pragma once
// BotHealth: one hit part of a bot (head, torso, a limb). Each part keeps its own
// health; the first part whose health runs out kills the whole bot (its root object)
// exactly once. Applies the damage rules of the current training mode, flashes the
// part's renderers, and turns tracking-fire time into score.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine

namespace aimwell {

class BotHealth : public engine::Component {
 public:
  bool isHead = false;
  float health = 100.0f;
  // The game scene gives these the mode's scoring (ModeRules.h).
  int scorePerKill = 100;
  /// Added to `scorePerKill` when this part, the head, took the fatal damage.
  int headKillBonus = 50;
  /// Points per second of aim on this part in the Tracking mode.
  float trackingScorePerSecond = 1000.0f;

  /// Raised once per dead bot, with the part that took the fatal damage.
  static engine::Event<BotHealth*> OnBotDeath;

  engine::Color damageFlashColor{1.0f, 0.0f, 0.0f, 1.0f};
  float damageFlashDuration = 0.2f;  // seconds of game time
  float deathDelay = 0.25f;          // seconds between death and removal

  /// A shot hit this part (0 from the tracking fire).
  void TakeDamage(float damageAmount);
  /// The tracking fire's ray is on this part this frame.
  void TakeTrackingHit();

  void Awake() override;

  // Read-only views for tests and tools.
  float trackingScoreAccumulator() const { return _trackingScoreAccumulator; }
  bool isFlashing() const { return static_cast<bool>(_damageFlashRoutine); }

 private:
  void ShowDamageFlash();
  void Die();
  engine::Coroutine DamageFlash();
  engine::Coroutine RemoveAfterDelay(engine::Ref<engine::GameObject> root);

  float _trackingScoreAccumulator = 0.0f;
  std::vector<engine::Ref<engine::MeshRenderer>> _renderers;
  std::vector<engine::Color> _originalColors;
  engine::CoroutineHandle _damageFlashRoutine;
};

}  // namespace aimwell
