// The Android build's entry into the bridge: when the app's activity loads the game's
// native library, the VM calls JNI_OnLoad on a thread whose class loader sees the
// app's classes, so the bridge is installed there and the platform set to Android.
// Other builds compile nothing here.
#if defined(__ANDROID__) && defined(AIMWELL_HAS_JNI)

#include <jni.h>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/JavaBridge.h"

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
  engine::Application::SetPlatform(engine::RuntimePlatform::Android);
  if (engine::Status s = engine::JavaBridge::Initialize(reinterpret_cast<engine::JavaVm*>(vm)); !s)
    engine::Log::Error(s.error());
  return JNI_VERSION_1_6;
}

#endif
