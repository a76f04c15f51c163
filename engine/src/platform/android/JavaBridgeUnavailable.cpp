// The bridge of a build without jni.h: it compiles everywhere and every operation
// fails with an error result.
#if !defined(AIMWELL_HAS_JNI)

#include "engine/platform/JavaBridge.h"

namespace engine {
namespace {
// Shared by all the failing operations below, so the caller sees the same reason whichever one it
// tries first.
constexpr const char* NOT_BUILT = "Java bridge: not built into this program (no jni.h at build time)";
}  // namespace

// Gives the type a definition in this build too, where there is no Java reference to hold.
struct JavaRef {};

// Fixed at build time, which lets a caller tell this build apart from one whose bridge is merely
// not ready.
bool JavaBridge::compiledWithJni() { return false; }
Status JavaBridge::Initialize(JavaVm*) { return Status::Failure(NOT_BUILT); }
// There is no state to release, so calling this without a successful Initialize does nothing.
void JavaBridge::Shutdown() {}
bool JavaBridge::ready() { return false; }
Result<JavaObject> JavaBridge::FindClass(std::string_view) { return Result<JavaObject>::Failure(NOT_BUILT); }
Result<JavaObject> JavaBridge::GetStaticObjectField(const JavaObject&, std::string_view, std::string_view) {
  return Result<JavaObject>::Failure(NOT_BUILT);
}
// The signature and arguments are not examined, so even a malformed call reports NOT_BUILT.
Result<JavaValue> JavaBridge::Call(const JavaObject&, std::string_view, std::string_view,
                                   std::initializer_list<JavaValue>) {
  return Result<JavaValue>::Failure(NOT_BUILT);
}
Result<JavaObject> JavaBridge::CallObject(const JavaObject&, std::string_view, std::string_view,
                                          std::initializer_list<JavaValue>) {
  return Result<JavaObject>::Failure(NOT_BUILT);
}
Result<JavaObject> JavaBridge::NewString(std::string_view) { return Result<JavaObject>::Failure(NOT_BUILT); }
Result<std::string> JavaBridge::GetString(const JavaObject&) { return Result<std::string>::Failure(NOT_BUILT); }
// The handler is taken by value and destroyed unused when the call ends.
Result<std::unique_ptr<JavaProxy>> JavaProxy::Create(std::string_view, Handler) {
  return Result<std::unique_ptr<JavaProxy>>::Failure(NOT_BUILT);
}
Result<std::unique_ptr<JavaProxy>> JavaProxy::CreateRunnable(std::function<void()>) {
  return Result<std::unique_ptr<JavaProxy>>::Failure(NOT_BUILT);
}

}  // namespace engine

#endif  // !AIMWELL_HAS_JNI
