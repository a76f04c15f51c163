#pragma once
// BotDeathSink: what a dead bot looks like during its death delay. Added to the dead
// bot's root by BotHealth, it sinks the bot into the floor and shrinks it a little
// over `duration` seconds of game time (the part's death delay), easing in, so the
// kill reads at once and the bot is gone from view when it is removed. It only moves
// the dead bot's own transform: its colliders are already off, and its removal and
// events stay BotHealth's.

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace aimwell {

class BotDeathSink : public engine::Component {
 public:
  float duration = 0.25f;  // seconds of game time
  float depth = 1.9f;      // metres sunk by the end: about a bot's height
  float endScale = 0.8f;   // of the bot's size at the start

  void Start() override;
  void Update() override;
  /// 0 at the death, 1 at the end of the delay.
  float progress() const { return _progress; }

 private:
  engine::Vec3 _startPosition{0.0f};
  engine::Vec3 _startScale{1.0f};
  float _elapsed = 0.0f;
  float _progress = 0.0f;
};

}  // namespace aimwell
