#pragma once
// Graphic: the base of everything the user interface draws.

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Graphic : public Component {
 public:
  Color color = Color::White();
  /// Whether pointers stop at this element (the event system's hit test).
  bool raycastTarget = true;
};

}  // namespace engine
