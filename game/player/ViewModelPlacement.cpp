/*
 * Places the weapon by blending two screen points with the aim's progress and projecting the
 * result to a local position at the current field of view. Since that field of view drives both
 * steps, the gun keeps its screen place while the view narrows.
 */
#include "game/player/ViewModelPlacement.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/player/CharacterLook.h"

namespace aimwell {

engine::Vec3 ViewModelPlacement::PositionFor(engine::Vec2 point, float depth, float verticalFov, float aspect) {
  // Half the view's height at this depth: at 90 degrees and 0.42 m it is 0.42, so at aspect 2 the
  // point (0.5, -0.5) lands at x 0.42, y -0.21.
  const float halfHeight = depth * std::tan(verticalFov * 0.5f * 0.017453292f);
  return {point.x * halfHeight * aspect, point.y * halfHeight, depth};
}

float ViewModelPlacement::AimProgress() const {
  if (!look || !viewCamera) return 0.0f;
  const float span = look->normalFov - look->adsFov;
  // Equal fields of view would divide by zero, so the aim flag decides.
  if (std::fabs(span) < 1e-4f) return look->IsAiming() ? 1.0f : 0.0f;
  return engine::Mathf::Clamp01((look->normalFov - viewCamera->fieldOfView) / span);
}

void ViewModelPlacement::LateUpdate() {
  if (!viewCamera) return;
  const engine::InputSystem& input = engine::InputSystem::Get();
  const float w = static_cast<float>(input.screenWidth());
  const float h = static_cast<float>(input.screenHeight());
  const float aspect = h > 0.0f ? w / h : 16.0f / 9.0f;
  const float t = AimProgress();
  const engine::Vec2 point = hipPoint + (aimingPoint - hipPoint) * t;
  transform().SetLocalPosition(PositionFor(point, depth, viewCamera->fieldOfView, aspect));
}

}  // namespace aimwell
