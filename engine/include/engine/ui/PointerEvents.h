#pragma once
// The pointer events the EventSystem delivers, and the handler interfaces a
// Component implements to receive them (alongside deriving from Component).
// A handler is looked up from the hit graphic's object upwards: the first object
// with a component implementing the interface receives the event.

#include "engine/math/Math.h"

namespace engine {

class GameObject;

struct PointerEventData {
  /// -1 for the mouse; a touch's finger index (slot index, from 0) otherwise.
  int pointerId = -1;
  Vec2 position{0.0f};       // screen pixels, bottom-left origin
  Vec2 delta{0.0f};          // movement since the previous frame, pixels
  Vec2 pressPosition{0.0f};  // where the press began
  /// The object that received the press (valid for the duration of the call).
  GameObject* pointerPress = nullptr;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  /// Sent to the object that received the press, wherever the pointer is released.
  virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  /// A release over the same handler that took the press.
  virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  /// Every frame the pressed pointer moved, to the handler found at the press.
  virtual void OnDrag(const PointerEventData& eventData) = 0;
};
/// The submit key (Enter) pressed while this object is the event system's selection.
class ISubmitHandler {
 public:
  virtual ~ISubmitHandler() = default;
  virtual void OnSubmit() = 0;
};
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEventData& eventData) = 0;
};

}  // namespace engine
