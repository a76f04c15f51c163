#pragma once
// MouseListenerProxy: the Java listener "android.view.View$OnGenericMotionListener"
// made through the engine's Java bridge. For each generic motion event Android
// dispatches to the view it takes mouse events (source bits 0x2002) and hands their
// relative x and y motion (axes 27 and 28) to the hook that made it; events of any
// other source are not taken and go on to the view. Runs on Android's UI thread.
//
// The hook owns its listener; destroying the listener rejects the Java side's
// handle (and waits for an event being handled), so `_manager` is never used after
// the hook is gone.

#include <memory>

#include "engine/core/Result.h"
#include "engine/platform/JavaBridge.h"

namespace aimwell {

class AndroidMouseHook;

class MouseListenerProxy {
 public:
  static constexpr const char* INTERFACE_NAME = "android.view.View$OnGenericMotionListener";
  /// Android's mouse source: SOURCE_CLASS_POINTER with the mouse bit.
  static constexpr int SOURCE_MOUSE = 0x2002;
  static constexpr int AXIS_RELATIVE_X = 27;
  static constexpr int AXIS_RELATIVE_Y = 28;

  static engine::Result<std::unique_ptr<MouseListenerProxy>> Create(AndroidMouseHook* manager);

  /// The Java listener object.
  const engine::JavaObject& object() const { return _javaProxy->object(); }

  /// Android's call: true when the event was taken.
  bool onGenericMotion(const engine::JavaObject& view, const engine::JavaObject& event);

 private:
  explicit MouseListenerProxy(AndroidMouseHook* manager) : _manager(manager) {}

  AndroidMouseHook* _manager;
  // Last, so it goes first: no call reaches the fields above once they are gone.
  std::unique_ptr<engine::JavaProxy> _javaProxy;
};

}  // namespace aimwell
