#pragma once
// BotMovement: makes a bot (this component sits on its root) wander between
// waypoints. It turns toward a randomly picked waypoint, walks once it faces it, and
// changes waypoint on arrival or after a short random interval. Without waypoints the
// bot sways sideways around its start position. The bot is placed directly (no
// collision). The spawn manager enables it for the one moving bot; disabled, it idles.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/scenes/Scenes.h"

namespace aimwell {

class BotMovement : public engine::Component {
 public:
  static constexpr int DEFAULT_TARGET_SLOTS = 5;
  static constexpr const char* WAYPOINT_TAG = FINISH_TAG;

  float speed = 3.0f;                // units per second; also the sway speed
  float rotationSpeed = 360.0f;      // degrees per second
  float arriveDistance = 0.2f;       // horizontal units
  float moveAngleThreshold = 10.0f;  // degrees; walks only when facing this closely
  /// Waypoints; slots may be empty. When none holds a waypoint before the first frame,
  /// the list is filled from the objects tagged "Finish".
  std::vector<engine::Ref<engine::GameObject>> targets =
      std::vector<engine::Ref<engine::GameObject>>(DEFAULT_TARGET_SLOTS);

  /// Picks the next waypoint slot (never the present one while another exists).
  void PickRandomTarget();
  /// Replaces `targets` by up to `maxTargets` shuffled objects carrying `tag` (at least
  /// five slots, the rest empty). An undefined tag or no tagged object changes nothing.
  void AssignTargetsFromTag(const char* tag, int maxTargets);
  /// The waypoint of the present slot, or nullptr (empty list, index outside it, or
  /// an empty or destroyed slot).
  engine::GameObject* GetCurrentTarget() const;
  bool AnyNonNullTarget() const;

  int currentTargetIndex() const { return _currentTargetIndex; }
  engine::Vec3 startPos() const { return _startPos; }
  float changeTargetInterval() const { return _changeTargetInterval; }

  void Start() override;
  void Update() override;

 private:
  void ResetTimer();
  void Sway();

  int _currentTargetIndex = -1;
  engine::Vec3 _startPos{0.0f};
  float _changeTargetTimer = 0.0f;     // seconds since the last change of waypoint
  float _changeTargetInterval = 0.5f;  // seconds after which the waypoint changes anyway
  std::vector<int> _candidates;        // scratch for PickRandomTarget, kept to avoid allocation
};

}  // namespace aimwell
