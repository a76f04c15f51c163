#pragma once
// What the JNI bridge's files share: the installed VM with the classes and method ids
// looked up once, the per-call environment (attaching a thread the VM does not know),
// a frame that releases the call's local references, and exceptions as text.

#include <jni.h>

#include <atomic>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/platform/JavaBridge.h"

namespace engine {

/// A global reference; released (attaching the thread if needed) with the last copy.
struct JavaRef {
  explicit JavaRef(jobject g) : global(g) {}
  ~JavaRef();
  JavaRef(const JavaRef&) = delete;
  JavaRef& operator=(const JavaRef&) = delete;
  jobject global;
};

namespace jni {

/// Everything looked up once by Initialize; every reference is global.
struct State {
  JavaVM* vm = nullptr;
  jobject classLoader = nullptr;
  jmethodID loadClass = nullptr;
  jclass handlerClass = nullptr;
  jmethodID handlerInit = nullptr;
  jfieldID handlerHandle = nullptr;
  jclass proxyClass = nullptr;
  jmethodID newProxyInstance = nullptr;
  jclass classClass = nullptr;
  jclass objectClass = nullptr;
  jmethodID objectToString = nullptr;
  jmethodID objectHashCode = nullptr;
  jmethodID methodGetName = nullptr;
  jmethodID methodGetReturnType = nullptr;
  jmethodID methodGetDeclaringClass = nullptr;
  jclass systemClass = nullptr;
  jmethodID identityHashCode = nullptr;
  struct Box {
    jclass boxClass = nullptr;    // java.lang.Integer, ...
    jobject primitive = nullptr;  // Integer.TYPE, ...
    jmethodID valueOf = nullptr;
    jmethodID unbox = nullptr;  // intValue, ...
  };
  Box boolean, integer, longValue, floatValue, doubleValue;
  jobject voidType = nullptr;
};

/// The installed state, or nullptr. Set after everything in it is filled.
State* Installed();

/// The calling thread's environment for the duration of one bridge operation.
class ScopedEnv {
 public:
  ScopedEnv();
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  JNIEnv* get() const { return _env; }
  JNIEnv* operator->() const { return _env; }
  explicit operator bool() const { return _env != nullptr; }

 private:
  JavaVM* _vm = nullptr;
  JNIEnv* _env = nullptr;
  bool _attached = false;
};

/// A local reference frame: every local reference made while it lives is released
/// when it goes.
class LocalFrame {
 public:
  explicit LocalFrame(JNIEnv* env, jint capacity = 16);
  ~LocalFrame();
  LocalFrame(const LocalFrame&) = delete;
  LocalFrame& operator=(const LocalFrame&) = delete;
  bool ok() const { return _pushed; }

 private:
  JNIEnv* _env;
  bool _pushed;
};

/// Clears a pending exception and returns its text ("java.lang.X: message").
std::optional<std::string> TakeException(JNIEnv* env);
/// `what` failed: the pending exception's text, else `fallback`.
std::string Failure(JNIEnv* env, std::string_view what, std::string_view fallback);
/// A new global reference to `local` as a JavaObject (null stays null).
JavaObject Keep(JNIEnv* env, jobject local);
inline jobject Raw(const JavaObject& o) { return o ? o.ref()->global : nullptr; }
std::string ToStdString(JNIEnv* env, jstring s);
/// A class through the bridge's class loader (works on any thread); a local reference.
Result<jclass> LoadClass(JNIEnv* env, const State& state, std::string_view className);
/// The native side of NativeInvocationHandler.invoke.
jobject JNICALL NativeInvoke(JNIEnv* env, jobject self, jobject proxy, jobject method, jobjectArray args);

}  // namespace jni
}  // namespace engine
