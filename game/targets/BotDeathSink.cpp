/*
 * Each frame recomputes the pose from the one recorded in Start and the time elapsed since, so the
 * steps do not compound.
 */
#include "game/targets/BotDeathSink.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace aimwell {

void BotDeathSink::Start() {
  _startPosition = transform().localPosition();
  _startScale = transform().localScale();
}

void BotDeathSink::Update() {
  _elapsed += engine::Time::deltaTime();
  _progress = duration > 0.0f ? engine::Mathf::Clamp01(_elapsed / duration) : 1.0f;
  // Half the time gives 0.25, so the bot starts to sink slowly.
  const float eased = _progress * _progress;
  transform().SetLocalPosition(_startPosition - engine::Vec3(0.0f, depth * eased, 0.0f));
  transform().SetLocalScale(_startScale * (1.0f + (endScale - 1.0f) * eased));
}

}  // namespace aimwell
