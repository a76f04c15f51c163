#pragma once
// LeaderboardHandler: the client of the global leaderboard "GlobalRank". At start-up
// it readies the cloud game services and signs the player in anonymously (tried again
// with a growing pause while it fails, so a server that comes up later is used; an
// upload waits for an attempt under way); at every
// session end it decides whether the combined score (the sum of the five modes' high
// scores) must be uploaded, and uploads it; the first time every mode has a high
// score it sends the "completed_all_modes" event, once per installation; on request
// it gives the player's rank as a text. Its state lives in the preference store.
//
// One instance, made by "Init" and kept across scene loads; a later one removes its
// object at creation. The rank operations are virtual so that tests can stand in for
// the whole client.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"

namespace aimwell {

class LeaderboardHandler : public engine::Component {
 public:
  /// The live instance; empty while no client exists.
  static inline engine::Ref<LeaderboardHandler> Instance;

  static constexpr const char* LEADERBOARD_ID = "GlobalRank";
  static constexpr const char* SYNC_KEY = "Leaderboard_IsSynced";
  static constexpr const char* ANALYTICS_KEY = "Analytics_CompletedAllModesSent";

  /// A failed start-up is tried again while the game runs, first after this many
  /// seconds of real time, then after twice as long each time, at most MAX apart.
  static constexpr float FIRST_RETRY_SECONDS = 1.0f;
  static constexpr float MAX_RETRY_SECONDS = 60.0f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  /// Called by the session manager at the end of every session, after the records
  /// are stored. Returns at its first wait; the upload goes on in later frames.
  void ProcessScoreSubmission(bool didGetNewHighScore);
  /// Every training mode has a stored high score above 0.
  virtual bool HasCompletedAllModes() const;
  /// "Rank: {0}" (one-based), "Rank: Unranked" or "Rank: NA"; never fails.
  virtual engine::Task<std::string> GetPlayerRankText();

  /// The first start-up attempt (initialise, then sign in when needed) has finished,
  /// either way.
  bool startupFinished() const { return _startupFinished; }
  /// Start-up attempts made so far (the first and the retries).
  int startupAttempts() const { return _attempts; }
  /// Uploads started by ProcessScoreSubmission whose answer has not come back yet. A
  /// run that ends right after a session waits for them, so the flag the answer sets
  /// is stored before the store closes.
  int uploadsInFlight() const { return _uploadsInFlight; }

 private:
  struct Done {};
  engine::Task<Done> StartServices();
  engine::Task<Done> SubmitScoreAsync();
  static std::int32_t GetTotalCombinedScore();
  void RegisterCompletedAllModesAnalytics();

  bool _isDuplicate = false;
  bool _startupFinished = false;
  int _uploadsInFlight = 0;
  bool _analyticsInFlight = false;  // the once-only event is on its way
  // The start-up attempt under way (an upload waits for it), and the next one's time.
  engine::Task<Done> _attempt;
  bool _attempting = false;
  int _attempts = 0;
  float _retryDelay = FIRST_RETRY_SECONDS;
  float _nextAttemptAt = -1.0f;  // real time since start-up; below 0: none planned
};

/// The one-based rank text of a leaderboard rank counted from 0 ("Rank: 1" for 0).
std::string RankText(std::int32_t rank);

}  // namespace aimwell
