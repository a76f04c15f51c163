// The JNI bridge's operations: classes, static fields, method calls and strings.
#if defined(AIMWELL_HAS_JNI)

#include <array>
#include <string>

#include "platform/android/Jni.h"

namespace engine {
namespace {

// Sizes the fixed array that Call hands to JNI; Marshal refuses a ninth argument before it could
// write past the end.
constexpr std::size_t MAX_ARGS = 8;

template <typename T>
Result<T> Fail(std::string text) {
  return Result<T>::Failure("Java bridge: " + std::move(text));
}

/// The JavaValue type a JNI type character stands for; Void for an unknown one.
JavaValue::Type TypeOf(char c) {
  switch (c) {
    case 'Z':
      return JavaValue::Type::Bool;
    // Byte, char, short and int parameters all take an Int value; Marshal narrows it to the exact
    // JNI type.
    case 'B':
    case 'C':
    case 'S':
    case 'I':
      return JavaValue::Type::Int;
    case 'J':
      return JavaValue::Type::Long;
    case 'F':
      return JavaValue::Type::Float;
    case 'D':
      return JavaValue::Type::Double;
    case 'L':
    case '[':
      return JavaValue::Type::Object;
    // Void never equals the type of an argument that carries a value, so Marshal reports an
    // unknown character as a mismatch.
    default:
      return JavaValue::Type::Void;
  }
}

/// Skips one JNI type at `pos`; npos when malformed.
std::size_t SkipType(std::string_view sig, std::size_t pos) {
  while (pos < sig.size() && sig[pos] == '[') ++pos;
  // Brackets with no element type after them, as in "([", are malformed.
  if (pos >= sig.size()) return std::string_view::npos;
  if (sig[pos] != 'L') return pos + 1;
  // A class name runs to its semicolon: in "(Ljava/lang/String;I)V" the type at 1 ends at 18, so
  // 19, the 'I', is returned.
  const std::size_t end = sig.find(';', pos);
  return end == std::string_view::npos ? end : end + 1;
}

/// Checks the arguments against the signature and fills `out`; the return type's
/// character is stored in `returnType`. An error text when they do not match.
std::string Marshal(std::string_view sig, std::initializer_list<JavaValue> args, std::array<jvalue, MAX_ARGS>& out,
                    char& returnType) {
  if (sig.empty() || sig[0] != '(') return "malformed signature";
  std::size_t pos = 1;
  std::size_t index = 0;
  const JavaValue* arg = args.begin();
  while (pos < sig.size() && sig[pos] != ')') {
    // Must come before arg is read or out is written, since both advance with index.
    if (index >= args.size() || index >= MAX_ARGS) return "more parameters than arguments (at most 8)";
    // Only the first character of the type is compared. An array such as "[I" needs an Object
    // value, and the class of an object argument is not checked against the signature.
    const JavaValue::Type want = TypeOf(sig[pos]);
    if (want != arg->type) return "argument " + std::to_string(index + 1) + " does not match the signature";
    jvalue& v = out[index];
    switch (sig[pos]) {
      case 'Z':
        v.z = arg->b ? JNI_TRUE : JNI_FALSE;
        break;
      case 'B':
        // Narrowing keeps the low bits without an error: 300 passed for a byte arrives as 44.
        v.b = static_cast<jbyte>(arg->i);
        break;
      case 'C':
        v.c = static_cast<jchar>(arg->i);
        break;
      case 'S':
        v.s = static_cast<jshort>(arg->i);
        break;
      case 'I':
        v.i = static_cast<jint>(arg->i);
        break;
      case 'J':
        v.j = static_cast<jlong>(arg->i);
        break;
      case 'F':
        v.f = static_cast<jfloat>(arg->d);
        break;
      case 'D':
        v.d = arg->d;
        break;
      default:
        v.l = jni::Raw(arg->object);
        break;
    }
    pos = SkipType(sig, pos);
    if (pos == std::string_view::npos) return "malformed signature";
    ++index;
    ++arg;
  }
  // Requires the closing parenthesis and at least one character after it, so that the read of the
  // return type stays in range.
  if (pos >= sig.size() || pos + 1 >= sig.size()) return "malformed signature";
  if (index != args.size()) return "more arguments than parameters";
  returnType = sig[pos + 1];
  return {};
}

}  // namespace

// Checks for a VM, opens a local frame, then loads the class. The frame is declared after env and
// so is destroyed first, while env still exists. The class reference is local to that frame, hence
// the result goes through Keep.
Result<JavaObject> JavaBridge::FindClass(std::string_view className) {
  jni::State* state = jni::Installed();
  jni::ScopedEnv env;
  if (!state || !env) return Fail<JavaObject>("no Java VM");
  jni::LocalFrame frame(env.get());
  if (!frame.ok()) return Fail<JavaObject>("out of local references");
  Result<jclass> cls = jni::LoadClass(env.get(), *state, className);
  if (!cls) return Fail<JavaObject>(cls.error());
  return jni::Keep(env.get(), cls.value());
}

Result<JavaObject> JavaBridge::GetStaticObjectField(const JavaObject& javaClass, std::string_view field,
                                                    std::string_view signature) {
  jni::ScopedEnv env;
  if (!env) return Fail<JavaObject>("no Java VM");
  if (!javaClass) return Fail<JavaObject>("static field " + std::string(field) + " of a null class");
  jni::LocalFrame frame(env.get());
  if (!frame.ok()) return Fail<JavaObject>("out of local references");
  auto cls = static_cast<jclass>(jni::Raw(javaClass));
  const std::string name(field);
  const std::string sig(signature);
  // JNI matches name and type together, so the signature must be the field's exact type, such as
  // "Ljava/lang/String;". A null id comes with a pending Java exception, which is why the error
  // text is built from env.
  jfieldID id = env->GetStaticFieldID(cls, name.c_str(), sig.c_str());
  if (!id) return Fail<JavaObject>(jni::Failure(env.get(), name, "no such static field"));
  jobject value = env->GetStaticObjectField(cls, id);
  // Checked before Keep, because most JNI functions must not be called while an exception is
  // pending.
  if (std::optional<std::string> thrown = jni::TakeException(env.get())) return Fail<JavaObject>(name + ": " + *thrown);
  return jni::Keep(env.get(), value);
}

Result<JavaValue> JavaBridge::Call(const JavaObject& target, std::string_view method, std::string_view signature,
                                   std::initializer_list<JavaValue> args) {
  const std::string name(method);
  jni::ScopedEnv env;
  if (!env) return Fail<JavaValue>(name + ": no Java VM");
  if (!target) return Fail<JavaValue>(name + ": called on a null object");
  std::array<jvalue, MAX_ARGS> values{};
  char returnType = 'V';
  // Runs before the method is looked up or called: the Call...MethodA functions read the jvalue
  // array by the method's signature and check neither count nor types themselves.
  if (std::string bad = Marshal(signature, args, values, returnType); !bad.empty())
    return Fail<JavaValue>(name + ": " + bad);
  jni::LocalFrame frame(env.get());
  if (!frame.ok()) return Fail<JavaValue>(name + ": out of local references");
  jobject object = jni::Raw(target);
  // The lookup uses the object's runtime class, so inherited instance methods are found and static
  // ones are not. A target that came from FindClass is itself a java.lang.Class object, so its
  // methods are those of Class, not of the class it names.
  jclass cls = env->GetObjectClass(object);
  const std::string sig(signature);
  jmethodID id = env->GetMethodID(cls, name.c_str(), sig.c_str());
  if (!id) return Fail<JavaValue>(jni::Failure(env.get(), name, "no such method"));
  const jvalue* a = values.data();
  JavaValue result;
  // JNI has one call function per return type, and the one used must agree with the signature.
  // Byte, char, short and int results all widen to Int.
  switch (returnType) {
    case 'V':
      env->CallVoidMethodA(object, id, a);
      break;
    case 'Z':
      result = JavaValue::Bool(env->CallBooleanMethodA(object, id, a) == JNI_TRUE);
      break;
    case 'B':
      result = JavaValue::Int(env->CallByteMethodA(object, id, a));
      break;
    case 'C':
      // A Java char is unsigned, so this gives 0 to 65535, whereas the short below keeps its sign.
      result = JavaValue::Int(env->CallCharMethodA(object, id, a));
      break;
    case 'S':
      result = JavaValue::Int(env->CallShortMethodA(object, id, a));
      break;
    case 'I':
      result = JavaValue::Int(env->CallIntMethodA(object, id, a));
      break;
    case 'J':
      result = JavaValue::Long(env->CallLongMethodA(object, id, a));
      break;
    case 'F':
      result = JavaValue::Float(env->CallFloatMethodA(object, id, a));
      break;
    case 'D':
      result = JavaValue::Double(env->CallDoubleMethodA(object, id, a));
      break;
    default: {
      jobject r = env->CallObjectMethodA(object, id, a);
      // After a throw r is not a usable reference, so it is not kept; the check after the switch
      // turns the exception into the error.
      if (!env->ExceptionCheck()) result = JavaValue::Object(jni::Keep(env.get(), r));
      break;
    }
  }
  // One check serves every return type. A primitive result is meaningless when the method threw,
  // so it is dropped in favour of the error.
  if (std::optional<std::string> thrown = jni::TakeException(env.get())) return Fail<JavaValue>(name + ": " + *thrown);
  return result;
}

Result<JavaObject> JavaBridge::CallObject(const JavaObject& target, std::string_view method, std::string_view signature,
                                          std::initializer_list<JavaValue> args) {
  Result<JavaValue> r = Call(target, method, signature, args);
  // Passed on as it is, since Call has already added the "Java bridge: " prefix.
  if (!r) return Result<JavaObject>::Failure(r.error());
  // The type follows from the signature, so "()I" fails here, but only after the method has run
  // and had its effects.
  if (r->type != JavaValue::Type::Object) return Fail<JavaObject>(std::string(method) + ": result is not an object");
  if (!r->object) return Fail<JavaObject>(std::string(method) + ": returned null");
  return r->object;
}

Result<JavaObject> JavaBridge::NewString(std::string_view utf8) {
  jni::ScopedEnv env;
  if (!env) return Fail<JavaObject>("no Java VM");
  jni::LocalFrame frame(env.get());
  if (!frame.ok()) return Fail<JavaObject>("out of local references");
  // NewStringUTF reads up to a terminating zero, which a string_view does not promise; the copy
  // supplies it.
  const std::string text(utf8);
  jstring s = env->NewStringUTF(text.c_str());
  if (!s) return Fail<JavaObject>(jni::Failure(env.get(), "NewString", "out of memory"));
  return jni::Keep(env.get(), s);
}

Result<std::string> JavaBridge::GetString(const JavaObject& string) {
  jni::ScopedEnv env;
  if (!env) return Fail<std::string>("no Java VM");
  if (!string) return Fail<std::string>("GetString of null");
  // The cast is unchecked: the caller must pass a reference to a java.lang.String.
  return jni::ToStdString(env.get(), static_cast<jstring>(jni::Raw(string)));
}

}  // namespace engine

#endif  // AIMWELL_HAS_JNI
