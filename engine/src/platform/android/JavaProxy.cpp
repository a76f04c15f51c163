// Proxies: Java objects implementing an interface by name whose calls reach C++
// handlers through the native NativeInvocationHandler.invoke.
#if defined(AIMWELL_HAS_JNI)

#include <array>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "platform/android/Jni.h"
#include "platform/android/ProxyRegistry.h"

namespace engine {
namespace {

// Sizes the array NativeInvoke fills; arguments past the eighth do not reach the handler.
constexpr std::size_t MAX_PROXY_ARGS = 8;

template <typename T>
Result<T> Fail(std::string text) {
  return Result<T>::Failure("Java bridge: " + std::move(text));
}

/// A boxed primitive as a JavaValue; any other object as an object value.
JavaValue Unbox(JNIEnv* env, const jni::State& s, jobject arg) {
  // Must come first: JNI's IsInstanceOf answers true for a null reference with any class, so null
  // would otherwise be unboxed as a Boolean.
  if (!arg) return JavaValue::Object({});
  if (env->IsInstanceOf(arg, s.boolean.boxClass))
    return JavaValue::Bool(env->CallBooleanMethod(arg, s.boolean.unbox) == JNI_TRUE);
  if (env->IsInstanceOf(arg, s.integer.boxClass)) return JavaValue::Int(env->CallIntMethod(arg, s.integer.unbox));
  if (env->IsInstanceOf(arg, s.longValue.boxClass)) return JavaValue::Long(env->CallLongMethod(arg, s.longValue.unbox));
  if (env->IsInstanceOf(arg, s.floatValue.boxClass))
    return JavaValue::Float(env->CallFloatMethod(arg, s.floatValue.unbox));
  if (env->IsInstanceOf(arg, s.doubleValue.boxClass))
    return JavaValue::Double(env->CallDoubleMethod(arg, s.doubleValue.unbox));
  // Keep is needed because NativeInvoke deletes the local reference right after this returns.
  return JavaValue::Object(jni::Keep(env, arg));
}

/// What the proxy returns for a method of `returnType`: `value` boxed when it fits
/// the type, else the type's default (false, 0, null). A local reference.
jobject Box(JNIEnv* env, const jni::State& s, jobject returnType, const JavaValue& value) {
  using T = JavaValue::Type;
  auto is = [&](jobject primitive) { return env->IsSameObject(returnType, primitive) == JNI_TRUE; };
  // A void method has no result, so whatever the handler returned is ignored.
  if (is(s.voidType)) return nullptr;
  // Primitive results must not be null: java.lang.reflect.Proxy throws a NullPointerException when
  // a handler returns null for one. Hence the boxed defaults here and below.
  if (is(s.boolean.primitive))
    return env->CallStaticObjectMethod(s.boolean.boxClass, s.boolean.valueOf,
                                       value.type == T::Bool && value.b ? JNI_TRUE : JNI_FALSE);
  // Widths mix within a family but not across: an Int fits a long method, while an Int returned
  // for a double method gives 0.0. A Long for an int method keeps its low 32 bits, so 5000000000
  // becomes 705032704.
  const bool integral = value.type == T::Int || value.type == T::Long;
  const bool floating = value.type == T::Float || value.type == T::Double;
  if (is(s.integer.primitive))
    return env->CallStaticObjectMethod(s.integer.boxClass, s.integer.valueOf,
                                       static_cast<jint>(integral ? value.i : 0));
  if (is(s.longValue.primitive))
    return env->CallStaticObjectMethod(s.longValue.boxClass, s.longValue.valueOf,
                                       static_cast<jlong>(integral ? value.i : 0));
  if (is(s.floatValue.primitive))
    return env->CallStaticObjectMethod(s.floatValue.boxClass, s.floatValue.valueOf,
                                       static_cast<jfloat>(floating ? value.d : 0.0));
  if (is(s.doubleValue.primitive))
    return env->CallStaticObjectMethod(s.doubleValue.boxClass, s.doubleValue.valueOf, floating ? value.d : 0.0);
  // Short, byte and char results are not routed through proxies; null for an object.
  if (value.type == T::Object && value.object) return env->NewLocalRef(jni::Raw(value.object));
  // Also reached when the handler gives a number or nothing for a method that returns an object.
  return nullptr;
}

/// equals, hashCode and toString of java.lang.Object, answered here for every proxy.
jobject ObjectMethod(JNIEnv* env, const jni::State& s, std::string_view name, jobject proxy, jobjectArray args,
                     jlong handle) {
  // Uses the identity hash because calling hashCode on the proxy would come straight back into
  // NativeInvoke without end.
  if (name == "hashCode") {
    const jint hash = env->CallStaticIntMethod(s.systemClass, s.identityHashCode, proxy);
    if (env->ExceptionCheck()) return nullptr;  // reported by the caller
    return env->CallStaticObjectMethod(s.integer.boxClass, s.integer.valueOf, hash);
  }
  // Identity comparison, in step with the identity hash above. A null argument gives false.
  if (name == "equals") {
    jobject other = args && env->GetArrayLength(args) > 0 ? env->GetObjectArrayElement(args, 0) : nullptr;
    if (env->ExceptionCheck()) return nullptr;
    const bool same = env->IsSameObject(proxy, other) == JNI_TRUE;
    return env->CallStaticObjectMethod(s.boolean.boxClass, s.boolean.valueOf, same ? JNI_TRUE : JNI_FALSE);
  }
  // Java routes just three Object methods to an invocation handler, so what remains is toString.
  // Handle 7 reads "JavaProxy#7".
  const std::string text = "JavaProxy#" + std::to_string(handle);
  return env->NewStringUTF(text.c_str());
}

}  // namespace

namespace jni {

// Native body of the invocation handler: Java calls it for each method invoked on a proxy. It
// reads the method's name, declaring class and return type, answers Object's methods itself and
// sends the others to the registered handler, then boxes the answer for Java. It runs on whichever
// thread made the Java call.
jobject JNICALL NativeInvoke(JNIEnv* env, jobject self, jobject proxy, jobject method, jobjectArray args) {
  State* s = Installed();
  if (!s || env->PushLocalFrame(32) != JNI_OK) return nullptr;  // an OutOfMemoryError stays pending for Java
  jobject result = nullptr;
  // The registry key that Create passed to the handler object's constructor.
  const jlong handle = env->GetLongField(self, s->handlerHandle);
  auto name = static_cast<jstring>(env->CallObjectMethod(method, s->methodGetName));
  jobject declaring = nullptr;
  jobject returnType = nullptr;
  // Each lookup runs only if the one before succeeded, as JNI calls are not allowed with an
  // exception pending. A failure anywhere leaves returnType null.
  if (!env->ExceptionCheck() && name) declaring = env->CallObjectMethod(method, s->methodGetDeclaringClass);
  if (!env->ExceptionCheck() && declaring) returnType = env->CallObjectMethod(method, s->methodGetReturnType);
  if (env->ExceptionCheck() || !returnType) {
    Log::Error(Failure(env, "Java proxy call", "method not readable"));
    return env->PopLocalFrame(nullptr);
  }
  const std::string methodName = ToStdString(env, name);
  // These methods never reach the C++ handler, so they do not depend on the handle still being
  // registered.
  if (env->IsSameObject(declaring, s->objectClass)) {
    result = ObjectMethod(env, *s, methodName, proxy, args, handle);
  } else {
    std::array<JavaValue, MAX_PROXY_ARGS> values{};
    // Java passes a null array, not an empty one, for a method without parameters.
    const jsize count = args ? std::min<jsize>(env->GetArrayLength(args), MAX_PROXY_ARGS) : 0;
    for (jsize i = 0; i < count; ++i) {
      jobject arg = env->GetObjectArrayElement(args, i);
      values[static_cast<std::size_t>(i)] = Unbox(env, *s, arg);
      // Freed on each pass so that the arguments do not use up the frame's local references.
      env->DeleteLocalRef(arg);
    }
    JavaValue returned;
    if (!env->ExceptionCheck())
      ProxyRegistry::Get().Invoke(static_cast<std::uint64_t>(handle), methodName,
                                  std::span<const JavaValue>(values.data(), static_cast<std::size_t>(count)), returned);
    // A handle that is gone (or a failed read) answers with the type's default.
    if (std::optional<std::string> thrown = TakeException(env))
      Log::Error("Java proxy call " + methodName + ": " + *thrown);
    // Comes after the exception was taken, because Box calls into Java again.
    result = Box(env, *s, returnType, returned);
  }
  // Catches what ObjectMethod or Box threw. It is logged and cleared, so the Java caller gets null
  // in place of that exception.
  if (std::optional<std::string> thrown = TakeException(env)) {
    Log::Error("Java proxy call " + methodName + ": " + *thrown);
    result = nullptr;
  }
  // Frees the frame's references and returns result as a new local reference in the caller's
  // frame; result itself is invalid once the frame is popped.
  return env->PopLocalFrame(result);
}

}  // namespace jni

Result<std::unique_ptr<JavaProxy>> JavaProxy::Create(std::string_view interfaceName, Handler handler) {
  using R = Result<std::unique_ptr<JavaProxy>>;
  jni::State* s = jni::Installed();
  jni::ScopedEnv env;
  if (!s || !env) return Fail<std::unique_ptr<JavaProxy>>("no Java VM");
  jni::LocalFrame frame(env.get());
  if (!frame.ok()) return Fail<std::unique_ptr<JavaProxy>>("out of local references");
  Result<jclass> iface = jni::LoadClass(env.get(), *s, interfaceName);
  if (!iface) return Fail<std::unique_ptr<JavaProxy>>(iface.error());
  jobjectArray interfaces = env->NewObjectArray(1, s->classClass, iface.value());
  if (!interfaces) return Fail<std::unique_ptr<JavaProxy>>(jni::Failure(env.get(), "proxy", "out of memory"));

  // Registered before the Java object exists, because its constructor needs the handle. Every
  // failure from here on must remove the entry again; the returns above have nothing to undo.
  const std::uint64_t handle = ProxyRegistry::Get().Add(std::move(handler));
  jobject invocationHandler = env->NewObject(s->handlerClass, s->handlerInit, static_cast<jlong>(handle));
  // Skipped when the constructor failed, since its exception is still pending.
  jobject proxy = invocationHandler ? env->CallStaticObjectMethod(s->proxyClass, s->newProxyInstance, s->classLoader,
                                                                  interfaces, invocationHandler)
                                    : nullptr;
  if (env->ExceptionCheck() || !proxy) {
    ProxyRegistry::Get().Remove(handle);
    return Fail<std::unique_ptr<JavaProxy>>(
        jni::Failure(env.get(), "proxy for " + std::string(interfaceName), "not created"));
  }
  // The proxy is a local reference that ends with the frame, so a kept one goes into the JavaProxy
  // beside the handle.
  JavaObject kept = jni::Keep(env.get(), proxy);
  return R(std::unique_ptr<JavaProxy>(new JavaProxy(handle, std::move(kept))));
}

Result<std::unique_ptr<JavaProxy>> JavaProxy::CreateRunnable(std::function<void()> run) {
  // The callable moves into the handler and lives as long as it does. It must not be empty, as
  // calling an empty std::function throws.
  return Create("java.lang.Runnable", [run = std::move(run)](std::string_view method, std::span<const JavaValue>) {
    if (method == "run") run();
    return JavaValue::Void();
  });
}

}  // namespace engine

#endif  // AIMWELL_HAS_JNI
