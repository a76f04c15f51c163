#pragma once
// UIManager: the heads-up display of the game scene and its results screen. During a
// session it shows the running score, the remaining seconds and the running accuracy;
// when the session ends it opens the results panel with the final score, kills and
// accuracy, frees the pointer, stops the weapon and the look, and draws the history
// graph of the current mode, with two tabs that switch between final scores and
// accuracies.
//
// Everything comes from the session manager's four events and the stored history.
// The handlers are added before the HUD's first frame and removed when it is
// destroyed, since the manager outlives the scene. The end of a session is never
// undone here: playing again means loading the game scene anew.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace aimwell {

class CharacterFire;
class CharacterLook;
class Gamedatamanager;
class WindowGraph;

class UIManager : public engine::Component {
 public:
  // Required: disabled at the end of a session.
  engine::Ref<CharacterFire> characterFire;
  engine::Ref<CharacterLook> characterLook;
  // Required running labels.
  engine::Ref<engine::Text> scoreText;
  engine::Ref<engine::Text> accuracyText;
  engine::Ref<engine::Text> timerText;
  // The results panel; without it the end of a session changes nothing here.
  engine::Ref<engine::Text> finalKillsText;
  engine::Ref<engine::Text> finalAccuracyText;
  engine::Ref<engine::GameObject> gameOverPanel;
  engine::Ref<engine::Text> finalScoreText;  // required when gameOverPanel is set
  engine::Ref<WindowGraph> windowGraph;
  /// Tabs; the colour of a tab is that of the Image on the button's own object.
  engine::Ref<engine::Button> scoreTabButton;
  engine::Ref<engine::Button> accuracyTabButton;
  /// Optional: shown when the session's records could not be saved, hidden at the
  /// start of a session. The game goes on either way.
  engine::Ref<engine::Text> recordsNotSavedText;
  /// Optional: the band behind the running labels, hidden with them by the results.
  engine::Ref<engine::GameObject> hudBar;
  /// Optional: the on-screen settings button, hidden by the results (they offer no settings).
  engine::Ref<engine::GameObject> settingsButton;
  /// Optional: the crosshair and the hit marker, hidden by the results (nothing to aim at).
  engine::Ref<engine::GameObject> crosshair;
  engine::Ref<engine::GameObject> hitMarker;
  /// Optional: before the start, names the mode and how to start
  /// ("Flicking - press START or Enter"); hidden at the start.
  engine::Ref<engine::Text> waitingText;
  /// Optional results lines: how the final score came from the points and the
  /// accuracy ("12000 points \u00D7 75.0% accuracy"), and "New high score!", shown only
  /// when the session beat the stored high score.
  engine::Ref<engine::Text> scoreBreakdownText;
  engine::Ref<engine::Text> newHighScoreText;
  /// Optional: on the results, the way to what an ad just opened (hidden until then).
  engine::Ref<engine::Button> adOfferButton;
  /// Optional: the results' PLAY AGAIN, which Enter presses while they are shown.
  engine::Ref<engine::Button> playAgainButton;
  engine::Color selectedTabColor{0.0f, 1.0f, 0.0f, 1.0f};
  engine::Color normalTabColor{1.0f, 1.0f, 1.0f, 1.0f};

  /// Timer colour at 5 seconds or less, and above.
  static constexpr engine::Color TIMER_WARNING_COLOR{1.0f, 0.0f, 0.0f, 1.0f};
  static constexpr engine::Color TIMER_NORMAL_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
  /// What the player reads when the records of the session could not be saved.
  static constexpr const char* RECORDS_NOT_SAVED_MESSAGE = "Your records could not be saved this time.";
  static constexpr const char* NEW_HIGH_SCORE_MESSAGE = "New high score!";
  /// "<points> points \u00D7 <accuracy>% accuracy": the final score is their product / 100.
  static std::string ScoreBreakdown(std::int32_t points, float accuracy);
  /// "<mode> - press START or Enter".
  static std::string WaitingLine(std::int32_t mode);
  /// Remaining seconds at or below which the timer turns red.
  static constexpr float TIMER_WARNING_SECONDS = 5.0f;

  void UpdateScoreUI(std::int32_t newScore);
  /// Remaining seconds, rounded up, and the running accuracy.
  void UpdateTimerUI(float time);
  void HandleGameStart();
  void HandleGameEnd();
  /// The session's records could not be saved: the notice is shown.
  void ShowRecordsNotSaved();
  /// Puts an ad's in-game link on the results as a button (`caption`), which calls
  /// `follow` when clicked; false when there are no results shown to put it on.
  bool OfferAdLink(const std::string& caption, std::function<void()> follow);
  /// true: the score graph; false: the accuracy graph.
  void SwitchGraphMode(bool scoreMode);

  bool ShowScoreGraph() const { return _showScoreGraph; }

  void Start() override;

 private:
  bool _showScoreGraph = true;
  engine::Ref<Gamedatamanager> _session;  // the manager whose session the HUD follows
  // The handlers stay on the events while this component lives.
  engine::Subscription _scoreSubscription;
  engine::Subscription _timerSubscription;
  engine::Subscription _startedSubscription;
  engine::Subscription _endedSubscription;
  engine::Subscription _notSavedSubscription;
  engine::Subscription _scoreTabSubscription;
  engine::Subscription _accuracyTabSubscription;
  engine::Subscription _adOfferSubscription;
  std::function<void()> _followAdLink;
};

}  // namespace aimwell
