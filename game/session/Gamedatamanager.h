#pragma once
// Gamedatamanager: the one session manager of the running game. It knows the chosen
// training mode and the state of the current session, keeps the score, the countdown
// and the shot, hit and kill counters, tells the rest of the game what happens
// through four events, and at the end of a session stores the mode's high score and
// its history of the last ten sessions in the preference store.
//
// Exactly one instance lives at a time: the first one created becomes `Instance` and
// survives every scene load; one created later destroys its own object at creation.
// Scene components that add handlers to its events hold them as Subscriptions, so
// the handlers go with the components, which the manager outlives.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/session/ModeHistory.h"
#include "game/session/TrainingMode.h"

namespace aimwell {

class Gamedatamanager : public engine::Component {
 public:
  // The mode and the history records have headers of their own (TrainingMode.h,
  // ModeHistory.h), so what needs only them does not include the manager.
  using TrainingMode = aimwell::TrainingMode;
  // The weapon field of the scene; nothing reads it (the weapon in hand follows the
  // mode's row), but it is part of the manager's fields.
  enum class WeaponType : std::int32_t { Pistol = 0, SMG = 1 };
  enum class GameState : std::int32_t { Menu = 0, Playing = 1, Paused = 2, GameOver = 3 };

  using SessionData = aimwell::SessionData;
  using ModeHistory = aimwell::ModeHistory;

  /// The live instance; empty until one is created, and again once it is destroyed.
  /// Written only by the manager itself.
  static inline engine::Ref<Gamedatamanager> Instance;

  // Scene values.
  std::string gameSceneName;  // the one scene in which every mode is played
  TrainingMode currentMode = TrainingMode::Flicking;
  WeaponType currentWeapon = WeaponType::Pistol;  // the weapon actually used follows the mode
  float defaultGameDuration = 60.0f;              // seconds

  // Handlers run synchronously in the order they were added.
  engine::Event<std::int32_t> OnScoreChanged;  // the new score
  engine::Event<float> OnTimerUpdated;         // the new remaining time, seconds
  engine::Event<> OnGameStarted;
  engine::Event<> OnGameEnded;
  /// Raised (on the main thread, a few frames after the end of a session at most)
  /// when the session's records could not be written to the store, with the reason.
  engine::Event<const std::string&> OnRecordsNotSaved;

  std::int32_t CurrentScore() const { return _currentScore; }
  float TimeRemaining() const { return _timeRemaining; }
  GameState CurrentState() const { return _currentState; }
  std::int32_t TotalKills() const { return _totalKills; }
  std::int32_t TotalShots() const { return _totalShots; }
  std::int32_t TotalHits() const { return _totalHits; }
  /// Hits per shot in percent (0 to 100); 0 when no shot was counted.
  float Accuracy() const;

  /// The live instance's mode; Flicking while there is none.
  static TrainingMode CurrentModeOrDefault() { return Instance ? Instance->currentMode : TrainingMode::Flicking; }
  /// Whether a live instance has a session `Playing`.
  static bool IsSessionPlaying() { return Instance && Instance->_currentState == GameState::Playing; }

  /// Sets the mode (any number is accepted and shows up as its decimal in the keys)
  /// and loads the game scene.
  void LoadGameMode(std::int32_t modeIndex);
  /// Starts a session afresh, whatever the state: pointer locked and hidden, score
  /// and counters 0, full time, `Playing`; then OnScoreChanged(0), OnTimerUpdated(full
  /// time) and OnGameStarted, in this order.
  void StartSession();
  /// Score and counters change only while `Playing`.
  void AddScore(std::int32_t amount);
  void RegisterShot();
  void RegisterHit();
  void RegisterKill();
  /// Ends the session: final score scaled by the accuracy, records stored, the
  /// leaderboard client and the advertising component asked (when present), then
  /// OnGameEnded. Called by the countdown.
  void EndGame();
  /// `Playing` -> `Paused` with time scale 0; otherwise nothing.
  void PauseGame();
  /// `Paused` -> `Playing` with time scale 1; otherwise nothing.
  void ResumeGame();
  /// Drops a session that has not ended (`Playing` or `Paused`) as a player leaving
  /// it does: state `Menu`, time scale 1, no records, no upload, no OnGameEnded.
  /// Otherwise nothing.
  void DiscardSession();
  /// Whether a session is under way and would be lost by leaving (`Playing` or `Paused`).
  bool IsSessionUnderWay() const { return _currentState == GameState::Playing || _currentState == GameState::Paused; }
  /// The last ended session's points before the accuracy scaling, and whether its
  /// final score beat the stored high score.
  std::int32_t PointsBeforeAccuracy() const { return _pointsBeforeAccuracy; }
  bool LastSessionSetHighScore() const { return _lastSessionSetHighScore; }

  /// The stored history of a mode; reads only the store, so any state and any mode
  /// will do. An absent or unreadable record gives an empty history.
  static ModeHistory LoadHistory(TrainingMode mode);
  /// Stores the final score as the mode's high score when it beats the stored one;
  /// returns whether it did.
  bool SaveHighScore();
  /// Appends this session to the mode's history, keeping the last ten.
  void SaveSessionHistory();
  /// Both of the above in one store transaction, as EndGame does. The values in
  /// memory change at once; the commit runs on the storage thread and compares with
  /// what the file holds then (another instance's sessions are kept). Returns whether
  /// the final score beat the high score this game knows of.
  bool SaveRecords(bool highScore, bool history);
  /// Why the last session's records could not be saved; "" when they were (or are
  /// still on their way).
  const std::string& recordsError() const { return _recordsError; }

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void OnSceneLoaded(const std::string& sceneName);
  void OnRecordsFailed(const std::string& reason);

  std::int32_t _currentScore = 0;
  float _timeRemaining = 0.0f;  // seconds of scaled game time
  float _sessionLength = 0.0f;  // defaultGameDuration when the session started
  double _timePlayed = 0.0;     // scaled seconds since the session started
  GameState _currentState = GameState::Menu;
  std::int32_t _totalShots = 0;
  std::int32_t _totalHits = 0;
  std::int32_t _totalKills = 0;
  std::int32_t _pointsBeforeAccuracy = 0;  // of the last ended session
  bool _lastSessionSetHighScore = false;

  std::string _recordsError;
  bool _isDuplicate = false;          // a later instance, going away at the end of the frame
  engine::Subscription _sceneLoaded;  // while enabled
};

}  // namespace aimwell
