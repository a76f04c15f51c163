/*
 * Start subscribes to the session manager, and from then on its events drive the labels: score and
 * timer events rewrite the running texts, the start event clears the waiting state, and the end
 * event turns the screen into the results. The end handler reads its figures from the manager kept
 * in `_session`, then has SwitchGraphMode load the stored history and draw it. The tab buttons
 * call that same method, so each click loads the history again. An ad link can be added only while
 * the results panel is active.
 */
#include "game/ui/UIManager.h"

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/player/CharacterFire.h"
#include "game/player/CharacterLook.h"
#include "game/session/Gamedatamanager.h"
#include "game/session/RecordKeys.h"
#include "game/ui/NumberFormat.h"
#include "game/ui/WindowGraph.h"

namespace aimwell {
namespace {

// Sets a label to a + b + c. An equal text is left alone (the label keeps its cached
// glyphs), and a changed one is written into the label's own buffer, so the labels
// refreshed every frame do not allocate once their buffers have grown.
void SetText(engine::Text* label, std::string_view a, std::string_view b = {}, std::string_view c = {}) {
  if (!label) return;
  std::string& text = label->text;
  const std::string_view current = text;
  // The size test comes first: with equal lengths the three parts cover the whole text, and substr
  // cannot start past its end. "Kill Points: 120" has 16 characters, 13 from the prefix and 3 from
  // the number, so an unchanged score of 120 returns here.
  if (current.size() == a.size() + b.size() + c.size() && current.starts_with(a) &&
      current.substr(a.size(), b.size()) == b && current.ends_with(c))
    return;
  text.assign(a);
  text.append(b);
  text.append(c);
}

void SetTabColor(const engine::Ref<engine::Button>& tab, engine::Color color) {
  if (!tab) return;
  if (auto* image = tab->gameObject()->GetComponent<engine::Image>()) image->color = color;
}

void Hide(const engine::Ref<engine::Text>& label) {
  if (label) label->gameObject()->SetActive(false);
}

}  // namespace

std::string UIManager::ScoreBreakdown(std::int32_t points, float accuracy) {
  return FormatInt(points) + " points \u00D7 " + FormatF1(accuracy) + "% accuracy";
}

std::string UIManager::WaitingLine(std::int32_t mode) {
  return TrainingModeName(static_cast<Gamedatamanager::TrainingMode>(mode)) + " - press START or Enter";
}

void UIManager::Start() {
  if (!scoreText || !accuracyText || !timerText)
    engine::Log::Error("UIManager: scoreText, accuracyText and timerText must be set; missing labels stay blank.");
  if (gameOverPanel && !finalScoreText)
    engine::Log::Error("UIManager: finalScoreText must be set when gameOverPanel is.");

  // Kept for the component's life: the later handlers read this reference and do not look the
  // instance up again.
  _session = Gamedatamanager::Instance;
  if (_session) {
    _scoreSubscription = _session->OnScoreChanged.Subscribe([this](std::int32_t score) { UpdateScoreUI(score); });
    _timerSubscription = _session->OnTimerUpdated.Subscribe([this](float time) { UpdateTimerUI(time); });
    _startedSubscription = _session->OnGameStarted.Subscribe([this] { HandleGameStart(); });
    _endedSubscription = _session->OnGameEnded.Subscribe([this] { HandleGameEnd(); });
    _notSavedSubscription =
        _session->OnRecordsNotSaved.Subscribe([this](const std::string&) { ShowRecordsNotSaved(); });
  } else {
    engine::Log::Error("UIManager: no Gamedatamanager instance; the HUD will not follow the session.");
  }

  if (gameOverPanel) gameOverPanel->SetActive(false);
  Hide(recordsNotSavedText);
  if (adOfferButton) adOfferButton->gameObject()->SetActive(false);
  if (waitingText) {
    // Start may run when a session is already being played; the line then stays hidden, as it does
    // without a manager.
    const bool waiting = _session && _session->CurrentState() != Gamedatamanager::GameState::Playing;
    waitingText->text = WaitingLine(static_cast<std::int32_t>(Gamedatamanager::CurrentModeOrDefault()));
    waitingText->gameObject()->SetActive(waiting);
  }
  if (scoreTabButton) _scoreTabSubscription = scoreTabButton->onClick.Subscribe([this] { SwitchGraphMode(true); });
  if (accuracyTabButton)
    _accuracyTabSubscription = accuracyTabButton->onClick.Subscribe([this] { SwitchGraphMode(false); });
}

void UIManager::UpdateScoreUI(std::int32_t newScore) {
  SetText(scoreText.get(), "Kill Points: ", IntText(newScore).view());
}

void UIManager::UpdateTimerUI(float time) {
  if (timerText) {
    // Rounding up keeps "1" on screen until the time is really used up. The colour below tests the
    // unrounded time: 5.4 shows a white "6", 5.0 a red "5".
    SetText(timerText.get(), IntText(engine::Mathf::CeilToInt(time)).view());
    timerText->color = time <= TIMER_WARNING_SECONDS ? TIMER_WARNING_COLOR : TIMER_NORMAL_COLOR;
  }
  // Accuracy is refreshed by the timer event and not by the score event, so a shot that scores
  // nothing still shows up at the next timer update.
  const float accuracy = _session ? _session->Accuracy() : 0.0f;
  SetText(accuracyText.get(), "Accu: ", F1Text(accuracy).view(), "%");
}

bool UIManager::OfferAdLink(const std::string& caption, std::function<void()> follow) {
  if (!adOfferButton || !gameOverPanel || !gameOverPanel->activeInHierarchy()) return false;
  if (auto* label = adOfferButton->GetComponentInChildren<engine::Text>(true)) label->text = caption;
  // Stored before the button becomes visible, so a click finds its link. A second offer replaces
  // both the caption and the link.
  _followAdLink = std::move(follow);
  _adOfferSubscription = adOfferButton->onClick.Subscribe([this] {
    // Calls a copy, because the link may lead to another OfferAdLink, and assigning
    // `_followAdLink` would destroy the function while it is still running.
    if (auto link = _followAdLink) link();
  });
  adOfferButton->gameObject()->SetActive(true);
  return true;
}

void UIManager::HandleGameStart() {
  if (gameOverPanel) gameOverPanel->SetActive(false);
  Hide(recordsNotSavedText);
  Hide(waitingText);
}

void UIManager::ShowRecordsNotSaved() {
  if (!recordsNotSavedText) return;
  recordsNotSavedText->text = RECORDS_NOT_SAVED_MESSAGE;
  recordsNotSavedText->gameObject()->SetActive(true);
  Hide(newHighScoreText);  // a high score that was not saved is no record
}

void UIManager::HandleGameEnd() {
  if (!gameOverPanel) return;
  // Activated before the contents are filled in, which also lets OfferAdLink succeed from here on,
  // provided the panel's parents are active.
  gameOverPanel->SetActive(true);

  const Gamedatamanager* session = _session.get();
  const std::int32_t finalScore = session ? session->CurrentScore() : 0;
  SetText(finalScoreText.get(), "Final Score: ", FormatInt(finalScore));
  if (finalKillsText) SetText(finalKillsText.get(), "Kills: ", FormatInt(session ? session->TotalKills() : 0));
  if (finalAccuracyText)
    SetText(finalAccuracyText.get(), "Accuracy: ", FormatF1(session ? session->Accuracy() : 0.0f), "%");
  // Uses the points before accuracy is applied, unlike the final score above: 12000 points at
  // 75.0% belong to a final score of 9000.
  if (scoreBreakdownText)
    scoreBreakdownText->text =
        ScoreBreakdown(session ? session->PointsBeforeAccuracy() : 0, session ? session->Accuracy() : 0.0f);
  if (newHighScoreText) {
    newHighScoreText->text = NEW_HIGH_SCORE_MESSAGE;
    newHighScoreText->gameObject()->SetActive(session && session->LastSessionSetHighScore());
  }
  // Enter plays the same mode again.
  if (playAgainButton)
    if (engine::EventSystem* events = engine::EventSystem::current())
      events->firstSelected = playAgainButton->gameObject();

  // The results are worked with the pointer, so it has to be unlocked and visible again.
  engine::Cursor::SetLockState(engine::CursorLockMode::None);
  engine::Cursor::SetVisible(true);

  // Opens the results on the score tab whichever graph was chosen before, and draws the history as
  // it is stored at this moment.
  SwitchGraphMode(true);

  // HandleGameStart does not bring back the labels and objects hidden from here on, nor the two
  // components disabled below.
  Hide(scoreText);
  Hide(accuracyText);
  Hide(timerText);
  if (hudBar) hudBar->SetActive(false);  // empty, it would show through the dimmed view
  if (settingsButton) settingsButton->SetActive(false);
  if (crosshair) crosshair->SetActive(false);
  if (hitMarker) hitMarker->SetActive(false);

  if (characterFire) characterFire->SetEnabled(false);
  if (characterLook) characterLook->SetEnabled(false);
}

void UIManager::SwitchGraphMode(bool scoreMode) {
  _showScoreGraph = scoreMode;
  SetTabColor(scoreTabButton, scoreMode ? selectedTabColor : normalTabColor);
  SetTabColor(accuracyTabButton, scoreMode ? normalTabColor : selectedTabColor);
  // The flag and the tab colours are already set, so the tabs still respond when there is no graph
  // to draw.
  if (!windowGraph) return;

  // Without a manager there is no mode to read: the graph is cleared.
  if (!_session) {
    windowGraph->ShowGraph(nullptr, !scoreMode);
    return;
  }
  // The mode comes from the manager, so the graph belongs to the session just played and not to a
  // choice made on this screen.
  const ModeHistory history = Gamedatamanager::LoadHistory(_session->currentMode);
  std::vector<float> values;
  values.reserve(history.sessions.size());
  for (const SessionData& record : history.sessions)
    values.push_back(scoreMode ? static_cast<float>(record.score) : record.accuracy);
  windowGraph->ShowGraph(&values, !scoreMode);
}

}  // namespace aimwell
