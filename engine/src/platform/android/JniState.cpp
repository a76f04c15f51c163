// The JNI bridge's installed VM, per-call environments, local frames and exceptions.
#if defined(AIMWELL_HAS_JNI)

#include <algorithm>
#include <mutex>
#include <string>

#include "platform/android/Jni.h"

namespace engine {
namespace jni {
namespace {

// The slashed form is what FindClass expects; LoadClass is the one that turns slashes into dots.
constexpr const char* HANDLER_CLASS = "com/aimwell/engine/NativeInvocationHandler";

std::atomic<State*> g_installed{nullptr};
std::mutex g_installLock;
// The one State there is: g_installed is either null or points here. Initialize and Shutdown
// change it while holding g_installLock, and readers reach it through Installed().
State g_state;

// FindClass gives a local reference, which dies when the native call returns and is valid on one
// thread only, so a global one is kept instead. On null the exception stays pending for the
// caller's Failure to turn into text.
jclass GlobalClass(JNIEnv* env, const char* name) {
  jclass local = env->FindClass(name);
  if (!local) return nullptr;
  auto global = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  return global;
}

// Builds both signatures from the class name and the primitive's code: java/lang/Integer with "I"
// gives "(I)Ljava/lang/Integer;" for valueOf and "()I" for intValue. A failure returns early with
// the box partly filled, which Release copes with.
Status LookUpBox(JNIEnv* env, State::Box& box, const char* className, const char* primitiveSig, const char* unboxName) {
  box.boxClass = GlobalClass(env, className);
  if (!box.boxClass) return Status::Failure(Failure(env, className, "class not found"));
  jfieldID type = env->GetStaticFieldID(box.boxClass, "TYPE", "Ljava/lang/Class;");
  if (!type) return Status::Failure(Failure(env, className, "no TYPE field"));
  jobject primitive = env->GetStaticObjectField(box.boxClass, type);
  box.primitive = env->NewGlobalRef(primitive);
  env->DeleteLocalRef(primitive);
  const std::string valueOfSig = std::string("(") + primitiveSig + ")L" + className + ";";
  box.valueOf = env->GetStaticMethodID(box.boxClass, "valueOf", valueOfSig.c_str());
  if (!box.valueOf) return Status::Failure(Failure(env, className, "no valueOf"));
  const std::string unboxSig = std::string("()") + primitiveSig;
  box.unbox = env->GetMethodID(box.boxClass, unboxName, unboxSig.c_str());
  if (!box.unbox) return Status::Failure(Failure(env, className, "no unboxing method"));
  return {};
}

// Fills `s` step by step and stops at the first failure, leaving what was already made for
// Initialize to release. Until objectToString is found, TakeException has no way to describe an
// exception, so a missing handler class reads "unknown Java exception" after its name.
Status LookUp(JNIEnv* env, State& s) {
  s.handlerClass = GlobalClass(env, HANDLER_CLASS);
  if (!s.handlerClass) return Status::Failure(Failure(env, HANDLER_CLASS, "class not found"));
  s.handlerInit = env->GetMethodID(s.handlerClass, "<init>", "(J)V");
  // A failed lookup leaves an exception pending, and JNI forbids further lookups until it is
  // cleared. The chain skips the second lookup in that case, so one check covers both; the chains
  // below work the same way.
  s.handlerHandle = s.handlerInit ? env->GetFieldID(s.handlerClass, "handle", "J") : nullptr;
  if (!s.handlerHandle) return Status::Failure(Failure(env, HANDLER_CLASS, "constructor or handle missing"));

  s.classClass = GlobalClass(env, "java/lang/Class");
  if (!s.classClass) return Status::Failure(Failure(env, "java.lang.Class", "class not found"));
  jmethodID getClassLoader = env->GetMethodID(s.classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
  if (!getClassLoader) return Status::Failure(Failure(env, "getClassLoader", "method not found"));
  // The handler class was loaded by the application's own loader, so that loader can also find the
  // application's other classes. LoadClass depends on it.
  jobject loader = env->CallObjectMethod(s.handlerClass, getClassLoader);
  if (env->ExceptionCheck() || !loader) return Status::Failure(Failure(env, "getClassLoader", "no class loader"));
  s.classLoader = env->NewGlobalRef(loader);
  env->DeleteLocalRef(loader);
  jclass loaderClass = env->FindClass("java/lang/ClassLoader");
  if (!loaderClass) return Status::Failure(Failure(env, "java.lang.ClassLoader", "class not found"));
  s.loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
  env->DeleteLocalRef(loaderClass);
  if (!s.loadClass) return Status::Failure(Failure(env, "loadClass", "method not found"));

  s.proxyClass = GlobalClass(env, "java/lang/reflect/Proxy");
  if (!s.proxyClass) return Status::Failure(Failure(env, "java.lang.reflect.Proxy", "class not found"));
  s.newProxyInstance = env->GetStaticMethodID(
      s.proxyClass, "newProxyInstance",
      "(Ljava/lang/ClassLoader;[Ljava/lang/Class;Ljava/lang/reflect/InvocationHandler;)Ljava/lang/Object;");
  if (!s.newProxyInstance) return Status::Failure(Failure(env, "newProxyInstance", "method not found"));

  s.objectClass = GlobalClass(env, "java/lang/Object");
  if (!s.objectClass) return Status::Failure(Failure(env, "java.lang.Object", "class not found"));
  s.objectToString = env->GetMethodID(s.objectClass, "toString", "()Ljava/lang/String;");
  s.objectHashCode = s.objectToString ? env->GetMethodID(s.objectClass, "hashCode", "()I") : nullptr;
  if (!s.objectHashCode) return Status::Failure(Failure(env, "java.lang.Object", "methods not found"));

  // A local reference is enough here: only the method ids are kept, and they stay valid as long as
  // the class is loaded.
  jclass methodClass = env->FindClass("java/lang/reflect/Method");
  if (!methodClass) return Status::Failure(Failure(env, "java.lang.reflect.Method", "class not found"));
  s.methodGetName = env->GetMethodID(methodClass, "getName", "()Ljava/lang/String;");
  s.methodGetReturnType =
      s.methodGetName ? env->GetMethodID(methodClass, "getReturnType", "()Ljava/lang/Class;") : nullptr;
  s.methodGetDeclaringClass =
      s.methodGetReturnType ? env->GetMethodID(methodClass, "getDeclaringClass", "()Ljava/lang/Class;") : nullptr;
  env->DeleteLocalRef(methodClass);
  if (!s.methodGetDeclaringClass) return Status::Failure(Failure(env, "java.lang.reflect.Method", "methods not found"));

  s.systemClass = GlobalClass(env, "java/lang/System");
  s.identityHashCode =
      s.systemClass ? env->GetStaticMethodID(s.systemClass, "identityHashCode", "(Ljava/lang/Object;)I") : nullptr;
  if (!s.identityHashCode) return Status::Failure(Failure(env, "java.lang.System", "identityHashCode not found"));

  // The list is built before the loop starts, so all five lookups run even if the first one fails.
  // That works because Failure clears the pending exception each time; the first failed status in
  // list order is returned.
  for (Status st : {LookUpBox(env, s.boolean, "java/lang/Boolean", "Z", "booleanValue"),
                    LookUpBox(env, s.integer, "java/lang/Integer", "I", "intValue"),
                    LookUpBox(env, s.longValue, "java/lang/Long", "J", "longValue"),
                    LookUpBox(env, s.floatValue, "java/lang/Float", "F", "floatValue"),
                    LookUpBox(env, s.doubleValue, "java/lang/Double", "D", "doubleValue")})
    if (!st) return st;
  // Void has no valueOf or unboxing method, so LookUpBox would fail on it; only its TYPE, the
  // class of `void`, is needed.
  jclass voidClass = env->FindClass("java/lang/Void");
  jfieldID voidType = voidClass ? env->GetStaticFieldID(voidClass, "TYPE", "Ljava/lang/Class;") : nullptr;
  if (!voidType) return Status::Failure(Failure(env, "java.lang.Void", "no TYPE field"));
  jobject v = env->GetStaticObjectField(voidClass, voidType);
  s.voidType = env->NewGlobalRef(v);
  env->DeleteLocalRef(v);
  env->DeleteLocalRef(voidClass);

  // The signature lists the Java parameters of NativeInvoke, those after env and self, and must
  // change together with them. Registering comes last, so a failed lookup above leaves no native
  // method bound.
  const JNINativeMethod natives[] = {
      {const_cast<char*>("invoke"),
       const_cast<char*>("(Ljava/lang/Object;Ljava/lang/reflect/Method;[Ljava/lang/Object;)Ljava/lang/Object;"),
       reinterpret_cast<void*>(&NativeInvoke)}};
  if (env->RegisterNatives(s.handlerClass, natives, 1) != JNI_OK)
    return Status::Failure(Failure(env, "RegisterNatives", "refused"));
  return {};
}

// Null entries are skipped, so this serves a half-filled state after a failed LookUp as well as a
// full one in Shutdown. The reset also drops the method ids, which must not be used once their
// classes may be unloaded.
void Release(JNIEnv* env, State& s) {
  // Each global reference in State has to be listed here, or it leaks on Shutdown; method and
  // field ids are not references and need no release.
  jobject globals[] = {s.classLoader,
                       s.handlerClass,
                       s.proxyClass,
                       s.classClass,
                       s.objectClass,
                       s.systemClass,
                       s.boolean.boxClass,
                       s.boolean.primitive,
                       s.integer.boxClass,
                       s.integer.primitive,
                       s.longValue.boxClass,
                       s.longValue.primitive,
                       s.floatValue.boxClass,
                       s.floatValue.primitive,
                       s.doubleValue.boxClass,
                       s.doubleValue.primitive,
                       s.voidType};
  for (jobject g : globals)
    if (g) env->DeleteGlobalRef(g);
  s = State{};
}

}  // namespace

// The acquire pairs with the release store in Initialize: a thread that sees the pointer also sees
// the filled fields behind it.
State* Installed() { return g_installed.load(std::memory_order_acquire); }

// Ends in one of three ways: the thread was already attached and its environment is borrowed, it
// was detached and gets attached here, or the environment stays null. Callers must test for null,
// which is also the result while nothing is installed.
ScopedEnv::ScopedEnv() {
  State* s = Installed();
  if (!s) return;
  _vm = s->vm;
  const jint got = _vm->GetEnv(reinterpret_cast<void**>(&_env), JNI_VERSION_1_6);
  if (got == JNI_OK) return;
  _env = nullptr;
  if (got != JNI_EDETACHED) return;
#if defined(__ANDROID__)
  // Android's jni.h declares this parameter as JNIEnv**, the desktop JDK's as void**.
  const jint attached = _vm->AttachCurrentThread(&_env, nullptr);
#else
  const jint attached = _vm->AttachCurrentThread(reinterpret_cast<void**>(&_env), nullptr);
#endif
  if (attached == JNI_OK)
    _attached = true;
  else
    _env = nullptr;
}

ScopedEnv::~ScopedEnv() {
  // Only the scope that attached the thread detaches it. A nested ScopedEnv finds the thread
  // attached and leaves it so; detaching there would invalidate the outer scope's environment and
  // local references.
  if (_attached) _vm->DetachCurrentThread();
}

LocalFrame::LocalFrame(JNIEnv* env, jint capacity) : _env(env), _pushed(env->PushLocalFrame(capacity) == JNI_OK) {
  if (!_pushed) TakeException(env);  // OutOfMemoryError: the caller reports the failure
}

LocalFrame::~LocalFrame() {
  // Null means no reference is carried out of the frame; an object needed afterwards must be made
  // global first, as Keep does.
  if (_pushed) _env->PopLocalFrame(nullptr);
}

std::optional<std::string> TakeException(JNIEnv* env) {
  if (!env->ExceptionCheck()) return std::nullopt;
  // The throwable is fetched before the clear, which would lose it, and the clear comes before
  // toString, since Java methods must not be called with an exception pending.
  jthrowable thrown = env->ExceptionOccurred();
  env->ExceptionClear();
  std::string text = "unknown Java exception";
  // During Initialize the state is not installed yet but toString may be looked up.
  State* s = Installed();
  const jmethodID toString = s ? s->objectToString : g_state.objectToString;
  if (thrown && toString) {
    auto described = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
    if (env->ExceptionCheck())
      env->ExceptionClear();  // toString threw: keep the generic text
    else if (described)
      text = ToStdString(env, described);
    if (described) env->DeleteLocalRef(described);
  }
  if (thrown) env->DeleteLocalRef(thrown);
  return text;
}

// Also clears the exception, so the caller can go on using JNI. With nothing pending, "loadClass"
// and "method not found" give "loadClass: method not found".
std::string Failure(JNIEnv* env, std::string_view what, std::string_view fallback) {
  std::optional<std::string> thrown = TakeException(env);
  return std::string(what) + ": " + (thrown ? *thrown : std::string(fallback));
}

// The result is also null when the VM cannot make the global reference. The local reference is
// left to the caller or its frame.
JavaObject Keep(JNIEnv* env, jobject local) {
  if (!local) return {};
  jobject global = env->NewGlobalRef(local);
  if (!global) return {};
  return JavaObject(std::make_shared<JavaRef>(global));
}

// The bytes are JNI's modified UTF-8, where U+0000 is written as two non-zero bytes, so the copy
// does not stop at one inside the string. Null and a failed conversion both give an empty string.
std::string ToStdString(JNIEnv* env, jstring s) {
  if (!s) return {};
  const char* chars = env->GetStringUTFChars(s, nullptr);
  if (!chars) {
    TakeException(env);
    return {};
  }
  std::string out(chars);
  env->ReleaseStringUTFChars(s, chars);
  return out;
}

// FindClass on a thread attached from native code sees only the system's classes, hence the stored
// loader. It wants dotted names, so "java/lang/String" is turned into "java.lang.String" and
// either form is accepted.
Result<jclass> LoadClass(JNIEnv* env, const State& state, std::string_view className) {
  std::string dotted(className);
  std::replace(dotted.begin(), dotted.end(), '/', '.');
  jstring name = env->NewStringUTF(dotted.c_str());
  if (!name) return Result<jclass>::Failure(Failure(env, dotted, "out of memory"));
  auto cls = static_cast<jclass>(env->CallObjectMethod(state.classLoader, state.loadClass, name));
  env->DeleteLocalRef(name);
  if (env->ExceptionCheck() || !cls) return Result<jclass>::Failure(Failure(env, dotted, "class not found"));
  return cls;
}

}  // namespace jni

JavaRef::~JavaRef() {
  // Released with a VM call only while the bridge is installed; after Shutdown the
  // VM may be gone.
  jni::ScopedEnv env;
  if (env) env->DeleteGlobalRef(global);
}

bool JavaBridge::compiledWithJni() { return true; }

// Calling it again with the same VM succeeds and changes nothing; a different VM is refused until
// Shutdown. The thread is not attached here, because FindClass must resolve the handler class
// through the calling Java code's loader.
Status JavaBridge::Initialize(JavaVm* vm) {
  if (!vm) return Status::Failure("Java bridge: no Java VM");
  std::lock_guard lock(jni::g_installLock);
  auto* javaVm = reinterpret_cast<JavaVM*>(vm);
  if (jni::State* s = jni::Installed()) {
    if (s->vm == javaVm) return {};
    return Status::Failure("Java bridge: another Java VM is already installed");
  }
  JNIEnv* env = nullptr;
  if (javaVm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK)
    return Status::Failure("Java bridge: Initialize must run on a thread attached to the Java VM");
  jni::State& s = jni::g_state;
  s = jni::State{};
  s.vm = javaVm;
  Status looked = jni::LookUp(env, s);
  if (!looked) {
    jni::TakeException(env);
    jni::Release(env, s);
    return Status::Failure("Java bridge: " + looked.error());
  }
  // Published only after LookUp has succeeded, so other threads never see a partly filled state.
  jni::g_installed.store(&s, std::memory_order_release);
  return {};
}

void JavaBridge::Shutdown() {
  std::lock_guard lock(jni::g_installLock);
  jni::State* s = jni::Installed();
  if (!s) return;
  // Must be created before the pointer is cleared, since it finds the VM through Installed(). It
  // keeps its own copy of the VM pointer, so it can still detach after Release has reset the
  // state.
  jni::ScopedEnv env;
  jni::g_installed.store(nullptr, std::memory_order_release);
  if (env) {
    // Needs the handler class, so it precedes Release. Java calls to `invoke` made after it throw
    // UnsatisfiedLinkError.
    env->UnregisterNatives(s->handlerClass);
    jni::Release(env.get(), *s);
  }
}

bool JavaBridge::ready() { return jni::Installed() != nullptr; }

}  // namespace engine

#endif  // AIMWELL_HAS_JNI
