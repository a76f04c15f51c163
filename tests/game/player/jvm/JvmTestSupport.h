#pragma once
// One Java VM per test process, started through the invocation API with the engine's
// Java classes and the Android stand-ins on its class path, -Xcheck:jni on, and every
// line the VM prints kept so a test can check that JNI use drew no warning. The
// tests drive the stand-ins through com.aimwell.test.Stage with plain JNI calls.

#include <jni.h>

#include <string>
#include <vector>

namespace jvmtest {

/// The VM (started on first use, on the calling thread, which stays attached).
JavaVM* Vm();
/// The main thread's environment.
JNIEnv* MainEnv();
/// What the VM has printed so far.
std::vector<std::string> VmOutput();
void ClearVmOutput();

/// Static methods of com.aimwell.test.Stage; a Java exception fails the test.
jobject NewActivity(bool throwing);  // a global reference, also set as currentActivity
void ClearActivity();
bool Dispatch(jobject activity, int source, float x, float y);
void Drain(jobject activity);
std::string Calls(jobject activity);
void StartFlood(jobject activity, float x, float y);
long long FloodDispatched();
bool StopFlood(jobject activity);

}  // namespace jvmtest
