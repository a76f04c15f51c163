#include "JvmTestSupport.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "engine/platform/JavaBridge.h"
#include "support/Sanitizers.h"

#if defined(AIMWELL_ASAN)
// HotSpot turns faults into Java exceptions and safepoints with its own SIGSEGV and
// SIGBUS handlers. AddressSanitizer's handlers would take those signals first and
// report a crash, so this program leaves them to the VM. Everything else ASan checks
// stays on.
extern "C" const char* __asan_default_options() { return "handle_segv=0:handle_sigbus=0:handle_sigfpe=0"; }
// The VM never frees its own bookkeeping at exit and keeps the pointers where the leak
// checker does not look. Only memory that the VM's allocator (or the JDK's zip
// library, opening the class path's jar) handed out is exempt: anything our code
// allocates, also when called from Java, is still checked.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:os::malloc\nleak:os::strdup\nleak:Java_java_util_zip_Inflater_init\n";
}
#endif

#if defined(AIMWELL_TSAN)
// HotSpot is not instrumented and synchronizes with its own atomics, so the C library
// calls it makes (locks, memset, sockets) look racy to ThreadSanitizer. Those calls
// made by the VM itself are ignored; every access of our code, also on Java threads,
// is still checked.
extern "C" const char* __tsan_default_suppressions() {
  return "called_from_lib:libjvm.so\ncalled_from_lib:libjava.so\ncalled_from_lib:libzip.so\n"
         "called_from_lib:libjimage.so\ncalled_from_lib:libnio.so\ncalled_from_lib:libnet.so\n";
}
#endif

namespace jvmtest {
namespace {

std::mutex g_outputLock;
std::vector<std::string> g_output;
JavaVM* g_vm = nullptr;
JNIEnv* g_env = nullptr;

jint JNICALL CaptureVmOutput(FILE* stream, const char* format, va_list args) {
  char line[2048];
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(line, sizeof line, format, copy);
  va_end(copy);
  {
    std::lock_guard lock(g_outputLock);
    g_output.emplace_back(line);
  }
  return std::vfprintf(stream, format, args) < 0 ? -1 : n;
}

void Start() {
  std::string classPath = std::string("-Djava.class.path=") + AIMWELL_JVM_TEST_JAR;
  JavaVMOption options[] = {
      {const_cast<char*>(classPath.c_str()), nullptr},
      {const_cast<char*>("-Xcheck:jni"), nullptr},
      {const_cast<char*>("-Xrs"), nullptr},  // no SIGQUIT / SIGINT handlers of the VM's own
      // No attach listener thread: nothing attaches to this VM, and the thread's own
      // socket handling at exit is what ThreadSanitizer would report here.
      {const_cast<char*>("-XX:+DisableAttachMechanism"), nullptr},
      {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&CaptureVmOutput)},
  };
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_8;
  args.nOptions = static_cast<jint>(std::size(options));
  args.options = options;
  args.ignoreUnrecognized = JNI_FALSE;
  void* env = nullptr;
  ASSERT_EQ(JNI_CreateJavaVM(&g_vm, &env, &args), JNI_OK) << "the Java VM did not start";
  g_env = static_cast<JNIEnv*>(env);
  engine::Status installed = engine::JavaBridge::Initialize(reinterpret_cast<engine::JavaVm*>(g_vm));
  ASSERT_TRUE(installed.ok()) << installed.error();
}

jclass Stage() {
  static jclass stage = [] {
    jclass local = MainEnv()->FindClass("com/aimwell/test/Stage");
    EXPECT_NE(local, nullptr);
    auto global = static_cast<jclass>(MainEnv()->NewGlobalRef(local));
    MainEnv()->DeleteLocalRef(local);
    return global;
  }();
  return stage;
}

jmethodID Method(const char* name, const char* sig) {
  jmethodID id = MainEnv()->GetStaticMethodID(Stage(), name, sig);
  EXPECT_NE(id, nullptr) << name;
  return id;
}

void CheckNoException(const char* what) {
  JNIEnv* env = MainEnv();
  if (!env->ExceptionCheck()) return;
  env->ExceptionDescribe();
  env->ExceptionClear();
  ADD_FAILURE() << what << " threw";
}

}  // namespace

JavaVM* Vm() {
  static std::once_flag once;
  std::call_once(once, Start);
  return g_vm;
}

JNIEnv* MainEnv() {
  Vm();
  return g_env;
}

std::vector<std::string> VmOutput() {
  std::lock_guard lock(g_outputLock);
  return g_output;
}

void ClearVmOutput() {
  std::lock_guard lock(g_outputLock);
  g_output.clear();
}

jobject NewActivity(bool throwing) {
  JNIEnv* env = MainEnv();
  jobject a = env->CallStaticObjectMethod(Stage(), Method("newActivity", "(Z)Landroid/app/Activity;"),
                                          throwing ? JNI_TRUE : JNI_FALSE);
  CheckNoException("newActivity");
  jobject global = env->NewGlobalRef(a);
  env->DeleteLocalRef(a);
  return global;
}

void ClearActivity() {
  MainEnv()->CallStaticVoidMethod(Stage(), Method("clearActivity", "()V"));
  CheckNoException("clearActivity");
}

bool Dispatch(jobject activity, int source, float x, float y) {
  const jboolean taken = MainEnv()->CallStaticBooleanMethod(Stage(), Method("dispatch", "(Landroid/app/Activity;IFF)Z"),
                                                            activity, static_cast<jint>(source), x, y);
  CheckNoException("dispatch");
  return taken == JNI_TRUE;
}

void Drain(jobject activity) {
  MainEnv()->CallStaticVoidMethod(Stage(), Method("drain", "(Landroid/app/Activity;)V"), activity);
  CheckNoException("drain");
}

std::string Calls(jobject activity) {
  JNIEnv* env = MainEnv();
  auto s = static_cast<jstring>(
      env->CallStaticObjectMethod(Stage(), Method("calls", "(Landroid/app/Activity;)Ljava/lang/String;"), activity));
  CheckNoException("calls");
  if (!s) return {};
  const char* chars = env->GetStringUTFChars(s, nullptr);
  std::string out = chars ? chars : "";
  if (chars) env->ReleaseStringUTFChars(s, chars);
  env->DeleteLocalRef(s);
  return out;
}

void StartFlood(jobject activity, float x, float y) {
  MainEnv()->CallStaticVoidMethod(Stage(), Method("startFlood", "(Landroid/app/Activity;FF)V"), activity, x, y);
  CheckNoException("startFlood");
}

long long FloodDispatched() {
  const jlong n = MainEnv()->CallStaticLongMethod(Stage(), Method("floodDispatched", "()J"));
  CheckNoException("floodDispatched");
  return n;
}

bool StopFlood(jobject activity) {
  const jboolean taken =
      MainEnv()->CallStaticBooleanMethod(Stage(), Method("stopFlood", "(Landroid/app/Activity;)Z"), activity);
  CheckNoException("stopFlood");
  return taken == JNI_TRUE;
}

}  // namespace jvmtest
