#pragma once
// MouseDeltaDisplay: a debug label showing AndroidMouseHook's RawMouseDelta and the
// state of the system pointer. It is the only reader of RawMouseDelta. Before its
// first frame it hides the system pointer and frees its lock mode; it writes its
// label every frame while a hook exists.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/Cursor.h"
#include "engine/math/Math.h"

namespace engine {
class Text;
}

namespace aimwell {

class MouseDeltaDisplay : public engine::Component {
 public:
  /// The label written (set in the scene).
  engine::Ref<engine::Text> debugText;

  void Start() override;
  void Update() override;

  /// The label's text for a delta and a pointer state.
  static std::string Describe(engine::Vec2 delta, bool pointerVisible, engine::CursorLockMode lockMode);

 private:
  // What the label shows now: it is rebuilt only when one of these changes.
  bool _shown = false;
  engine::Vec2 _delta{0.0f};
  bool _pointerVisible = false;
  engine::CursorLockMode _lockMode = engine::CursorLockMode::None;
  char _separator = '.';
};

}  // namespace aimwell
