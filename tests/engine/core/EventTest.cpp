// Events: handlers in order, removal and addition while an event is being raised.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Event.h"

using namespace engine;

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
