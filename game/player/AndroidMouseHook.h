#pragma once
// AndroidMouseHook: on Android, reads a physical mouse's raw motion from the view
// layer. When created it registers a MouseListenerProxy as the generic-motion
// listener of the activity's decor view and asks that view for pointer capture,
// both on Android's UI thread. The listener stores the relative motion of each mouse
// event; `RawMouseDelta` is the motion of the latest event since the last clear
// (events are not summed) and is cleared after every frame's late updates. On every
// other platform the hook makes no Android call and `RawMouseDelta` stays (0, 0).
//
// The pair is written on the UI thread and read and cleared on the main thread: both
// floats live in one atomic 64-bit word, so a reader never sees half of a write.
// The listener is set once per hook and never removed; once the hook is gone, the
// bridge rejects the listener's handle and events go on to the view untouched.

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Result.h"
#include "engine/math/Math.h"
#include "engine/platform/JavaBridge.h"

namespace aimwell {

class MouseListenerProxy;

class AndroidMouseHook : public engine::Component {
 public:
  /// The hook created last.
  static inline engine::Ref<AndroidMouseHook> Instance;

  /// Relative motion of the latest mouse event in this frame, in the units of
  /// Android's relative axes; (0, 0) after each frame. Any thread.
  engine::Vec2 RawMouseDelta() const;

  /// The engine's Android-side player class (reached once for the activity).
  engine::JavaObject enginePlayerClass;
  /// The game's current activity.
  engine::JavaObject activity;
  /// The activity window's top-level (decor) view.
  engine::JavaObject view;
  /// The listener registered on `view`.
  std::unique_ptr<MouseListenerProxy> proxy;

  AndroidMouseHook();
  ~AndroidMouseHook() override;

  /// Stores (x, y) as `RawMouseDelta`, the same store the listener makes. Any thread.
  void OnNativeMouseEvent(float x, float y);

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

  /// Whether the set-up reached the UI-thread step (the runnable was posted).
  bool setUpPosted() const { return _setupRunnable != nullptr; }

 private:
  engine::Status SetUp();
  void RegisterOnUiThread();
  void Release();

  std::atomic<std::uint64_t> _rawMouseDelta{0};  // x in the low 32 bits, y in the high
  std::unique_ptr<engine::JavaProxy> _setupRunnable;
};

}  // namespace aimwell
