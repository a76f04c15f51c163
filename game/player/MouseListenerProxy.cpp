/*
 * Wraps an AndroidMouseHook in a Java listener: Create builds the object first, then a proxy whose
 * callback points back at it, and onGenericMotion filters each event and passes the motion on. Any
 * failed bridge call answers false, so the event stays with the view.
 */
#include "game/player/MouseListenerProxy.h"

#include <span>
#include <string_view>

#include "game/player/AndroidMouseHook.h"

namespace aimwell {

engine::Result<std::unique_ptr<MouseListenerProxy>> MouseListenerProxy::Create(AndroidMouseHook* manager) {
  std::unique_ptr<MouseListenerProxy> listener(new MouseListenerProxy(manager));
  // The callback keeps this raw pointer. It stays valid because handing the unique_ptr to the
  // caller doesn't move the object itself.
  MouseListenerProxy* self = listener.get();
  engine::Result<std::unique_ptr<engine::JavaProxy>> made = engine::JavaProxy::Create(
      INTERFACE_NAME, [self](std::string_view method, std::span<const engine::JavaValue> args) {
        if (method != "onGenericMotion" || args.size() != 2) return engine::JavaValue::Bool(false);
        return engine::JavaValue::Bool(self->onGenericMotion(args[0].object, args[1].object));
      });
  if (!made) return engine::Result<std::unique_ptr<MouseListenerProxy>>::Failure(made.error());
  listener->_javaProxy = std::move(made.value());
  return listener;
}

bool MouseListenerProxy::onGenericMotion(const engine::JavaObject& /*view*/, const engine::JavaObject& event) {
  using engine::JavaBridge;
  using engine::JavaValue;
  engine::Result<JavaValue> source = JavaBridge::Call(event, "getSource", "()I");
  // Both bits must be set: a touch screen's 0x1002 shares only 0x0002 and is refused.
  if (!source || (source->asInt() & SOURCE_MOUSE) != SOURCE_MOUSE) return false;
  engine::Result<JavaValue> x = JavaBridge::Call(event, "getAxisValue", "(I)F", {JavaValue::Int(AXIS_RELATIVE_X)});
  if (!x) return false;
  engine::Result<JavaValue> y = JavaBridge::Call(event, "getAxisValue", "(I)F", {JavaValue::Int(AXIS_RELATIVE_Y)});
  if (!y) return false;
  _manager->OnNativeMouseEvent(x->asFloat(), y->asFloat());
  return true;
}

}  // namespace aimwell
