/*
 * Collects input as it arrives and turns it into one view per frame. Actions, touches and focus
 * changes are first queued or marked. OnFrameInput then publishes the touches, raises the pointer
 * event, applies the focus change and delivers the queued actions to their bindings, in that
 * order.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

InputSystem& InputSystem::Get() { return Engine::Current().Service<InputSystem>(); }

// Queued, not applied: a press and release fed before one frame are both delivered, in order, and
// GetValue then returns the release.
void InputSystem::SetButton(std::string_view action, bool pressed) {
  InputValue v;
  v.isPressed = pressed;
  v.vector = Vec2(pressed ? 1.0f : 0.0f, 0.0f);
  _pending.push_back({std::string(action), v});
}

void InputSystem::SetValue(std::string_view action, Vec2 value, ValueSource source) {
  InputValue v;
  v.vector = value;
  v.source = source;
  v.isPressed = value != Vec2(0.0f);
  _pending.push_back({std::string(action), v});
}

InputValue InputSystem::GetValue(std::string_view action) const {
  for (auto& [name, v] : _values)
    if (name == action) return v;
  return {};
}

InputSystem::Finger* InputSystem::FindFinger(std::int64_t id) {
  // A lifted finger no longer matches, so the same device id can come down again in another slot
  // before the old one is freed.
  for (auto& f : _fingers)
    if (f.used && f.deviceId == id && !f.liftedPending) return &f;
  return nullptr;
}

void InputSystem::TouchDown(std::int64_t id, Vec2 position) {
  // A repeated down for a tracked finger is ignored. When all slots are taken the touch is
  // dropped, and its later moves and lift find no finger.
  if (FindFinger(id)) return;
  for (auto& f : _fingers) {
    // The lowest free finger index, like a phone's touch tracking.
    if (!f.used) {
      f = Finger{};
      f.used = true;
      f.deviceId = id;
      f.began = true;
      f.start = position;
      f.position = position;
      f.lastFramePosition = position;
      return;
    }
  }
}

void InputSystem::TouchMove(std::int64_t id, Vec2 position) {
  if (Finger* f = FindFinger(id)) f->position = position;
}

void InputSystem::TouchUp(std::int64_t id, Vec2 position, bool canceled) {
  if (Finger* f = FindFinger(id)) {
    f->position = position;
    f->liftedPending = true;
    f->canceled = canceled;
  }
}

// Only the last state before the frame counts, so losing and regaining focus in between raises no
// event.
void InputSystem::SetApplicationFocus(bool hasFocus) { _pendingFocus = hasFocus; }

void InputSystem::PasteText(std::string_view utf8) {
  while (!utf8.empty() && (utf8.back() == '\n' || utf8.back() == '\r')) utf8.remove_suffix(1);
  TypeText(utf8);
}

void InputSystem::OnFrameInput() {
  _typing.TakeFrame(_typed);
  _textInputRequested = false;  // a focused field asks again in this frame

  // Touches of this frame.
  _slots.clear();
  _active.clear();
  for (std::size_t i = 0; i < _fingers.size(); ++i) {
    Finger& f = _fingers[i];
    if (!f.used) continue;
    if (f.endedThisFrame) {  // ended in the previous frame: gone now
      // The slot stays taken for the frame that showed the end and is freed in the next one.
      f = Finger{};
      continue;
    }
    TouchPhase phase;
    const Vec2 delta = f.began ? Vec2(0.0f) : f.position - f.lastFramePosition;
    // A finger put down and lifted within one frame shows once as began, then ends.
    if (f.began)
      phase = TouchPhase::Began;
    else if (f.liftedPending)
      phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    else if (delta != Vec2(0.0f))
      phase = TouchPhase::Moved;
    else
      phase = TouchPhase::Stationary;
    // A tap within one frame shows as Began and in progress, in the next frame as Ended and not in
    // progress, and is gone in the third.
    const bool inProgress = f.began || !f.liftedPending;
    // Slots number the fingers from 1, while the active list uses the index from 0.
    _slots.push_back({static_cast<int>(i) + 1, phase, f.position, delta});
    _active.push_back({static_cast<int>(i), inProgress, phase, f.start, f.position, delta});
    f.lastFramePosition = f.position;
    if (f.began)
      f.began = false;
    else if (f.liftedPending)
      f.endedThisFrame = true;
  }

  _framePointers.Raise();
  _submitPressed = false;  // the UI had its chance in this step

  if (_pendingFocus != _focused) {
    _focused = _pendingFocus;
    _focusChanged.Raise(_focused);
  }

  // Actions, in the order they were fed.
  if (_pending.empty()) return;
  // Handlers may feed new actions. These go into the other list, so they wait for the next frame
  // and do not disturb this loop.
  std::swap(_pending, _delivering);
  for (auto& p : _delivering) {
    // Stored before the handlers run, so a handler that calls GetValue sees the new value.
    auto stored = std::find_if(_values.begin(), _values.end(), [&](const auto& v) { return v.first == p.action; });
    if (stored != _values.end())
      stored->second = p.value;
    else
      _values.emplace_back(p.action, p.value);
    _deliveringActions = true;
    // The count is fixed first, so a handler bound during this delivery misses the current action.
    // Indexing and the separately allocated bindings stay valid when such a Bind makes the list
    // grow.
    const std::size_t n = _bindings.size();
    for (std::size_t i = 0; i < n; ++i) {
      Binding* b = _bindings[i].get();
      if (b->dead || b->action != p.action) continue;
      Component* c = b->receiver.get();
      // Destroyed or inactive receivers are passed over; the stored value has changed all the
      // same.
      if (!c || !c->gameObject()->activeInHierarchy()) continue;
      b->handler(p.value);
    }
    _deliveringActions = false;
    std::erase_if(_bindings, [](const std::unique_ptr<Binding>& b) { return b->dead; });
  }
  _delivering.clear();
}

HandlerId InputSystem::Bind(std::string_view action, Ref<Component> receiver, Handler handler) {
  _bindings.push_back(
      std::make_unique<Binding>(Binding{++_lastBinding, std::string(action), std::move(receiver), std::move(handler)}));
  return _lastBinding;
}

void InputSystem::Unbind(HandlerId id) {
  for (auto& b : _bindings)
    if (b->id == id) b->dead = true;
  // During a delivery the binding is only marked. Erasing it could shift the list under the loop
  // or destroy the handler that is running.
  if (!_deliveringActions) std::erase_if(_bindings, [](const std::unique_ptr<Binding>& b) { return b->dead; });
}

}  // namespace engine
