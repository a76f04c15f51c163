// Events: handlers in order, removal and addition while an event is being raised.

#include <gtest/gtest.h>

#include <utility>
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

TEST(EventTest, ASubscriptionKeepsItsHandlerForItsLifeOnly) {
  Event<int> e;
  std::vector<int> calls;
  {
    Subscription first = e.Subscribe([&](int v) { calls.push_back(v); });
    Subscription moved = std::move(first);  // the handler stays, held by the new owner
    EXPECT_FALSE(first.active());
    EXPECT_TRUE(moved.active());
    e.Raise(1);
    Subscription replaced = e.Subscribe([&](int v) { calls.push_back(10 * v); });
    replaced = e.Subscribe([&](int v) { calls.push_back(100 * v); });  // the old handler goes
    e.Raise(2);
    EXPECT_EQ(e.Count(), 2u);
  }
  e.Raise(3);  // both owners are gone
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 200}));
  EXPECT_TRUE(e.Empty());
}

TEST(EventTest, ASubscriptionResetDuringARaiseAndOneOutlivingItsEventAreSafe) {
  Subscription outliving;
  {
    Event<> e;
    int later = 0;
    Subscription self;
    self = e.Subscribe([&] { self.Reset(); });  // removes itself while being raised
    Subscription after = e.Subscribe([&] { ++later; });
    e.Raise();
    e.Raise();
    EXPECT_EQ(later, 2);
    EXPECT_EQ(e.Count(), 1u);
    outliving = e.Subscribe([] {});
  }
  EXPECT_FALSE(outliving.active());
  outliving.Reset();  // the event is gone: nothing to remove
}
