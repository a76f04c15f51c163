#include <atomic>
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
  host.Step(7);  // 7 frames of 1/60 s pass 0.1 s
  EXPECT_EQ(runner->marks.size(), 2u);
}

TEST_F(CoroutineTest, AStoppedRoutineNeverResumes) {
  CoroutineHandle h = runner->StartCoroutine(runner->Frames(5));
  host.Step();
  runner->StopCoroutine(h);
  host.Step(5);
  EXPECT_EQ(runner->marks.size(), 2u);
  runner->StopCoroutine(h);  // stopping twice is harmless
}

TEST_F(CoroutineTest, RoutinesDieWithTheirComponent) {
  runner->StartCoroutine(runner->Frames(100));
  Destroy(runner->gameObject());
  host.Step(3);
  EXPECT_EQ(engine.runningCoroutineCount(), 0u);
}

TEST(EventTest, HandlersRunInOrderAndRemovalDuringARaiseIsHonoured) {
  Event<int> e;
  std::vector<int> calls;
  HandlerId second = 0;
  e.Add([&](int v) {
    calls.push_back(1 * v);
    e.Remove(second);  // removed during the raise: not called afterwards
  });
  second = e.Add([&](int v) { calls.push_back(2 * v); });
  auto twice = [&](int v) { calls.push_back(3 * v); };
  e.Add(twice);
  e.Add(twice);
  e.Raise(10);
  EXPECT_EQ(calls, (std::vector<int>{10, 30, 30}));
  EXPECT_EQ(e.Count(), 3u);
}

TEST(EventTest, HandlerAddedDuringARaiseWaitsForTheNextOne) {
  Event<> e;
  int late = 0;
  e.Add([&] { e.Add([&] { ++late; }); });
  e.Raise();
  EXPECT_EQ(late, 0);
  e.Raise();
  EXPECT_EQ(late, 1);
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
  worker.join();
  EXPECT_EQ(got, 0);  // not before the main thread's end-of-frame step
  host.Step();
  EXPECT_EQ(got, 42);
  EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST(RandomTest, SeededRunsRepeatAndRangesHoldTheirEnds) {
  Random::Seed(7);
  std::vector<int> a;
  for (int i = 0; i < 20; ++i) a.push_back(Random::Range(0, 5));
  Random::Seed(7);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 5), a[static_cast<std::size_t>(i)]);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 10000; ++i) {
    int v = Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    float f = Random::Range(0.5f, 1.5f);
    ASSERT_GE(f, 0.5f);
    ASSERT_LE(f, 1.5f);
    sawLow |= v == 0;
    sawHigh |= v == 2;
    Vec2 c = Random::InsideUnitCircle();
    ASSERT_LE(c.x * c.x + c.y * c.y, 1.0001f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  EXPECT_EQ(Random::Range(4, 4), 4);
}
