#pragma once
// EventSystem: routes the mouse pointer and the touchscreen's fingers to the
// user interface once per frame, in the input step (InputSystem::framePointers),
// before the frame's actions and updates. A press goes to the topmost
// raycast-target graphic under it (the last drawn, on the highest-ordered canvas);
// from there the handlers are found upwards through the hierarchy:
//   press:   OnPointerDown to the first IPointerDownHandler (or click handler)
//   moving:  OnDrag to the IDragHandler found at the press
//   release: OnPointerUp to the pressed object; OnPointerClick when the release is
//            over the same click handler
//   mouse hover: OnPointerEnter / OnPointerExit (touches: on press and release)
// While any press is held on a UI element InputSystem::pointerOverUI() is true, so
// the host does not also deliver it to the action bound to the button. The mouse is
// ignored while the cursor is locked (it is looking then, not pointing). The submit
// key goes to `firstSelected`. Put one in a scene that has UI; only
// the first enabled one routes.

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;

class EventSystem : public Component {
 public:
  static constexpr int MOUSE_POINTER_ID = -1;

  /// The object that the submit key (Enter) presses: its ISubmitHandler (a Button)
  /// gets OnSubmit while it is active and enabled and no other element takes the
  /// presses at its centre (a panel open over it). Set by the scene.
  Ref<GameObject> firstSelected;

  /// The routing event system, or nullptr.
  static EventSystem* current();

  /// The topmost raycast-target graphic under a screen point, over every canvas.
  static Graphic* RaycastTopmost(Vec2 screenPoint);
  /// Whether a UI element would take a press at this screen point.
  static bool IsScreenPointOverUI(Vec2 screenPoint);
  /// Whether the pointer (-1 the mouse, else a finger index) is over a UI element:
  /// pressed on one, or for the mouse hovering one.
  bool IsPointerOverGameObject(int pointerId = MOUSE_POINTER_ID) const;

  /// Routes this frame's pointers; called from the input step.
  void Process();

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct PointerState {
    bool down = false;
    bool pressOnUi = false;  // the press landed on a raycast target
    Vec2 position{0.0f};
    Vec2 pressPosition{0.0f};
    Ref<GameObject> hovered;      // object of the graphic under the pointer
    Ref<GameObject> press;        // object that took the press (receives the release)
    Ref<Component> clickHandler;  // clicked when the release is over it again
    Ref<Component> dragHandler;   // receives the drags of this press
  };

  void PointerFrame(int pointerId, PointerState& s, bool present, bool down, Vec2 position, bool canceled);
  void Release(int pointerId, PointerState& s, Vec2 position, bool canceled);
  /// OnPointerExit to what the pointer hovered, which it then no longer does.
  void StopHovering(PointerState& s, const PointerEventData& e);
  void ReleaseAll();

  // Index 0 is the mouse, 1 + finger index the touches.
  std::array<PointerState, 1 + InputSystem::MAX_TOUCHES> _pointers{};
  Subscription _subscription;  // to the input step's pointer routing, while enabled
};

}  // namespace engine
