// The hook in a real Java VM with the platform set to Android: the listener is
// registered on the UI thread, events are dispatched from that thread, and the main
// thread reads what the frame sees.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "JvmTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/ui/Text.h"
#include "game/player/AndroidMouseHook.h"
#include "game/player/MouseDeltaDisplay.h"
#include "support/EngineFixture.h"

namespace aimwell {
namespace {

// The two sources share the bit 0x0002 (0x2002 & 0x1002 = 0x0002), so a check for that bit alone
// could not tell a mouse from a touchscreen.
constexpr int MOUSE = 0x2002;
constexpr int TOUCHSCREEN = 0x1002;

// Records what RawMouseDelta reads in each frame's Update.
class DeltaProbe : public engine::Component {
 public:
  std::vector<engine::Vec2> seen;
  // Goes through Instance as game code would, and records nothing in a frame without a hook, so
  // the length of seen also counts the frames in which one was there.
  void Update() override {
    if (AndroidMouseHook::Instance) seen.push_back(AndroidMouseHook::Instance->RawMouseDelta());
  }
};

class AndroidMouseHookJvmTest : public testsupport::EngineTest {
 protected:
  // Vm() starts the VM on its first use. Old output is dropped so that TearDown blames this test
  // only for its own messages, and the platform is set before any test makes a hook.
  void SetUp() override {
    ASSERT_NE(jvmtest::Vm(), nullptr);
    jvmtest::ClearVmOutput();
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
  }
  void TearDown() override {
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    jvmtest::ClearActivity();
    // NewActivity hands over a global reference, which the fixture owns and must delete, or the
    // Java object would stay alive for the rest of the program.
    if (activity) jvmtest::MainEnv()->DeleteGlobalRef(activity);
    EXPECT_FALSE(jvmtest::MainEnv()->ExceptionCheck());
    // Read last, so that a complaint about the clean-up calls above is caught too. Each line the
    // VM printed fails the test, which is how misuse found by -Xcheck:jni comes to light.
    for (const std::string& line : jvmtest::VmOutput()) ADD_FAILURE() << "the Java VM reported: " << line;
  }

  // The activity has to exist before the hook, which looks it up while it is being added. No frame
  // is stepped here: AddComponent alone posts the set-up, and Drain waits for it, so the caller
  // gets a hook that is ready or has failed.
  AndroidMouseHook* MakeHook(bool throwingActivity = false) {
    activity = jvmtest::NewActivity(throwingActivity);
    auto* object = engine::GameObject::Create("Hook");
    probe = object->AddComponent<DeltaProbe>();
    AndroidMouseHook* hook = object->AddComponent<AndroidMouseHook>();
    jvmtest::Drain(activity);  // the set-up's runnable has run on the UI thread
    return hook;
  }

  jobject activity = nullptr;
  DeltaProbe* probe = nullptr;
};

TEST_F(AndroidMouseHookJvmTest, RegistersTheListenerThenRequestsCaptureOnTheUiThread) {
  AndroidMouseHook* hook = MakeHook();
  EXPECT_EQ(AndroidMouseHook::Instance.get(), hook);
  EXPECT_TRUE(hook->enginePlayerClass);
  EXPECT_TRUE(hook->activity);
  EXPECT_TRUE(hook->view);
  ASSERT_NE(hook->proxy, nullptr);
  // The string lists the calls in order, each with the thread it ran on, so this one comparison
  // pins the order, the thread and the absence of further calls.
  EXPECT_EQ(jvmtest::Calls(activity), "setOnGenericMotionListener@ui,requestPointerCapture@ui");
}

// Both events arrive before the first frame, so that frame has to choose between them: a sum would
// read (4.5, -2) instead of (1, 0).
TEST_F(AndroidMouseHookJvmTest, AFrameSeesTheLatestMouseEventAndTheNextFrameNone) {
  MakeHook();
  EXPECT_TRUE(jvmtest::Dispatch(activity, MOUSE, 3.5f, -2.0f));
  EXPECT_TRUE(jvmtest::Dispatch(activity, MOUSE, 1.0f, 0.0f));
  host.Step(2);
  ASSERT_EQ(probe->seen.size(), 2u);
  EXPECT_EQ(probe->seen[0], engine::Vec2(1.0f, 0.0f));  // not summed: the latest event
  EXPECT_EQ(probe->seen[1], engine::Vec2(0.0f, 0.0f));  // cleared after the first frame
}

TEST_F(AndroidMouseHookJvmTest, TheDisplayShowsTheFramesDelta) {
  MakeHook();
  auto* label = engine::GameObject::Create("Label")->AddComponent<engine::Text>();
  auto* display = engine::GameObject::Create("Display")->AddComponent<MouseDeltaDisplay>();
  display->debugText = label;
  EXPECT_TRUE(jvmtest::Dispatch(activity, MOUSE, 3.5f, -2.0f));
  host.Step(1);
  // Finding the text at position 0 with rfind is a prefix test, so whatever the display writes
  // after these two lines is left open.
  EXPECT_EQ(label->text.rfind("Raw Mouse Delta:\nX: 3.50\nY: -2.00\n", 0), 0u) << label->text;
  host.Step(1);
  EXPECT_EQ(label->text.rfind("Raw Mouse Delta:\nX: 0.00\nY: 0.00\n", 0), 0u) << label->text;
}

// Dispatch returns whether the listener took the event. No frame is stepped in between, so the (2,
// 3) read at the end can only have survived because the refused events did not overwrite it.
TEST_F(AndroidMouseHookJvmTest, OtherSourcesAreNotTakenAndChangeNothing) {
  AndroidMouseHook* hook = MakeHook();
  EXPECT_TRUE(jvmtest::Dispatch(activity, MOUSE, 2.0f, 3.0f));
  EXPECT_FALSE(jvmtest::Dispatch(activity, TOUCHSCREEN, 9.0f, 9.0f));
  EXPECT_FALSE(jvmtest::Dispatch(activity, 0x0002, 9.0f, 9.0f));  // the pointer class alone is no mouse
  EXPECT_EQ(hook->RawMouseDelta(), engine::Vec2(2.0f, 3.0f));
}

struct FailingSetUp {
  const char* name;
  bool throwingActivity;
  bool noActivity;
  // A part of the expected error line, made of the call that failed and the reason.
  const char* logged;
};

class AndroidMouseHookFailureTest : public AndroidMouseHookJvmTest,
                                    public ::testing::WithParamInterface<FailingSetUp> {};

TEST_P(AndroidMouseHookFailureTest, LeavesTheHookInertWithNoPendingException) {
  // The capture must begin before the hook is made, since the error is logged during its set-up.
  engine::LogCapture log;
  // MakeHook is not used here because the activity may have to be cleared between its creation and
  // the hook's. The global reference stays valid after ClearActivity, so Drain, Calls and Dispatch
  // can still use the object.
  activity = jvmtest::NewActivity(GetParam().throwingActivity);
  if (GetParam().noActivity) jvmtest::ClearActivity();
  AndroidMouseHook* hook = engine::GameObject::Create("Hook")->AddComponent<AndroidMouseHook>();
  jvmtest::Drain(activity);
  EXPECT_FALSE(jvmtest::MainEnv()->ExceptionCheck());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, GetParam().logged)) << GetParam().name;
  EXPECT_FALSE(hook->view);
  EXPECT_EQ(hook->proxy, nullptr);
  EXPECT_FALSE(hook->setUpPosted());
  EXPECT_EQ(jvmtest::Calls(activity), "");  // nothing reached the activity's view
  EXPECT_FALSE(jvmtest::Dispatch(activity, MOUSE, 1.0f, 1.0f));
  host.Step(2);
  EXPECT_EQ(hook->RawMouseDelta(), engine::Vec2(0.0f, 0.0f));
}

// The suffix depends on throwingActivity alone. GoogleTest needs unique names, so a further row
// that repeats a flag value needs a different way of naming.
INSTANTIATE_TEST_SUITE_P(Android, AndroidMouseHookFailureTest,
                         ::testing::Values(FailingSetUp{"getWindow throws", true, false,
                                                        "getWindow: java.lang.IllegalStateException: no window yet"},
                                           FailingSetUp{"no current activity", false, true,
                                                        "getWindow: called on a null object"}),
                         [](const auto& info) { return info.param.throwingActivity ? "Throws" : "NoActivity"; });

// Events keep coming from another thread before, during and after the hook's destruction. Both
// parts of the pair are non-zero and differ, so a half-written read such as (2.5, 0) would match
// neither allowed value.
TEST_F(AndroidMouseHookJvmTest, DestroyingTheHookWhileEventsArriveIsSafe) {
  AndroidMouseHook* hook = MakeHook();
  jvmtest::StartFlood(activity, 2.5f, -4.0f);
  // Until the hook goes, every read is a whole event's pair or the cleared one.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // At least 200 events must arrive while the hook lives, to give the reads a real chance to
  // overlap the writes. The deadline, shared with the loop further down, keeps a stalled flood
  // from hanging the test.
  while (jvmtest::FloodDispatched() < 200 && std::chrono::steady_clock::now() < until) {
    const engine::Vec2 d = hook->RawMouseDelta();
    EXPECT_TRUE(d == engine::Vec2(2.5f, -4.0f) || d == engine::Vec2(0.0f, 0.0f));
    host.Step(1);
  }
  engine::Destroy(hook->gameObject());
  host.Step(1);  // destroyed at the end of this frame, events still arriving
  EXPECT_FALSE(AndroidMouseHook::Instance);
  // Counted only after the hook is gone, so the next 200 events all meet a Java listener whose
  // native side no longer exists.
  const long long atDestroy = jvmtest::FloodDispatched();
  while (jvmtest::FloodDispatched() < atDestroy + 200 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(jvmtest::StopFlood(activity));  // the listener's handle is rejected: not taken
  // The loop above may also end on the deadline; this check turns that case into a failure.
  EXPECT_GE(jvmtest::FloodDispatched(), atDestroy + 200);
}

// The first hook is still alive here, but a view holds one generic motion listener, so the second
// registration replaces the first. The old hook then reads zero instead of a copy of the event.
TEST_F(AndroidMouseHookJvmTest, ALaterHookTakesOverTheView) {
  AndroidMouseHook* first = MakeHook();
  AndroidMouseHook* second = engine::GameObject::Create("Second")->AddComponent<AndroidMouseHook>();
  jvmtest::Drain(activity);
  EXPECT_EQ(AndroidMouseHook::Instance.get(), second);
  EXPECT_TRUE(jvmtest::Dispatch(activity, MOUSE, 5.0f, 6.0f));
  EXPECT_EQ(second->RawMouseDelta(), engine::Vec2(5.0f, 6.0f));
  EXPECT_EQ(first->RawMouseDelta(), engine::Vec2(0.0f, 0.0f));
}

}  // namespace
}  // namespace aimwell
