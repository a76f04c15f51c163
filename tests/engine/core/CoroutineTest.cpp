/*
 * Checks when suspended coroutines and finished tasks go on, by stepping the engine one frame at a
 * time. Runner holds the routines, and each notes the frame number in marks around its waits, so
 * the contents of marks tell how far it came. StartCoroutine runs a routine up to its first wait,
 * and later steps happen inside host.Step or engine.Frame. Results and work from other threads are
 * likewise picked up by the main thread during a frame. The time scale is shared by the whole
 * engine, so tests that change it set it back to 1.
 */
#include <atomic>
#include <limits>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
class Runner : public Component {
 public:
  std::vector<long long> marks;  // frame numbers at which the routine reached a step

  // Leaves n + 1 marks: one before each wait and one after the last.
  Coroutine Frames(int n) {
    for (int i = 0; i < n; ++i) {
      marks.push_back(Time::frameCount());
      co_await NextFrame{};
    }
    marks.push_back(Time::frameCount());
  }
  Coroutine Seconds(float s) {
    marks.push_back(Time::frameCount());
    co_await WaitForSeconds{s};
    marks.push_back(Time::frameCount());
  }
  Coroutine Realtime(float s) {
    marks.push_back(Time::frameCount());
    co_await WaitForSecondsRealtime{s};
    marks.push_back(Time::frameCount());
  }
};

class CoroutineTest : public testsupport::EngineTest {
 protected:
  Runner* runner = GameObject::Create("runner")->AddComponent<Runner>();
};
}  // namespace

TEST_F(CoroutineTest, FirstStepRunsAtOnceThenOneStepPerFrame) {
  host.Step();  // frame 1
  runner->StartCoroutine(runner->Frames(2));
  EXPECT_EQ(runner->marks, std::vector<long long>{1});
  host.Step(3);
  EXPECT_EQ(runner->marks, (std::vector<long long>{1, 2, 3}));
  EXPECT_EQ(engine.runningCoroutineCount(), 0u);
}

TEST_F(CoroutineTest, ScaledWaitsStandStillAtTimeScaleZeroButRealtimeWaitsDoNot) {
  runner->StartCoroutine(runner->Seconds(0.1f));
  Runner* rt = GameObject::Create("rt")->AddComponent<Runner>();
  rt->StartCoroutine(rt->Realtime(0.1f));
  Time::SetTimeScale(0.0f);
  host.Step(30);
  EXPECT_EQ(runner->marks.size(), 1u);
  EXPECT_EQ(rt->marks.size(), 2u);
  Time::SetTimeScale(1.0f);
  // Six frames come to 0.1 s only up to rounding, so a seventh makes the wait surely over.
  host.Step(7);  // 7 frames of 1/60 s pass 0.1 s
  EXPECT_EQ(runner->marks.size(), 2u);
}

TEST_F(CoroutineTest, AStoppedRoutineNeverResumes) {
  CoroutineHandle h = runner->StartCoroutine(runner->Frames(5));
  host.Step();
  runner->StopCoroutine(h);
  host.Step(5);
  // One mark from the start and one from the single step before the stop.
  EXPECT_EQ(runner->marks.size(), 2u);
  runner->StopCoroutine(h);  // stopping twice is harmless
}

TEST_F(CoroutineTest, RoutinesDieWithTheirComponent) {
  // Far more frames than are stepped, so the count can reach zero only through the destroyed
  // component.
  runner->StartCoroutine(runner->Frames(100));
  Destroy(runner->gameObject());
  host.Step(3);
  EXPECT_EQ(engine.runningCoroutineCount(), 0u);
}

TEST_F(CoroutineTest, TaskCompletedOnAWorkerResumesOnTheMainThread) {
  TaskSource<int> source;
  std::thread::id resumedOn;
  int got = 0;
  source.task().Then([&](const int& v) {
    got = v;
    resumedOn = std::this_thread::get_id();
  });
  std::thread worker([&] { source.SetResult(42); });
  // After the join the result is surely set, so got is still 0 because the callback is held back,
  // not because the worker is late.
  worker.join();
  EXPECT_EQ(got, 0);  // not before the main thread's end-of-frame step
  host.Step();
  EXPECT_EQ(got, 42);
  EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

// What a host that sleeps through still screens asks: how long until a frame has work
// of its own (routines by their kind of wait, posted work).
TEST_F(CoroutineTest, SecondsUntilDueFollowsTheNearestWaitingRoutine) {
  host.Step();
  EXPECT_EQ(engine.SecondsUntilDue(), std::numeric_limits<double>::infinity()) << "nothing waits";
  runner->StartCoroutine(runner->Realtime(0.5f));
  EXPECT_NEAR(engine.SecondsUntilDue(), 0.5, 1e-6);
  Runner* scaled = GameObject::Create("scaled")->AddComponent<Runner>();
  scaled->StartCoroutine(scaled->Seconds(0.4f));
  Time::SetTimeScale(2.0f);
  // 0.4 s of scaled time at double rate is 0.2 s, nearer than the realtime wait.
  EXPECT_NEAR(engine.SecondsUntilDue(), 0.2, 1e-6) << "scaled time runs at twice the real rate";
  Time::SetTimeScale(0.0f);
  EXPECT_NEAR(engine.SecondsUntilDue(), 0.5, 1e-6) << "scaled waits stand still at time scale 0";
  Time::SetTimeScale(1.0f);
  engine.Frame(0.3f);
  EXPECT_NEAR(engine.SecondsUntilDue(), 0.1, 1e-5) << "what is left of the scaled wait";

  Runner* frames = GameObject::Create("frames")->AddComponent<Runner>();
  frames->StartCoroutine(frames->Frames(1));
  EXPECT_EQ(engine.SecondsUntilDue(), 0.0) << "a routine waiting for the next frame";
  // The first short frame resumes the routine and ends it. The scaled wait still has about 0.08 s
  // left after both.
  engine.Frame(0.01f);
  engine.Frame(0.01f);
  EXPECT_GT(engine.SecondsUntilDue(), 0.0);

  // Atomic because the wake callback runs on the posting thread.
  std::atomic<int> woken{0};
  engine.SetPostedWorkWakes([&woken] { ++woken; });
  std::thread worker([this] { engine.PostToMainThread([] {}); });
  worker.join();
  EXPECT_EQ(woken.load(), 1) << "posting work wakes the host";
  EXPECT_EQ(engine.SecondsUntilDue(), 0.0) << "posted work is due at once";
  host.Step();
  EXPECT_GT(engine.SecondsUntilDue(), 0.0);
  // The callback refers to a local variable, and the engine outlives this function.
  engine.SetPostedWorkWakes(nullptr);
}
