#pragma once
// ViewModelPlacement: keeps the weapons (the view model, children of the view) where
// they read as a gun at every window size: the hip position is a point of the screen
// (a fraction of the half-width right of the centre and of the half-height below it)
// at a fixed depth, so a wide or a short window neither pushes the gun below the edge
// nor out to the side; while aiming it moves to the centre under the crosshair, with
// the field of view's easing (the aim's progress is how far the view has narrowed).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {
class Camera;
}

namespace aimwell {

class CharacterLook;

class ViewModelPlacement : public engine::Component {
 public:
  engine::Ref<engine::Camera> viewCamera;
  engine::Ref<CharacterLook> look;
  float depth = 0.42f;                     // metres in front of the eye
  engine::Vec2 hipPoint{0.52f, -0.62f};    // screen fractions of the half-extents, x right, y up
  engine::Vec2 aimingPoint{0.0f, -0.28f};  // centred, just under the crosshair

  /// The local position for the screen point `point` with the camera's vertical
  /// field of view `verticalFov` (degrees) at `aspect` (width / height).
  static engine::Vec3 PositionFor(engine::Vec2 point, float depth, float verticalFov, float aspect);
  /// 0 at the look's normal field of view, 1 at its aiming one.
  float AimProgress() const;

  void LateUpdate() override;
};

}  // namespace aimwell
