// The engine's Java bridge against a real VM: calls with arguments and results,
// failures as error results with nothing left pending, proxies found by a handle that
// is rejected once they are gone, and threads attached only for the call.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "JvmTestSupport.h"
#include "engine/platform/JavaBridge.h"

namespace {

using engine::JavaBridge;
using engine::JavaObject;
using engine::JavaProxy;
using engine::JavaValue;

class JavaBridgeJvmTest : public ::testing::Test {
 protected:
  // Vm() also installs the bridge when it starts the VM, so this call must come before any use of
  // JavaBridge, even in a test that never touches the VM directly.
  void SetUp() override {
    ASSERT_NE(jvmtest::Vm(), nullptr);
    jvmtest::ClearVmOutput();
  }
  // Runs after each test, so a test need not check for a stray exception or a -Xcheck:jni report
  // itself unless it wants to know which step caused it.
  void TearDown() override {
    EXPECT_FALSE(jvmtest::MainEnv()->ExceptionCheck()) << "an exception was left pending";
    for (const std::string& line : jvmtest::VmOutput()) ADD_FAILURE() << "the Java VM reported: " << line;
  }
  // Uses EXPECT because the ASSERT macros return without a value and so only work in void
  // functions. On failure the caller gets a null object, and calls on it return an error result.
  static JavaObject Str(const char* text) {
    engine::Result<JavaObject> s = JavaBridge::NewString(text);
    EXPECT_TRUE(s.ok()) << s.error();
    return s.ok() ? s.value() : JavaObject{};
  }
};

TEST_F(JavaBridgeJvmTest, CallsPassArgumentsAndReturnResults) {
  JavaObject hello = Str("hello");
  engine::Result<JavaValue> length = JavaBridge::Call(hello, "length", "()I");
  // The text after << is evaluated only when the check fails, so error() is not called on a good
  // result. ASSERT stops the test here, before the next line reads a value that is not there.
  ASSERT_TRUE(length.ok()) << length.error();
  EXPECT_EQ(length->asInt(), 5);
  engine::Result<JavaValue> c = JavaBridge::Call(hello, "charAt", "(I)C", {JavaValue::Int(1)});
  ASSERT_TRUE(c.ok()) << c.error();
  // A Java char comes back through asInt as its code, so it compares directly with a C++
  // character.
  EXPECT_EQ(c->asInt(), 'e');
  // Mixed parameter kinds in one call: boolean, int, object, int, int.
  engine::Result<JavaValue> matches = JavaBridge::Call(
      hello, "regionMatches", "(ZILjava/lang/String;II)Z",
      {JavaValue::Bool(true), JavaValue::Int(1), JavaValue::Object(Str("XELL")), JavaValue::Int(1), JavaValue::Int(3)});
  // With case ignored, three characters from index 1 are compared in both strings: "ell" from
  // "hello" and "ELL" from "XELL". A swapped or shifted argument would spoil the match.
  ASSERT_TRUE(matches.ok()) << matches.error();
  EXPECT_TRUE(matches->b);
  engine::Result<JavaObject> joined = JavaBridge::CallObject(hello, "concat", "(Ljava/lang/String;)Ljava/lang/String;",
                                                             {JavaValue::Object(Str(" world"))});
  ASSERT_TRUE(joined.ok()) << joined.error();
  EXPECT_EQ(JavaBridge::GetString(joined.value()).valueOr(""), "hello world");
}

TEST_F(JavaBridgeJvmTest, StaticFieldsOfClassesFoundByName) {
  engine::Result<JavaObject> integer = JavaBridge::FindClass("java.lang.Integer");
  ASSERT_TRUE(integer.ok()) << integer.error();
  // Integer.TYPE is the class object of the primitive int, not of Integer, so the name read below
  // is "int". A mix-up with the class that holds the field would give "java.lang.Integer".
  engine::Result<JavaObject> type = JavaBridge::GetStaticObjectField(integer.value(), "TYPE", "Ljava/lang/Class;");
  ASSERT_TRUE(type.ok()) << type.error();
  engine::Result<JavaObject> name = JavaBridge::CallObject(type.value(), "getName", "()Ljava/lang/String;");
  ASSERT_TRUE(name.ok()) << name.error();
  EXPECT_EQ(JavaBridge::GetString(name.value()).valueOr(""), "int");
  // Nested names and slashes are found too.
  EXPECT_TRUE(JavaBridge::FindClass("android/view/View$OnGenericMotionListener").ok());
}

// One row of the failure table. The call is kept as a function so that it runs inside the loop,
// where its error and any pending exception can be tied to its name.
struct FailingCall {
  const char* name;
  std::function<std::string()> run;  // the error text, empty when it did not fail
  const char* expected;
};

// Success gives an empty string, which contains none of the expected texts, so a call that wrongly
// succeeds fails its row with no separate check.
std::string ErrorOf(const engine::Result<JavaValue>& r) { return r.ok() ? "" : r.error(); }
std::string ErrorOf(const engine::Result<JavaObject>& r) { return r.ok() ? "" : r.error(); }

TEST_F(JavaBridgeJvmTest, FailuresBecomeErrorResultsWithNothingPending) {
  JavaObject hello = Str("hello");
  engine::Result<JavaObject> integer = JavaBridge::FindClass("java.lang.Integer");
  ASSERT_TRUE(integer.ok());
  // The rows cover errors thrown by Java and errors the bridge finds itself, such as a wrong
  // argument kind or a null target. Either way the text starts with the method, field or class
  // asked for. Arguments are numbered from 1. The null result comes from Integer's class loader:
  // the bootstrap loader is reported as null, which CallObject treats as a failure.
  const FailingCall cases[] = {
      {"thrown by the method", [&] { return ErrorOf(JavaBridge::Call(hello, "charAt", "(I)C", {JavaValue::Int(99)})); },
       "charAt: java.lang.StringIndexOutOfBoundsException"},
      {"no such method", [&] { return ErrorOf(JavaBridge::Call(hello, "fly", "()V")); },
       "fly: java.lang.NoSuchMethodError"},
      {"no such static field",
       [&] { return ErrorOf(JavaBridge::GetStaticObjectField(integer.value(), "NOPE", "Ljava/lang/Class;")); },
       "NOPE: java.lang.NoSuchFieldError"},
      {"no such class", [&] { return ErrorOf(JavaBridge::FindClass("com.aimwell.Missing")); },
       "com.aimwell.Missing: java.lang.ClassNotFoundException"},
      {"argument of the wrong kind",
       [&] { return ErrorOf(JavaBridge::Call(hello, "charAt", "(I)C", {JavaValue::Float(1.0f)})); },
       "charAt: argument 1 does not match the signature"},
      {"missing argument", [&] { return ErrorOf(JavaBridge::Call(hello, "charAt", "(I)C")); },
       "charAt: more parameters than arguments"},
      {"null target", [&] { return ErrorOf(JavaBridge::Call(JavaObject{}, "length", "()I")); },
       "length: called on a null object"},
      {"null result",
       [&] { return ErrorOf(JavaBridge::CallObject(integer.value(), "getClassLoader", "()Ljava/lang/ClassLoader;")); },
       "getClassLoader: returned null"},
  };
  for (const FailingCall& c : cases) {
    const std::string error = c.run();
    // Only part of the text is compared, because the message that follows the exception's class
    // name is the Java library's own and may differ between versions.
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
    // Checked after every row, since most JNI functions must not be called with an exception
    // pending: one left behind would upset the next row and hide which call caused it.
    EXPECT_FALSE(jvmtest::MainEnv()->ExceptionCheck()) << c.name;
  }
}

TEST_F(JavaBridgeJvmTest, ProxyCallsReachTheHandlerUntilItIsGone) {
  // Declared before the proxy, so it is destroyed after it: the handler holds a reference to this
  // counter and must not outlive it.
  std::atomic<int> handled{0};
  engine::Result<std::unique_ptr<JavaProxy>> made =
      JavaProxy::Create("java.lang.Comparable", [&](std::string_view method, std::span<const JavaValue> args) {
        // Counts before looking at the arguments, so a call with the wrong method or arguments is
        // counted too. It then answers -100, which cannot be mistaken for the 7 of a correct call
        // or the 0 of a dead proxy.
        ++handled;
        if (method != "compareTo" || args.size() != 1 || args[0].type != JavaValue::Type::Object)
          return JavaValue::Int(-100);
        return JavaValue::Int(7);
      });
  ASSERT_TRUE(made.ok()) << made.error();
  // This is a separate hold on the Java object, so the object can still be called after the C++
  // proxy has been destroyed below.
  const JavaObject object = made.value()->object();
  const char* compareTo = "(Ljava/lang/Object;)I";
  EXPECT_EQ(JavaBridge::Call(object, "compareTo", compareTo, {JavaValue::Object(Str("a"))})->asInt(), 7);
  EXPECT_EQ(handled, 1);

  // Object's own methods are answered by the bridge.
  EXPECT_TRUE(JavaBridge::Call(object, "equals", "(Ljava/lang/Object;)Z", {JavaValue::Object(object)})->b);
  // Equality is identity: the proxy equals itself and nothing else.
  EXPECT_FALSE(JavaBridge::Call(object, "equals", "(Ljava/lang/Object;)Z", {JavaValue::Object(Str("a"))})->b);
  EXPECT_TRUE(JavaBridge::Call(object, "hashCode", "()I").ok());
  engine::Result<JavaObject> text = JavaBridge::CallObject(object, "toString", "()Ljava/lang/String;");
  ASSERT_TRUE(text.ok()) << text.error();
  EXPECT_EQ(JavaBridge::GetString(text.value()).valueOr(""), "JavaProxy#" + std::to_string(made.value()->handle()));
  // Still 1 after equals, hashCode and toString, which shows that none of them reached the
  // handler.
  EXPECT_EQ(handled, 1);

  made.value().reset();  // the Java object lives on; its handle is rejected
  engine::Result<JavaValue> after = JavaBridge::Call(object, "compareTo", compareTo, {JavaValue::Object(Str("a"))});
  // A call to a proxy that is gone is not an error: it succeeds with zero, so Java code that still
  // holds the object sees no exception. The unchanged count below shows that the handler was not
  // run.
  ASSERT_TRUE(after.ok()) << after.error();
  EXPECT_EQ(after->asInt(), 0);
  EXPECT_EQ(handled, 1);
}

// A runnable is not used up by its first run: each call of run invokes the function again, for as
// long as the proxy is held.
TEST_F(JavaBridgeJvmTest, RunnablesRunTheirFunction) {
  int runs = 0;
  engine::Result<std::unique_ptr<JavaProxy>> runnable = JavaProxy::CreateRunnable([&] { ++runs; });
  ASSERT_TRUE(runnable.ok()) << runnable.error();
  ASSERT_TRUE(JavaBridge::Call(runnable.value()->object(), "run", "()V").ok());
  ASSERT_TRUE(JavaBridge::Call(runnable.value()->object(), "run", "()V").ok());
  EXPECT_EQ(runs, 2);
  // An interface that cannot be found gives an error result from Create itself, so no proxy exists
  // that could fail later.
  EXPECT_FALSE(JavaProxy::Create("com.aimwell.NoSuchInterface", {}).ok());
}

// GetEnv reports JNI_EDETACHED for a thread the VM does not know. Reading it before and after the
// calls shows that the bridge attached the worker itself and undid that again.
TEST_F(JavaBridgeJvmTest, AThreadIsAttachedForTheCallAndDetachedAfterwards) {
  JavaObject hello = Str("hello");
  int length = 0;
  // Both start as JNI_OK, the value the checks reject, so the test cannot pass unless the worker
  // really wrote them.
  jint before = JNI_OK;
  jint after = JNI_OK;
  JavaObject madeThere;
  // The worker only stores its results, and the checks follow the join, which also makes its plain
  // writes visible to this thread.
  std::thread worker([&] {
    void* env = nullptr;
    before = jvmtest::Vm()->GetEnv(&env, JNI_VERSION_1_6);
    length = JavaBridge::Call(hello, "length", "()I").valueOr(JavaValue::Int(-1)).asInt();
    madeThere = JavaBridge::NewString("made on a worker").valueOr({});
    after = jvmtest::Vm()->GetEnv(&env, JNI_VERSION_1_6);
  });
  worker.join();
  EXPECT_EQ(before, JNI_EDETACHED);
  EXPECT_EQ(length, 5);
  EXPECT_EQ(after, JNI_EDETACHED);
  // A global reference made on the worker outlives it, and is released from another thread.
  EXPECT_EQ(JavaBridge::GetString(madeThere).valueOr(""), "made on a worker");
  // The lambda takes over the reference and drops it in its own body, so the release happens on
  // the new thread, which is not attached to the VM when it starts. It is mutable because a
  // captured value is otherwise const.
  std::thread releaser([held = std::move(madeThere)]() mutable { held = JavaObject{}; });
  releaser.join();
  // The main thread, attached by the VM's start, stays attached.
  void* env = nullptr;
  EXPECT_EQ(jvmtest::Vm()->GetEnv(&env, JNI_VERSION_1_6), JNI_OK);
}

// The main thread stays attached and never returns to Java, so the VM would not free its local
// references by itself. Each call has to release its own, or 5000 results would pile up.
TEST_F(JavaBridgeJvmTest, ManyCallsReleaseTheirLocalReferences) {
  // -Xcheck:jni reports a thread whose local references outgrow their capacity;
  // TearDown fails on any report.
  JavaObject hello = Str("hello");
  for (int i = 0; i < 5000; ++i) {
    engine::Result<JavaObject> upper = JavaBridge::CallObject(hello, "toUpperCase", "()Ljava/lang/String;");
    ASSERT_TRUE(upper.ok()) << upper.error();
  }
}

}  // namespace
