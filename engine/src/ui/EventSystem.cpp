/*
 * Turns the frame's mouse and touch state into handler calls on UI components. While enabled, a
 * system is registered and subscribed to the frame's pointers, and the current one runs Process,
 * which feeds one PointerState per pointer through PointerFrame. That compares the state with the
 * topmost graphic under the point, raises exit, enter, down and drag, and hands a lift to Release
 * for up and click. Slot 0 of _pointers is the mouse and slot 1 + n is finger n. Process ends by
 * telling the input system whether the UI holds a pointer.
 */
#include "engine/ui/EventSystem.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui/UiRegistry.h"

namespace engine {

namespace {

/// The first enabled component implementing T on `g` itself.
template <typename T>
Component* OwnHandler(GameObject* g) {
  if (!g) return nullptr;
  for (const auto& c : g->components())
    if (dynamic_cast<T*>(c.get()) && c->isActiveAndEnabled()) return c.get();
  return nullptr;
}

/// The first enabled component implementing T on `g` or above it.
template <typename T>
Component* FindHandler(GameObject* g) {
  for (; g; g = g->parent())
    if (Component* c = OwnHandler<T>(g)) return c;
  return nullptr;
}

// Null in gives null out, so a failed handler search can be passed straight in and tested once.
template <typename T>
T* As(Component* c) {
  return dynamic_cast<T*>(c);
}

/// Whether another element takes the presses at the centre of `selected` (a panel
/// opened over it): a control the pointer cannot reach is not pressed by a key either.
bool IsCovered(GameObject* selected) {
  auto* rt = selected->GetComponent<RectTransform>();
  if (!rt) return false;
  Vec2 corners[4];
  rt->GetScreenCorners(corners);
  Graphic* top = EventSystem::RaycastTopmost((corners[0] + corners[2]) * 0.5f);
  // No hit at all counts as uncovered, and a hit on a descendant, such as a picture inside a
  // button, still belongs to the control.
  return top && !top->gameObject()->transform().IsChildOf(&selected->transform());
}

}  // namespace

EventSystem* EventSystem::current() {
  UiRegistry* reg = UiRegistry::Find();
  return reg ? reg->CurrentEventSystem() : nullptr;
}

// Walks the registry's list from its end, so where canvases overlap the later one wins and the
// earlier ones are not asked.
Graphic* EventSystem::RaycastTopmost(Vec2 screenPoint) {
  UiRegistry* reg = UiRegistry::Find();
  if (!reg) return nullptr;
  Vec2 screen = Screen::size();
  const auto& canvases = reg->Canvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
    if (Graphic* hit = (*it)->Raycast(screenPoint, screen)) return hit;
  return nullptr;
}

bool EventSystem::IsScreenPointOverUI(Vec2 screenPoint) { return RaycastTopmost(screenPoint) != nullptr; }

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  // A negative id is the mouse in slot 0; finger 0 is in slot 1 and finger 3 in slot 4.
  int index = pointerId < 0 ? 0 : 1 + pointerId;
  if (index >= static_cast<int>(_pointers.size())) return false;
  const PointerState& s = _pointers[static_cast<std::size_t>(index)];
  // During a press the answer stays what the press landed on: a drag that slides off a button is
  // still over the UI, and one begun outside stays outside.
  if (s.down) return s.pressOnUi;
  return static_cast<bool>(s.hovered);
}

void EventSystem::OnEnable() {
  UiRegistry::Get().AddEventSystem(this);
  _subscription = InputSystem::Get().framePointers().Subscribe([this] {
    // Only the current event system routes the frame's pointers.
    if (EventSystem* routing = current(); routing != nullptr && routing == this) routing->Process();
  });
}

void EventSystem::OnDisable() {
  // Asked before the removal below, after which this system could no longer be the current one. A
  // system that was not routing must leave the flag to the one that is.
  bool wasCurrent = current() == this;
  InputSystem& in = InputSystem::Get();
  _subscription.Reset();
  ReleaseAll();
  if (UiRegistry* reg = UiRegistry::Find()) reg->RemoveEventSystem(this);
  if (wasCurrent) in.SetPointerOverUI(false);
}

void EventSystem::ReleaseAll() {
  for (std::size_t i = 0; i < _pointers.size(); ++i) {
    PointerState& s = _pointers[i];
    int id = i == 0 ? MOUSE_POINTER_ID : static_cast<int>(i) - 1;
    // Ended as canceled: the pressed object gets its pointer up but no click.
    if (s.down) Release(id, s, s.position, true);
    s = PointerState{};
  }
}

// _pointers must hold 1 + MAX_TOUCHES slots, because they are indexed here without a check.
void EventSystem::Process() {
  InputSystem& in = InputSystem::Get();
  // A locked cursor is looking, not pointing.
  bool mousePresent = in.pointerPresent() && in.cursorLockState() != CursorLockMode::Locked;
  // Locking the cursor during a press makes the mouse absent, which ends the press without a
  // click.
  PointerFrame(MOUSE_POINTER_ID, _pointers[0], mousePresent, in.pointerDown(), in.pointerPosition(), false);
  if (in.submitPressed())
    if (auto* h = As<ISubmitHandler>(OwnHandler<ISubmitHandler>(firstSelected.get())))
      if (!IsCovered(firstSelected.get())) h->OnSubmit();

  bool seen[InputSystem::MAX_TOUCHES] = {};
  if (const std::vector<TouchSlot>* slots = in.touchscreen()) {
    for (const TouchSlot& t : *slots) {
      // Touch ids count from 1, so id 1 is finger 0; an id of 0 gives -1 and is skipped.
      int finger = t.touchId - 1;
      if (finger < 0 || finger >= InputSystem::MAX_TOUCHES) continue;
      seen[finger] = true;
      bool down = t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary;
      PointerFrame(finger, _pointers[static_cast<std::size_t>(1 + finger)], true, down, t.position,
                   t.phase == TouchPhase::Canceled);
    }
  }
  for (int finger = 0; finger < InputSystem::MAX_TOUCHES; ++finger)
    if (!seen[finger]) {
      // A finger missing from this frame's slots is fed as absent at its last position, so a press
      // whose end was not reported is still released.
      PointerState& s = _pointers[static_cast<std::size_t>(1 + finger)];
      PointerFrame(finger, s, false, false, s.position, true);
    }

  // The mouse counts while it hovers a UI element (so a press there does not reach the game's bound action)
  // and, pressed, when its press landed on one; a finger only while pressed on one.
  bool over = false;
  for (std::size_t i = 0; i < _pointers.size(); ++i) {
    const PointerState& s = _pointers[i];
    if (s.down ? s.pressOnUi : (i == 0 && s.hovered)) over = true;
  }
  in.SetPointerOverUI(over);
}

void EventSystem::PointerFrame(int pointerId, PointerState& s, bool present, bool down, Vec2 position, bool canceled) {
  PointerEventData e;
  e.pointerId = pointerId;
  e.position = position;
  if (!present) {
    if (s.down) Release(pointerId, s, s.position, true);
    StopHovering(s, e);
    return;
  }

  // The stored position is kept up to date only during a press, so a delta without one would start
  // from a stale point.
  Vec2 delta = s.down ? position - s.position : Vec2(0.0f);
  e.delta = delta;
  e.pressPosition = s.down ? s.pressPosition : position;
  Graphic* hit = RaycastTopmost(position);
  GameObject* hitObject = hit ? hit->gameObject() : nullptr;

  // Hover: the mouse always, a finger only while it touches.
  GameObject* hoverNow = (pointerId == MOUSE_POINTER_ID || down) ? hitObject : nullptr;
  GameObject* hoverBefore = s.hovered.get();
  if (hoverNow != hoverBefore) {
    // Handlers are compared, not the objects hit: moving between two pictures inside one button
    // changes the hovered object, but both resolve to the button, so it gets neither exit nor
    // enter.
    Component* exitH = FindHandler<IPointerExitHandler>(hoverBefore);
    Component* enterH = FindHandler<IPointerEnterHandler>(hoverNow);
    Component* enterBefore = FindHandler<IPointerEnterHandler>(hoverBefore);
    if (exitH && exitH != enterH) As<IPointerExitHandler>(exitH)->OnPointerExit(e);
    s.hovered = hoverNow;
    if (enterH && enterH != enterBefore) As<IPointerEnterHandler>(enterH)->OnPointerEnter(e);
  }

  if (down && !s.down) {
    s.down = true;
    s.position = position;
    s.pressPosition = position;
    s.pressOnUi = hitObject != nullptr;
    Component* downH = FindHandler<IPointerDownHandler>(hitObject);
    Component* clickH = FindHandler<IPointerClickHandler>(hitObject);
    Component* upH = FindHandler<IPointerUpHandler>(hitObject);
    // The first handler found in this order owns the press, and Release sends pointer up to that
    // object alone, without climbing to its parents.
    Component* receiver = downH ? downH : (clickH ? clickH : upH);
    s.press = receiver ? receiver->gameObject() : nullptr;
    s.clickHandler = clickH;
    // Fixed at the press, so a slider keeps following a pointer that has left it.
    s.dragHandler = FindHandler<IDragHandler>(hitObject);
    e.pressPosition = position;
    e.pointerPress = s.press.get();
    if (downH) As<IPointerDownHandler>(downH)->OnPointerDown(e);
    return;
  }

  if (s.down && down) {
    s.position = position;
    if (delta != Vec2(0.0f))
      if (auto* h = As<IDragHandler>(s.dragHandler.get())) {
        e.pointerPress = s.press.get();
        h->OnDrag(e);
      }
    return;
  }

  if (s.down && !down) {
    s.position = position;
    Release(pointerId, s, position, canceled);
    // A lifted finger hovers nothing.
    if (pointerId != MOUSE_POINTER_ID) StopHovering(s, e);
  }
}

void EventSystem::StopHovering(PointerState& s, const PointerEventData& e) {
  if (GameObject* old = s.hovered.get())
    if (auto* h = As<IPointerExitHandler>(FindHandler<IPointerExitHandler>(old))) h->OnPointerExit(e);
  s.hovered.Reset();
}

void EventSystem::Release(int pointerId, PointerState& s, Vec2 position, bool canceled) {
  PointerEventData e;
  e.pointerId = pointerId;
  e.position = position;
  e.pressPosition = s.pressPosition;
  GameObject* pressed = s.press.get();
  e.pointerPress = pressed;
  // Copied out because the state is cleared before the handlers run. If one of them disables this
  // system, ReleaseAll then finds no open press and pointer up is not sent twice.
  Ref<Component> clickHandler = s.clickHandler;
  s.down = false;
  s.pressOnUi = false;
  s.press.Reset();
  s.clickHandler.Reset();
  s.dragHandler.Reset();

  if (auto* up = As<IPointerUpHandler>(OwnHandler<IPointerUpHandler>(pressed))) up->OnPointerUp(e);
  if (canceled || !clickHandler) return;
  Graphic* hit = RaycastTopmost(position);
  // A click needs the component found at the press to be found again at the lift. Pressing one
  // button and lifting over another clicks neither; leaving a button and coming back still clicks
  // it.
  Component* clickNow = FindHandler<IPointerClickHandler>(hit ? hit->gameObject() : nullptr);
  if (clickNow && clickNow == clickHandler.get()) As<IPointerClickHandler>(clickNow)->OnPointerClick(e);
}

}  // namespace engine
