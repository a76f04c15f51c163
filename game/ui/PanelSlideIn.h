#pragma once
// PanelSlideIn: a panel window that slides up into place when it opens. Each time its
// object becomes active it starts `distance` layout units below where it rests and
// eases into place over `duration` seconds of real time (so it also moves while the
// game is paused). It never holds input back: the panel takes presses from its first
// frame, and closing it mid-way leaves it at rest for the next opening.

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace aimwell {

class PanelSlideIn : public engine::Component {
 public:
  static constexpr float DEFAULT_DURATION = 0.15f;
  static constexpr float DEFAULT_DISTANCE = 36.0f;

  float duration = DEFAULT_DURATION;
  float distance = DEFAULT_DISTANCE;

  /// Whether the slide is still under way.
  bool IsSliding() const { return _sliding; }

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Place(float progress);

  engine::Vec2 _rest{0.0f};
  float _elapsed = 0.0f;
  bool _sliding = false;
};

}  // namespace aimwell
