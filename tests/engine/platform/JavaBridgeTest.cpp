// The Java bridge in a program without a Java VM (every desktop run): each operation
// fails with an error result instead of crashing, whether or not JNI was built in.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/platform/JavaBridge.h"

namespace {

using engine::JavaBridge;
using engine::JavaObject;
using engine::JavaValue;

TEST(JavaBridgeWithoutVmTest, EveryOperationFailsWithAnError) {
  ASSERT_FALSE(JavaBridge::ready());
  EXPECT_FALSE(JavaBridge::Initialize(nullptr).ok());
  const std::pair<const char*, std::function<std::string()>> cases[] = {
      {"FindClass", [] { return JavaBridge::FindClass("java.lang.Object").ok() ? "" : "failed"; }},
      {"GetStaticObjectField",
       [] { return JavaBridge::GetStaticObjectField({}, "TYPE", "Ljava/lang/Class;").ok() ? "" : "failed"; }},
      {"Call", [] { return JavaBridge::Call({}, "run", "()V", {JavaValue::Int(1)}).ok() ? "" : "failed"; }},
      {"CallObject", [] { return JavaBridge::CallObject({}, "get", "()Ljava/lang/Object;").ok() ? "" : "failed"; }},
      {"NewString", [] { return JavaBridge::NewString("x").ok() ? "" : "failed"; }},
      {"GetString", [] { return JavaBridge::GetString({}).ok() ? "" : "failed"; }},
      {"JavaProxy::Create",
       [] { return engine::JavaProxy::Create("java.lang.Runnable", nullptr).ok() ? "" : "failed"; }},
      {"JavaProxy::CreateRunnable", [] { return engine::JavaProxy::CreateRunnable([] {}).ok() ? "" : "failed"; }},
  };
  for (const auto& [name, run] : cases) EXPECT_EQ(run(), "failed") << name;
  JavaBridge::Shutdown();  // nothing installed: nothing to do
  EXPECT_FALSE(JavaBridge::ready());
}

}  // namespace
