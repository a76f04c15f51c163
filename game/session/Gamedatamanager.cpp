#include "game/session/Gamedatamanager.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/services/AdManager.h"
#include "game/services/LeaderboardHandler.h"
#include "game/session/HistoryJson.h"
#include "game/session/RecordKeys.h"
#include "game/session/SessionDate.h"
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

void Flush() {
  engine::Status saved = engine::PlayerPrefs::Save();
  if (!saved.ok()) engine::Log::Error("The session records could not be saved: " + saved.error());
}

}  // namespace

float Gamedatamanager::Accuracy() const {
  if (_totalShots == 0) return 0.0f;
  return static_cast<float>(_totalHits) / static_cast<float>(_totalShots) * 100.0f;
}

void Gamedatamanager::Awake() {
  if (Instance && Instance.get() != this) {
    // The scene holding the manager was loaded again: the first instance keeps its
    // state and handlers, this one goes with its object.
    _isDuplicate = true;
    engine::Destroy(gameObject());
    return;
  }
  Instance = this;
  engine::DontDestroyOnLoad(gameObject());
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
  _currentState = GameState::Menu;
  engine::Time::SetTimeScale(1.0f);
}

void Gamedatamanager::Update() {
  if (_currentState != GameState::Playing) return;
  _timeRemaining -= engine::Time::deltaTime();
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
  _timeRemaining = defaultGameDuration;
  _currentState = GameState::Playing;
  _totalShots = 0;
  _totalHits = 0;
  _totalKills = 0;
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
  _currentScore = ScaleByAccuracy(_currentScore, Accuracy());
  const bool didGetNewHighScore = SaveHighScore();
  SaveSessionHistory();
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

bool Gamedatamanager::SaveHighScore() {
  const std::string key = HighScoreKey(currentMode);
  const std::int32_t stored = engine::PlayerPrefs::GetInt(key, 0);
  // Equal is not new, and 0 or below never creates the key.
  if (_currentScore <= stored) return false;
  engine::PlayerPrefs::SetInt(key, _currentScore);
  Flush();
  return true;
}

void Gamedatamanager::SaveSessionHistory() {
  ModeHistory history = LoadHistory(currentMode);
  const std::size_t before = history.sessions.size();
  history.sessions.push_back({_currentScore, Accuracy(), CurrentSessionDate()});
  // Oldest go first. One per save keeps a well-formed history at ten; a longer stored
  // list (written by hand) is cut back to ten as well.
  while (history.sessions.size() > MAX_HISTORY_SESSIONS) history.sessions.erase(history.sessions.begin());
  engine::PlayerPrefs::SetString(HistoryKey(currentMode), WriteModeHistory(history));
  // Its setup beside it, under a key of its own, trimmed in step.
  AppendSessionSetup(currentMode, before, history.sessions.size(), CurrentSessionSetup());
  Flush();
}

Gamedatamanager::ModeHistory Gamedatamanager::LoadHistory(TrainingMode mode) {
  const std::string key = HistoryKey(mode);
  if (!engine::PlayerPrefs::HasKey(key)) return {};
  std::optional<ModeHistory> history = ReadModeHistory(engine::PlayerPrefs::GetString(key));
  if (!history) {
    // The bad text stays until the next session of this mode overwrites it.
    engine::Log::Warning(key + " could not be read; starting an empty history");
    return {};
  }
  return std::move(*history);
}

}  // namespace aimwell
