#pragma once
// The directional light of a scene and its ambient light.

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Light : public Component {
 public:
  /// Also the ambient light of a scene without a light.
  static constexpr Color DEFAULT_AMBIENT{0.35f, 0.36f, 0.40f, 1.0f};

  Color color = Color::White();
  float intensity = 1.0f;
  Color ambient = DEFAULT_AMBIENT;
  // Shines along the object's forward direction.
};

}  // namespace engine
