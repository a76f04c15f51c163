#pragma once
// The engine's bridge to Java (Android) objects over JNI: classes by name, static
// fields, method calls with arguments and results, runnables, and proxy objects that
// implement a Java interface by name and route its calls to C++.
//
// Every operation returns a Result: a Java exception thrown by a call is caught,
// cleared and turned into the error text, so no exception is ever left pending.
// Every operation may be called from any thread: a thread the JVM does not know is
// attached for the duration of the call and detached afterwards; a thread that was
// already attached (the app's main thread, Android's UI thread) stays as it was.
// Local references made by an operation are released before it returns; objects the
// caller keeps (JavaObject) are global references, released with the last copy.
//
// Only an Android build (or a desktop test that starts a JVM) installs a VM. Without
// one every operation fails with an error result. A build without jni.h compiles a
// bridge whose operations always fail (JavaBridge::compiledWithJni() is false).
//
// The Java side needs one engine class on the class path,
// com.aimwell.engine.NativeInvocationHandler (engine/src/platform/android/java), the
// invocation handler of every proxy; Initialize registers its native method.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

/// The Java virtual machine: a `JavaVM*` of jni.h, opaque here so that this header
/// needs no JNI header.
struct JavaVm;

struct JavaRef;  // a global reference, defined by the bridge

/// A Java object (or class) held by a global reference; copies share it. An empty
/// JavaObject stands for Java's null.
class JavaObject {
 public:
  JavaObject() = default;
  explicit JavaObject(std::shared_ptr<JavaRef> ref) : _ref(std::move(ref)) {}
  bool isNull() const { return _ref == nullptr; }
  explicit operator bool() const { return !isNull(); }
  const std::shared_ptr<JavaRef>& ref() const { return _ref; }

 private:
  std::shared_ptr<JavaRef> _ref;
};

/// An argument or result of a Java call: void, a primitive or an object.
struct JavaValue {
  enum class Type : std::uint8_t { Void, Bool, Int, Long, Float, Double, Object };
  Type type = Type::Void;
  bool b = false;
  std::int64_t i = 0;  // Int and Long
  double d = 0.0;      // Float and Double
  JavaObject object;

  static JavaValue Void() { return {}; }
  static JavaValue Bool(bool v) { return {Type::Bool, v, 0, 0.0, {}}; }
  static JavaValue Int(std::int32_t v) { return {Type::Int, false, v, 0.0, {}}; }
  static JavaValue Long(std::int64_t v) { return {Type::Long, false, v, 0.0, {}}; }
  static JavaValue Float(float v) { return {Type::Float, false, 0, v, {}}; }
  static JavaValue Double(double v) { return {Type::Double, false, 0, v, {}}; }
  static JavaValue Object(JavaObject o) { return {Type::Object, false, 0, 0.0, std::move(o)}; }

  float asFloat() const { return static_cast<float>(d); }
  std::int32_t asInt() const { return static_cast<std::int32_t>(i); }
};

class JavaBridge {
 public:
  /// The engine's Java class that holds the current activity in its static field
  /// "currentActivity" (set by the app's activity when it is created).
  static constexpr const char* ENGINE_PLAYER_CLASS = "com.aimwell.engine.AimwellPlayer";

  /// Whether this build has the JNI implementation.
  static bool compiledWithJni();
  /// Installs the VM and registers the native side of the engine's Java classes. Must
  /// be called from a thread whose class loader sees the app's classes (on Android the
  /// thread that loaded the native library); later look-ups use that class loader
  /// from every thread.
  static Status Initialize(JavaVm* vm);
  /// Releases what Initialize made; operations fail afterwards. Objects still held
  /// are released without a VM call.
  static void Shutdown();
  /// A VM is installed.
  static bool ready();

  /// A class by its binary name, dots or slashes ("android.view.View$OnGenericMotionListener").
  static Result<JavaObject> FindClass(std::string_view className);
  /// The value of a static object field; `signature` is its JNI type ("Landroid/app/Activity;").
  static Result<JavaObject> GetStaticObjectField(const JavaObject& javaClass, std::string_view field,
                                                 std::string_view signature);
  /// Calls an instance method; `signature` is its JNI method signature, and the
  /// arguments must match it. The result has the signature's return type.
  static Result<JavaValue> Call(const JavaObject& target, std::string_view method, std::string_view signature,
                                std::initializer_list<JavaValue> args = {});
  /// A call whose result is an object; a null result is an error.
  static Result<JavaObject> CallObject(const JavaObject& target, std::string_view method, std::string_view signature,
                                       std::initializer_list<JavaValue> args = {});
  /// A Java string.
  static Result<JavaObject> NewString(std::string_view utf8);
  /// The text of a Java string object (modified UTF-8).
  static Result<std::string> GetString(const JavaObject& string);
};

/// A Java object implementing one interface by name (a java.lang.reflect.Proxy)
/// whose calls run `handler` on the calling Java thread. The proxy finds its C++
/// side by a handle: once this object is destroyed the handle is rejected, and the
/// Java calls that still arrive get the default result of their return type
/// (false, 0, null). Destruction waits for a call that is running on another thread,
/// so a handler never runs after its owner is gone; a handler must therefore not
/// wait for the thread that destroys its proxy. equals, hashCode and toString are
/// answered by the bridge.
class JavaProxy {
 public:
  using Handler = std::function<JavaValue(std::string_view method, std::span<const JavaValue> args)>;

  /// `interfaceName` is the binary name ("android.view.View$OnGenericMotionListener").
  static Result<std::unique_ptr<JavaProxy>> Create(std::string_view interfaceName, Handler handler);
  /// A java.lang.Runnable whose run() calls `run`.
  static Result<std::unique_ptr<JavaProxy>> CreateRunnable(std::function<void()> run);

  ~JavaProxy();
  JavaProxy(const JavaProxy&) = delete;
  JavaProxy& operator=(const JavaProxy&) = delete;

  /// The Java proxy object, to pass to Java calls.
  const JavaObject& object() const { return _object; }
  std::uint64_t handle() const { return _handle; }

 private:
  JavaProxy(std::uint64_t handle, JavaObject object) : _handle(handle), _object(std::move(object)) {}
  std::uint64_t _handle;
  JavaObject _object;
};

}  // namespace engine
