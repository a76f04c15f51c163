/*
 * Converts the chosen horizontal angle into the look's vertical ones, but only when it or the
 * window's aspect differs from what was last applied. Start has to read the ADS ratio before the
 * first Apply overwrites both angles.
 */
#include "game/player/HorizontalFieldOfView.h"

#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "game/player/AimUnits.h"
#include "game/player/CharacterLook.h"

namespace aimwell {

HorizontalFieldOfView::HorizontalFieldOfView() : horizontalFov(aimunits::DefaultHorizontalFov()) {}

void HorizontalFieldOfView::Start() {
  if (CharacterLook* look = characterLook.get(); look && look->normalFov > 0.0f)
    _adsRatio = look->adsFov / look->normalFov;
}

void HorizontalFieldOfView::Update() {
  const engine::InputSystem& in = engine::InputSystem::Get();
  const int w = in.screenWidth();
  const int h = in.screenHeight();
  const float aspect = (w > 0 && h > 0) ? static_cast<float>(w) / static_cast<float>(h) : 16.0f / 9.0f;
  if (aspect != _aspect || horizontalFov != _appliedHorizontal) Apply(aspect);
}

void HorizontalFieldOfView::Apply(float aspect) {
  _aspect = aspect;
  _appliedHorizontal = horizontalFov;
  CharacterLook* look = characterLook.get();
  if (!look) return;
  // Needed for the rescale below: when the normal angle goes from 60 to 54, a camera halfway at 50
  // moves to 45, still halfway between 36 and 54.
  const float oldNormal = look->normalFov;
  look->normalFov = aimunits::VerticalFov(horizontalFov, aspect);
  look->adsFov = look->normalFov * _adsRatio;
  // The easing between the two goes on from the same place relative to them.
  if (engine::Camera* camera = look->playerCamera.get(); camera && oldNormal > 0.0f)
    camera->fieldOfView *= look->normalFov / oldNormal;
}

}  // namespace aimwell
