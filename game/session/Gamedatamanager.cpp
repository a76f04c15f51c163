#include "game/session/Gamedatamanager.h"

#include <ctime>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PrefsCompletions.h"
#include "game/analysis/SessionBreakdown.h"
#include "game/analysis/SessionMeasures.h"
#include "game/replay/ReplayCapture.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/SessionReplay.h"
#include "game/services/AdManager.h"
#include "game/services/LeaderboardHandler.h"
#include "game/session/GameplayRandom.h"
#include "game/session/HistoryJson.h"
#include "game/session/ModeRules.h"
#include "game/session/RecordKeys.h"
#include "game/session/SessionDate.h"
#include "game/session/SessionRecords.h"
#include "game/session/SessionSetup.h"

namespace aimwell {
namespace {

// acc x score / 100 in 32-bit floats, in exactly this order, truncated toward zero:
// 1000 points at 1 of 3 shots give 33.333336 x 1000 / 100 = 333.33337 -> 333.
std::int32_t ScaleByAccuracy(std::int32_t score, float accuracy) {
  const float scaled = accuracy * static_cast<float>(score) / 100.0f;
  // A score near the int32 limits can round one float step past them.
  if (scaled >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
  if (scaled < -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(scaled);
}

}  // namespace

float Gamedatamanager::Accuracy() const {
  if (_totalShots == 0) return 0.0f;
  return static_cast<float>(_totalHits) / static_cast<float>(_totalShots) * 100.0f;
}

void Gamedatamanager::Awake() {
  if (!engine::ClaimSingleInstance(Instance, this)) {
    // The scene holding the manager was loaded again: the first instance keeps its
    // state and handlers, this one goes with its object.
    _isDuplicate = true;
    return;
  }
  // The records' commits finish on the storage thread; this hands their outcome back.
  engine::Engine::Current().Service<engine::PrefsCompletions>();
  // A history too long to read in a frame is set aside now, not at a session's end.
  SetAsideOversizedHistories(CurrentBackupStamp());
}

void Gamedatamanager::OnEnable() {
  if (_isDuplicate || _sceneLoaded.active()) return;
  _sceneLoaded =
      engine::SceneManager::sceneLoaded().Subscribe([this](const std::string& sceneName) { OnSceneLoaded(sceneName); });
}

void Gamedatamanager::OnDisable() { _sceneLoaded.Reset(); }

void Gamedatamanager::Start() {
  if (_isDuplicate) return;
  _currentState = GameState::Menu;
}

void Gamedatamanager::OnSceneLoaded(const std::string& sceneName) {
  // The game scene carries a running session on; any other scene drops it without
  // records or OnGameEnded.
  if (sceneName == gameSceneName) return;
  if (_currentState == GameState::Playing || _currentState == GameState::Paused) SessionReplay::Get().SessionDropped();
  _currentState = GameState::Menu;
  engine::Time::SetTimeScale(1.0f);
}

void Gamedatamanager::Update() {
  if (_currentState != GameState::Playing) return;
  SessionReplay::Get().BeginFrame(engine::Time::deltaTime(), engine::Time::timeAsDouble());
  // The clock counts the time played in double precision and derives the remaining
  // time from it: subtracting each frame time from a float would round small steps
  // away (1e-5 s from 300 s changes nothing) and drift over long sessions.
  _timePlayed += static_cast<double>(engine::Time::deltaTime());
  _timeRemaining = static_cast<float>(static_cast<double>(_sessionLength) - _timePlayed);
  OnTimerUpdated.Raise(_timeRemaining);
  if (_timeRemaining <= 0.0f) EndGame();
}

void Gamedatamanager::LoadGameMode(std::int32_t modeIndex) {
  currentMode = static_cast<TrainingMode>(modeIndex);
  engine::SceneManager::LoadScene(gameSceneName);
}

void Gamedatamanager::StartSession() {
  engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
  engine::Cursor::SetVisible(false);
  _currentScore = 0;
  _recordsError.clear();
  _timeRemaining = defaultGameDuration;
  _sessionLength = defaultGameDuration;
  _timePlayed = 0.0;
  _currentState = GameState::Playing;
  _totalShots = 0;
  _totalHits = 0;
  _totalKills = 0;
  _pointsBeforeAccuracy = 0;
  _lastSessionSetHighScore = false;
  // Every gameplay draw of the session comes from streams seeded here (a replay sets
  // the seed it was recorded with).
  GameplayRandom::BeginSession();
  CurrentSessionMeasures().Begin(engine::Time::timeAsDouble());
  SessionReplay::Get().SessionStarted(CaptureReplayStart(*this));
  OnScoreChanged.Raise(_currentScore);
  OnTimerUpdated.Raise(_timeRemaining);
  OnGameStarted.Raise();
}

void Gamedatamanager::AddScore(std::int32_t amount) {
  if (_currentState != GameState::Playing) return;
  _currentScore += amount;
  OnScoreChanged.Raise(_currentScore);
}

void Gamedatamanager::RegisterShot() {
  if (_currentState == GameState::Playing) ++_totalShots;
}
void Gamedatamanager::RegisterHit() {
  if (_currentState == GameState::Playing) ++_totalHits;
}
void Gamedatamanager::RegisterKill() {
  if (_currentState == GameState::Playing) ++_totalKills;
}

void Gamedatamanager::EndGame() {
  _timeRemaining = 0.0f;
  _currentState = GameState::GameOver;
  _pointsBeforeAccuracy = _currentScore;
  CurrentSessionMeasures().End();
  if (RulesFor(currentMode).scoring.scaledByAccuracy) _currentScore = ScaleByAccuracy(_currentScore, Accuracy());
  SessionReplay& replay = SessionReplay::Get();
  if (replay.playing()) {
    // A replay is not a new session: it is checked against the one it replays and
    // leaves the records, the leaderboard and the ads alone.
    replay.SessionEnded({_currentScore, _totalKills, _totalShots, _totalHits});
    OnGameEnded.Raise();
    return;
  }
  replay.SessionEnded({_currentScore, _totalKills, _totalShots, _totalHits});
  // High score and history reach the store in one transaction (see SaveRecords).
  const bool didGetNewHighScore = SaveRecords(true, true);
  _lastSessionSetHighScore = didGetNewHighScore;
  // Direct calls, not handlers of OnGameEnded: the leaderboard client is asked after
  // the records are stored and before the advertising component, and both come before
  // every handler of OnGameEnded (the results screen, the spawn manager). Handlers run
  // in the order they were added, which the persistent services cannot hold against
  // the game scene's components.
  if (LeaderboardHandler::Instance) LeaderboardHandler::Instance->ProcessScoreSubmission(didGetNewHighScore);
  if (AdManager::Instance) AdManager::Instance->ShowAdIfReady();
  // Handlers read the final score from CurrentScore; OnScoreChanged is not raised for it.
  OnGameEnded.Raise();
}

void Gamedatamanager::PauseGame() {
  if (_currentState != GameState::Playing) return;
  _currentState = GameState::Paused;
  engine::Time::SetTimeScale(0.0f);
}

void Gamedatamanager::ResumeGame() {
  if (_currentState != GameState::Paused) return;
  _currentState = GameState::Playing;
  engine::Time::SetTimeScale(1.0f);
}

void Gamedatamanager::DiscardSession() {
  if (!IsSessionUnderWay()) return;
  _currentState = GameState::Menu;
  engine::Time::SetTimeScale(1.0f);
}

bool Gamedatamanager::SaveHighScore() { return SaveRecords(true, false); }

void Gamedatamanager::SaveSessionHistory() { SaveRecords(false, true); }

bool Gamedatamanager::SaveRecords(bool highScore, bool history) {
  SessionRecord record;
  record.mode = currentMode;
  record.score = _currentScore;
  record.accuracy = Accuracy();
  record.date = CurrentSessionDate();
  record.backupStamp = CurrentBackupStamp();
  record.highScore = highScore;
  record.history = history;
  record.setup = CurrentSessionSetup();  // kept beside the history, trimmed in step
  if (history) {
    record.endedAt = static_cast<std::int64_t>(std::time(nullptr));
    record.breakdown = SummarizeSession(CurrentSessionMeasures());
    if (const SessionReplayData* replay = SessionReplay::Get().lastRecording(); replay && !replay->frames.empty())
      record.replay = EncodeReplay(*replay, {record.date, record.accuracy, record.setup});
  }
  // Decided on what this game knows now; the commit compares again with the file.
  const bool isNew = highScore && _currentScore > engine::PlayerPrefs::GetInt(HighScoreKey(currentMode), 0);
  engine::Ref<Gamedatamanager> self(this);
  engine::PlayerPrefs::Update([record](engine::PrefsEdit& edit) { ApplySessionRecord(edit, record); },
                              [self](const engine::Status& status) {
                                if (!status.ok() && self) self->OnRecordsFailed(status.error());
                              });
  return isNew;
}

void Gamedatamanager::OnRecordsFailed(const std::string& reason) {
  _recordsError = reason;
  engine::Log::Error("The session records could not be saved: " + reason);
  OnRecordsNotSaved.Raise(reason);
}

ModeHistory Gamedatamanager::LoadHistory(TrainingMode mode) {
  const std::string key = HistoryKey(mode);
  if (!engine::PlayerPrefs::HasKey(key)) return {};
  // An oversized text is neither copied nor parsed here.
  HistoryReading reading;
  if (engine::PlayerPrefs::GetStringSize(key) > MAX_HISTORY_TEXT_BYTES)
    reading.complete = false;
  else
    reading = ReadModeHistoryLenient(engine::PlayerPrefs::GetString(key));
  // The stored text stays as it is; the next session of this mode keeps a copy of it
  // before it writes the history anew.
  if (!reading.complete) engine::Log::Warning(key + " could not be read in full; showing the records that could");
  return std::move(reading.history);
}

}  // namespace aimwell
