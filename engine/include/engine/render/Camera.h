#pragma once
// The camera a frame is drawn from: field of view, clip planes, background and fog.

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.05f;
  float farClipPlane = 500.0f;
  /// Also the clear colour of a frame drawn without a camera.
  static constexpr Color DEFAULT_BACKGROUND{0.45f, 0.55f, 0.68f, 1.0f};
  Color backgroundColor = DEFAULT_BACKGROUND;
  /// Distance fog towards backgroundColor, per metre: visibility exp(-(d * fogDensity)^2). 0: none.
  float fogDensity = 0.012f;

  /// The first enabled camera on an active object tagged "MainCamera", else nullptr.
  static Camera* main();
};

}  // namespace engine
