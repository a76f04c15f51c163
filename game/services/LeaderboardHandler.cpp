#include "game/services/LeaderboardHandler.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Time.h"
#include "engine/services/Analytics.h"
#include "engine/services/CloudGameServices.h"
#include "engine/services/OnlineServer.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/session/RecordKeys.h"

namespace aimwell {

namespace {

constexpr const char* COMPLETED_ALL_MODES_EVENT = "completed_all_modes";
constexpr const char* FTUE_PARAMETER = "FTUE";
constexpr float FTUE_VALUE = 100.0f;
constexpr const char* NO_SERVICES = "no cloud game services";

engine::CloudGameServices* Services() {
  return engine::Engine::Exists() ? engine::Engine::Current().FindService<engine::CloudGameServices>() : nullptr;
}

// The rank as a text on the main thread, from the service's answer.
engine::Task<std::string> RankFromService(engine::CloudGameServices* services) {
  // Arguments are named locals: a temporary inside co_await is not safe with every
  // compiler.
  const std::string board = LeaderboardHandler::LEADERBOARD_ID;
  engine::Task<engine::Result<engine::LeaderboardEntry>> lookup = services->GetPlayerScore(board);
  engine::Result<engine::LeaderboardEntry> entry = co_await lookup;
  if (!entry.ok()) co_return std::string("Rank: Unranked");
  co_return RankText(entry->rank);
}

// Writes `value` under `key` and flushes the store without waiting for the disk:
// the commit runs on the store's worker, and `onFailure` hears of a failed one.
void WriteFlag(const char* key, int value, std::function<void(const std::string&)> onFailure) {
  engine::PlayerPrefs::SetInt(key, value);
  engine::PlayerPrefs::Update([](engine::PrefsEdit&) {},
                              [onFailure = std::move(onFailure)](const engine::Status& saved) {
                                if (!saved && onFailure) onFailure(saved.error());
                              });
}

void WarnNotFlushed(const std::string& error) {
  engine::Log::Warning("Leaderboard: the preference store could not be flushed: " + error);
}

}  // namespace

std::string RankText(std::int32_t rank) {
  // The one-based place, in 64 bits so that the last possible rank cannot wrap.
  return "Rank: " + std::to_string(static_cast<std::int64_t>(rank) + 1);
}

void LeaderboardHandler::Awake() { _isDuplicate = !engine::ClaimSingleInstance(Instance, this); }

void LeaderboardHandler::Start() {
  if (_isDuplicate) return;
  _attempt = StartServices();
}

void LeaderboardHandler::Update() {
  if (_nextAttemptAt < 0.0f || _attempting || engine::Time::realtimeSinceStartup() < _nextAttemptAt) return;
  _nextAttemptAt = -1.0f;
  _attempt = StartServices();
}

void LeaderboardHandler::OnDestroy() { engine::ReleaseSingleInstance(Instance, this); }

engine::Task<LeaderboardHandler::Done> LeaderboardHandler::StartServices() {
  engine::Ref<LeaderboardHandler> self(this);
  _attempting = true;
  ++_attempts;
  engine::CloudGameServices* services = Services();
  std::string failure;
  if (!services) {
    failure = NO_SERVICES;
  } else {
    engine::Task<engine::Status> initializing = services->Initialize();
    engine::Status initialized = co_await initializing;
    if (!initialized) {
      failure = initialized.error();
    } else if (!(services = Services())) {
      failure = NO_SERVICES;
    } else if (!services->IsSignedIn()) {
      engine::Task<engine::Status> signingIn = services->SignInAnonymously();
      engine::Status signedIn = co_await signingIn;
      if (!signedIn) failure = signedIn.error();
    }
  }
  if (!self) co_return Done{};
  // A failed start-up is reported once, like any unhandled error of an asynchronous
  // operation, and tried again later; calls meanwhile meet failing services. A run with
  // no server configured is offline by choice, not failing: the app says so once (info).
  const bool retry = !failure.empty() && failure != engine::NO_SERVER_MESSAGE && failure != NO_SERVICES;
  if (retry && self->_attempts == 1) engine::Log::Error("Unhandled error in an asynchronous operation: " + failure);
  if (failure.empty() && self->_attempts > 1)
    engine::Log::Info("Leaderboard: online after " + std::to_string(self->_attempts) + " start-up attempts");
  if (retry) {
    self->_nextAttemptAt = engine::Time::realtimeSinceStartup() + self->_retryDelay;
    self->_retryDelay = std::min(self->_retryDelay * 2.0f, MAX_RETRY_SECONDS);
  }
  self->_attempting = false;
  self->_startupFinished = true;
  co_return Done{};
}

bool LeaderboardHandler::HasCompletedAllModes() const {
  for (TrainingMode mode : ALL_TRAINING_MODES)
    if (engine::PlayerPrefs::GetInt(HighScoreKey(mode), 0) <= 0) return false;
  return true;
}

std::int32_t LeaderboardHandler::GetTotalCombinedScore() {
  // Unsigned addition wraps by definition; the sum is read back as a 32-bit signed
  // integer, as a wrapping 32-bit signed sum would give.
  std::uint32_t sum = 0;
  for (TrainingMode mode : ALL_TRAINING_MODES)
    sum += static_cast<std::uint32_t>(engine::PlayerPrefs::GetInt(HighScoreKey(mode), 0));
  return static_cast<std::int32_t>(sum);
}

void LeaderboardHandler::ProcessScoreSubmission(bool didGetNewHighScore) {
  if (didGetNewHighScore) WriteFlag(SYNC_KEY, 0, WarnNotFlushed);
  if (!HasCompletedAllModes()) return;
  RegisterCompletedAllModesAnalytics();
  const int synced = engine::PlayerPrefs::GetInt(SYNC_KEY, 0);
  if (didGetNewHighScore || synced != 1) {
    engine::Log::Info("Leaderboard: Attempting to submit score...");
    SubmitScoreAsync();  // returns to the caller at its first wait
  } else {
    engine::Log::Info("Leaderboard: No update needed. Score is already synced and no new high score.");
  }
}

engine::Task<LeaderboardHandler::Done> LeaderboardHandler::SubmitScoreAsync() {
  const std::int32_t score = GetTotalCombinedScore();
  engine::Ref<LeaderboardHandler> self(this);
  ++_uploadsInFlight;
  if (_attempting && _attempt.valid() && !_attempt.IsCompleted()) {
    // Signing in is under way: the upload goes once it is done, either way. Each waiter
    // has its own task (a task resumes one awaiter).
    engine::TaskSource<Done> signedIn;
    _attempt.Then([signedIn](const Done&) { signedIn.SetResult(Done{}); });
    engine::Task<Done> waiting = signedIn.task();
    co_await waiting;
    if (!self) co_return Done{};
  }
  engine::CloudGameServices* services = Services();
  if (!services) {
    --self->_uploadsInFlight;
    engine::Log::Error(std::string("Leaderboard Upload Failed: ") + NO_SERVICES);
    co_return Done{};
  }
  const std::string board = LEADERBOARD_ID;
  engine::Task<engine::Result<engine::LeaderboardEntry>> upload =
      services->AddPlayerScore(board, static_cast<double>(score));
  engine::Result<engine::LeaderboardEntry> entry = co_await upload;
  if (self) --self->_uploadsInFlight;
  if (!entry.ok()) {
    // Also offline by choice: an upload that could not be made is an error line, as
    // without a network (the start-up said "offline" once, as information).
    engine::Log::Error("Leaderboard Upload Failed: " + entry.error());
    co_return Done{};
  }
  engine::Log::Info("Leaderboard: Success! " + RankText(entry->rank));
  WriteFlag(SYNC_KEY, 1, [](const std::string& error) { engine::Log::Error("Leaderboard Upload Failed: " + error); });
  co_return Done{};
}

engine::Task<std::string> LeaderboardHandler::GetPlayerRankText() {
  if (!HasCompletedAllModes()) return engine::Task<std::string>::FromResult("Rank: NA");
  engine::CloudGameServices* services = Services();
  if (!services) return engine::Task<std::string>::FromResult("Rank: Unranked");
  return RankFromService(services);
}

void LeaderboardHandler::RegisterCompletedAllModesAnalytics() {
  if (engine::PlayerPrefs::GetInt(ANALYTICS_KEY, 0) == 1 || _analyticsInFlight) return;
  // The once-only flag is set when the event is in the file or on the server, not
  // when it was merely handed over: a lost event is sent again next time.
  _analyticsInFlight = true;
  engine::Ref<LeaderboardHandler> self(this);
  engine::Analytics::LogEventConfirmed(COMPLETED_ALL_MODES_EVENT, FTUE_PARAMETER, FTUE_VALUE)
      .Then([self](const engine::Status& sent) {
        if (self) self->_analyticsInFlight = false;
        if (!sent) {
          engine::Log::Warning("Analytics registration failed: " + sent.error());
          return;
        }
        WriteFlag(ANALYTICS_KEY, 1,
                  [](const std::string& error) { engine::Log::Warning("Analytics registration failed: " + error); });
        engine::Log::Info("Analytics: Completed all modes event registered.");
      });
}

}  // namespace aimwell
