/*
 * Connects Android's mouse events to the game loop through one atomic word. Awake runs SetUp on
 * the game's side, which collects the Java objects, creates the listener and posts a runnable;
 * RegisterOnUiThread then attaches the listener to the view. From there OnNativeMouseEvent
 * overwrites the word, RawMouseDelta unpacks it and LateUpdate zeroes it. Release ends the Java
 * proxies before the members they use are destroyed.
 */
#include "game/player/AndroidMouseHook.h"

#include <bit>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/player/MouseListenerProxy.h"

namespace aimwell {
namespace {

// Copies the floats' exact bits, without rounding. y is widened to 64 bits before the shift, since
// shifting a 32-bit value by 32 is undefined.
std::uint64_t Pack(float x, float y) {
  return static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(x)) |
         (static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(y)) << 32);
}

}  // namespace

AndroidMouseHook::AndroidMouseHook() = default;

AndroidMouseHook::~AndroidMouseHook() { Release(); }

engine::Vec2 AndroidMouseHook::RawMouseDelta() const {
  const std::uint64_t word = _rawMouseDelta.load(std::memory_order_acquire);
  return {std::bit_cast<float>(static_cast<std::uint32_t>(word)),
          std::bit_cast<float>(static_cast<std::uint32_t>(word >> 32))};
}

void AndroidMouseHook::OnNativeMouseEvent(float x, float y) {
  _rawMouseDelta.store(Pack(x, y), std::memory_order_release);
}

void AndroidMouseHook::Awake() {
  // Set before the platform test, so Instance is available on other platforms too.
  Instance = this;
  if (engine::Application::platform() != engine::RuntimePlatform::Android) return;
  // A failed call stops the set-up there: the hook stays inert at (0, 0).
  if (engine::Status s = SetUp(); !s) engine::Log::Error("AndroidMouseHook: " + s.error());
}

// Each step needs the object found by the one before: class, activity, window, decor view. The
// first failure returns its error, and fields already filled keep their values.
engine::Status AndroidMouseHook::SetUp() {
  using engine::JavaBridge;
  engine::Result<engine::JavaObject> playerClass = JavaBridge::FindClass(JavaBridge::ENGINE_PLAYER_CLASS);
  if (!playerClass) return engine::Status::Failure(playerClass.error());
  enginePlayerClass = playerClass.value();
  engine::Result<engine::JavaObject> current =
      JavaBridge::GetStaticObjectField(enginePlayerClass, "currentActivity", "Landroid/app/Activity;");
  if (!current) return engine::Status::Failure(current.error());
  activity = current.value();

  engine::Result<engine::JavaObject> window = JavaBridge::CallObject(activity, "getWindow", "()Landroid/view/Window;");
  if (!window) return engine::Status::Failure(window.error());
  engine::Result<engine::JavaObject> decor =
      JavaBridge::CallObject(window.value(), "getDecorView", "()Landroid/view/View;");
  if (!decor) return engine::Status::Failure(decor.error());
  view = decor.value();

  // Must exist before the runnable is posted, because RegisterOnUiThread reads proxy on the other
  // thread.
  engine::Result<std::unique_ptr<MouseListenerProxy>> listener = MouseListenerProxy::Create(this);
  if (!listener) return engine::Status::Failure(listener.error());
  proxy = std::move(listener.value());

  engine::Result<std::unique_ptr<engine::JavaProxy>> runnable =
      engine::JavaProxy::CreateRunnable([this] { RegisterOnUiThread(); });
  if (!runnable) return engine::Status::Failure(runnable.error());
  // Kept in a member so that the proxy outlives this function; the UI thread may run it later.
  _setupRunnable = std::move(runnable.value());
  engine::Result<engine::JavaValue> posted = JavaBridge::Call(activity, "runOnUiThread", "(Ljava/lang/Runnable;)V",
                                                              {engine::JavaValue::Object(_setupRunnable->object())});
  if (!posted) {
    // Dropping the runnable makes setUpPosted() report false after a failed post.
    _setupRunnable.reset();
    return engine::Status::Failure(posted.error());
  }
  return {};
}

// On Android's UI thread.
void AndroidMouseHook::RegisterOnUiThread() {
  using engine::JavaBridge;
  engine::Result<engine::JavaValue> set =
      JavaBridge::Call(view, "setOnGenericMotionListener", "(Landroid/view/View$OnGenericMotionListener;)V",
                       {engine::JavaValue::Object(proxy->object())});
  if (!set) {
    engine::Log::Error("AndroidMouseHook: " + set.error());
    // Without a listener, pointer capture is not requested.
    return;
  }
  engine::Result<engine::JavaValue> captured = JavaBridge::Call(view, "requestPointerCapture", "()V");
  if (!captured) engine::Log::Error("AndroidMouseHook: " + captured.error());
}

// A zero word unpacks to (0, 0), as all-zero bits are the float 0. Code that wants this frame's
// motion has to read it before this call.
void AndroidMouseHook::LateUpdate() { _rawMouseDelta.store(0, std::memory_order_release); }

void AndroidMouseHook::OnDestroy() { Release(); }

// Runs from OnDestroy and again from the destructor; the second pass finds null pointers and does
// nothing.
void AndroidMouseHook::Release() {
  // The runnable first: it uses the listener. Each waits for a call in progress on
  // the UI thread, so neither runs into a hook that is gone.
  _setupRunnable.reset();
  proxy.reset();
}

}  // namespace aimwell
