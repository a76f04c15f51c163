#pragma once
// Stand-ins for the online services at their interfaces: an analytics service that
// records events, a review prompt that counts its calls, and a leaderboard client
// whose rank answers the test completes.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "engine/services/Analytics.h"
#include "game/services/LeaderboardHandler.h"
#include "game/services/ReviewRequester.h"

namespace testsupport {

class RecordingAnalytics : public engine::AnalyticsService {
 public:
  struct Event {
    std::string name;
    std::string parameter;
    float value;
  };
  engine::Status LogEvent(std::string_view eventName, std::string_view parameterName, float value) override {
    if (!failWith.empty()) return engine::Status::Failure(failWith);
    events.push_back({std::string(eventName), std::string(parameterName), value});
    return {};
  }
  std::vector<Event> events;
  /// When set, every event is refused with this error.
  std::string failWith;
};

// The stand-ins below are made the Instance by the test itself; they skip the
// single-instance set-up (and the leaderboard's start-up) of the real clients.
class FakeReviewRequester : public aimwell::ReviewRequester {
 public:
  void Awake() override {}
  void OnStatisticsClosed() override { ++statisticsClosed; }
  void OnRateUsClicked() override { ++rateUs; }
  void OnRateAgainFromThankYou() override { ++rateAgain; }
  void OnConfirmRatedClicked() override {
    rated = true;
    if (onConfirm) onConfirm();
  }
  std::function<void()> onConfirm;  // called when told, to see the menu as it was then
  int statisticsClosed = 0;
  int rateUs = 0;
  int rateAgain = 0;
  bool rated = false;
};

class FakeLeaderboard : public aimwell::LeaderboardHandler {
 public:
  void Awake() override {}
  void Start() override {}
  bool HasCompletedAllModes() const override { return completed; }
  engine::Task<std::string> GetPlayerRankText() override {
    requests.emplace_back();
    return requests.back().task();
  }
  bool completed = false;
  /// One per request, completed by the test (at the end of the next frame).
  std::vector<engine::TaskSource<std::string>> requests;
};

}  // namespace testsupport
