#pragma once
// Fakes of the platform's online services, installed on the test's engine: cloud
// game services, analytics and the review flow. Each answer can fail with a chosen
// error and can be held back for a number of frames (or until released), so tests
// see what the game does while a call is pending. Completions happen at the end of
// a frame, on the main thread, like the real services'.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Task.h"
#include "engine/services/Analytics.h"
#include "engine/services/CloudGameServices.h"
#include "engine/services/ReviewService.h"

namespace testsupport {

/// Answers that wait a number of frames (or, with HOLD, until Release).
class DelayedAnswers {
 public:
  static constexpr int HOLD = -1;

  DelayedAnswers() = default;
  DelayedAnswers(const DelayedAnswers&) = delete;
  DelayedAnswers& operator=(const DelayedAnswers&) = delete;
  /// Like a real service that stops, every answer still waiting is given (its waiter
  /// then runs as the engine winds down and ends, its objects gone).
  ~DelayedAnswers() {
    auto waiting = std::move(_waiting);
    for (auto& w : waiting) w.complete();
  }

  template <typename T>
  engine::Task<T> Answer(int delayFrames, T value) {
    engine::TaskSource<T> source;
    _waiting.push_back({delayFrames, [source, value = std::move(value)]() { source.SetResult(value); }});
    return source.task();
  }
  /// Lets every held answer go at the next end of frame.
  void Release() {
    for (auto& w : _waiting)
      if (w.framesLeft == HOLD) w.framesLeft = 0;
  }
  std::size_t waiting() const { return _waiting.size(); }

  void Tick() {
    for (std::size_t i = 0; i < _waiting.size();) {
      Waiting& w = _waiting[i];
      if (w.framesLeft > 0) --w.framesLeft;
      if (w.framesLeft == 0) {
        auto complete = std::move(w.complete);
        _waiting.erase(_waiting.begin() + static_cast<std::ptrdiff_t>(i));
        complete();
      } else {
        ++i;
      }
    }
  }

 private:
  struct Waiting {
    int framesLeft;
    std::function<void()> complete;
  };
  std::vector<Waiting> _waiting;
};

class FakeCloudGameServices : public engine::CloudGameServices {
 public:
  // What the next calls answer; an empty error is success.
  std::string initializeError;
  std::string signInError;
  std::string uploadError;
  std::string lookupError;
  std::int32_t rank = 0;
  bool signedIn = false;
  int delayFrames = 1;

  // What was asked.
  int initializeCalls = 0;
  int signInCalls = 0;
  std::vector<std::pair<std::string, double>> uploads;
  std::vector<std::string> lookups;

  DelayedAnswers answers;

  engine::Task<engine::Status> Initialize() override {
    ++initializeCalls;
    return answers.Answer(delayFrames, Outcome(initializeError));
  }
  bool IsSignedIn() const override { return signedIn; }
  engine::Task<engine::Status> SignInAnonymously() override {
    ++signInCalls;
    if (signInError.empty()) signedIn = true;
    return answers.Answer(delayFrames, Outcome(signInError));
  }
  engine::Task<engine::Result<engine::LeaderboardEntry>> AddPlayerScore(const std::string& board,
                                                                        double score) override {
    uploads.emplace_back(board, score);
    return answers.Answer(delayFrames, Entry(uploadError));
  }
  engine::Task<engine::Result<engine::LeaderboardEntry>> GetPlayerScore(const std::string& board) override {
    lookups.push_back(board);
    return answers.Answer(delayFrames, Entry(lookupError));
  }
  void OnEndFrame() override { answers.Tick(); }

 private:
  static engine::Status Outcome(const std::string& error) {
    return error.empty() ? engine::Status() : engine::Status::Failure(error);
  }
  engine::Result<engine::LeaderboardEntry> Entry(const std::string& error) const {
    if (!error.empty()) return engine::Result<engine::LeaderboardEntry>::Failure(error);
    engine::LeaderboardEntry entry;
    entry.rank = rank;
    return entry;
  }
};

class FakeAnalytics : public engine::AnalyticsService {
 public:
  struct Event {
    std::string name;
    std::string parameter;
    float value;
  };
  engine::Status LogEvent(std::string_view name, std::string_view parameter, float value) override {
    if (!failWith.empty()) return engine::Status::Failure(failWith);
    events.push_back({std::string(name), std::string(parameter), value});
    return {};
  }
  /// Handed over, then not written (a full disk): the confirmation fails with this.
  engine::Task<engine::Status> LogEventConfirmed(std::string_view name, std::string_view parameter,
                                                 float value) override {
    engine::Status handed = LogEvent(name, parameter, value);
    if (handed && !writeFailWith.empty()) handed = engine::Status::Failure(writeFailWith);
    return engine::Task<engine::Status>::FromResult(handed);
  }
  std::string failWith;
  std::string writeFailWith;
  std::vector<Event> events;
};

class FakeReviewService : public engine::ReviewService {
 public:
  engine::ReviewErrorCode requestError = engine::ReviewErrorCode::NoError;
  int delayFrames = 1;
  int requests = 0;
  int launches = 0;
  DelayedAnswers answers;

  engine::Task<engine::ReviewInfoResult> RequestReviewFlow() override {
    ++requests;
    engine::ReviewInfoResult result;
    result.error = requestError;
    result.info.id = static_cast<std::uint64_t>(requests);
    if (requestError != engine::ReviewErrorCode::NoError) result.message = "the store is not available";
    return answers.Answer(delayFrames, result);
  }
  engine::Task<engine::Status> LaunchReviewFlow(engine::ReviewInfo) override {
    ++launches;
    return answers.Answer(delayFrames, engine::Status());
  }
  void OnEndFrame() override { answers.Tick(); }
};

/// Installs the three fakes on `engine`.
struct FakeOnlineServices {
  explicit FakeOnlineServices(engine::Engine& engine)
      : cloud(Install<engine::CloudGameServices, FakeCloudGameServices>(engine)),
        analytics(Install<engine::AnalyticsService, FakeAnalytics>(engine)),
        review(Install<engine::ReviewService, FakeReviewService>(engine)) {}

  template <typename Base, typename Fake>
  static Fake& Install(engine::Engine& engine) {
    return static_cast<Fake&>(engine.InstallService<Base>(std::make_unique<Fake>()));
  }

  FakeCloudGameServices& cloud;
  FakeAnalytics& analytics;
  FakeReviewService& review;
};

}  // namespace testsupport
