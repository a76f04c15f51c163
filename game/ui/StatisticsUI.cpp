/*
 * Two separate paths feed the panel. RefreshGraph does the drawing: OnEnable, the dropdown and
 * SwitchTab lead to it, and it rereads the selected index, the tab flag and the stored history on
 * each call, so callers only change those inputs. UpdateRankDisplay sends a request whose answer
 * fills the labels later, through references of its own. Start adds the control handlers and keeps
 * their ids, which OnDestroy needs to take them off again.
 */
#include "game/ui/StatisticsUI.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/LeaderboardHandler.h"
#include "game/services/ReviewRequester.h"
#include "game/session/Gamedatamanager.h"
#include "game/session/RecordKeys.h"
#include "game/ui/NumberFormat.h"
#include "game/ui/WindowGraph.h"

namespace aimwell {
namespace {

void SetTabColor(const engine::Ref<engine::Button>& tab, engine::Color color) {
  if (!tab) return;
  if (auto* image = tab->gameObject()->GetComponent<engine::Image>()) image->color = color;
}

}  // namespace

std::string StatisticsUI::EmptyGraphLine(std::int32_t mode) {
  return "No sessions yet - play a " + TrainingModeName(static_cast<TrainingMode>(mode)) + " session";
}

// Matches the client's exact wording, so a change to either text there must be made here too. For
// "Rank: NA" with two modes lacking a high score the result is "Still to play: " and both names
// joined by ", "; with none lacking it is "", which hides the reason label.
std::string StatisticsUI::RankReason(const std::string& rankText) {
  if (rankText == "Rank: Unranked") return UNRANKED_REASON;
  if (rankText != "Rank: NA") return "";
  std::string missing;
  for (TrainingMode mode : ALL_TRAINING_MODES) {
    if (engine::PlayerPrefs::GetInt(HighScoreKey(mode), 0) > 0) continue;
    missing += (missing.empty() ? "" : ", ") + TrainingModeName(mode);
  }
  return missing.empty() ? "" : "Still to play: " + missing;
}

void StatisticsUI::OnEnable() {
  // Shown: on the first showing this runs before the set-up, with the scene's options.
  RefreshGraph();
  UpdateRankDisplay();
}

void StatisticsUI::Start() {
  if (!modeDropdown || !scoreTabButton || !accuracyTabButton || !rankText || !rankDescText)
    engine::Log::Error("StatisticsUI: modeDropdown, both tab buttons, rankText and rankDescText must be set.");
  if (modeDropdown) {
    modeDropdown->ClearOptions();
    // RefreshGraph casts the selected index straight to TrainingMode, so the order of
    // ALL_TRAINING_MODES has to follow the enum's numbers.
    for (TrainingMode mode : ALL_TRAINING_MODES) modeDropdown->AddOption(TrainingModeName(mode));
    modeDropdown->RefreshShownValue();
    _dropdownHandler = modeDropdown->onValueChanged.Add([this](int) { RefreshGraph(); });
  }
  if (scoreTabButton) _scoreTabHandler = scoreTabButton->onClick.Add([this] { SwitchTab(true); });
  if (accuracyTabButton) _accuracyTabHandler = accuracyTabButton->onClick.Add([this] { SwitchTab(false); });
  // Runs after the dropdown is filled, so this redraw reads the real options and sets both tab
  // colours for the first time.
  SwitchTab(true);
}

void StatisticsUI::OnDisable() {
  // Hidden (or going with the scene while shown).
  if (ReviewRequester::Instance) ReviewRequester::Instance->OnStatisticsClosed();
}

void StatisticsUI::OnDestroy() {
  if (modeDropdown) modeDropdown->onValueChanged.Remove(_dropdownHandler);
  if (scoreTabButton) scoreTabButton->onClick.Remove(_scoreTabHandler);
  if (accuracyTabButton) accuracyTabButton->onClick.Remove(_accuracyTabHandler);
}

void StatisticsUI::SwitchTab(bool isScore) {
  _showScoreGraph = isScore;
  SetTabColor(scoreTabButton, isScore ? selectedTabColor : normalTabColor);
  SetTabColor(accuracyTabButton, isScore ? normalTabColor : selectedTabColor);
  RefreshGraph();
}

void StatisticsUI::RefreshGraph() {
  if (!windowGraph) return;
  // Without a dropdown the panel stays on the mode numbered 0.
  const auto mode = static_cast<TrainingMode>(modeDropdown ? modeDropdown->value() : 0);
  const ModeHistory history = Gamedatamanager::LoadHistory(mode);
  std::vector<float> values;
  values.reserve(history.sessions.size());
  for (const SessionData& record : history.sessions)
    values.push_back(_showScoreGraph ? static_cast<float>(record.score) : record.accuracy);
  windowGraph->ShowGraph(&values, !_showScoreGraph);
  if (emptyGraphText) {
    emptyGraphText->text = EmptyGraphLine(static_cast<std::int32_t>(mode));
    emptyGraphText->gameObject()->SetActive(values.empty());
  }
  // Takes the same values and percentage flag as ShowGraph above, so the axis numbers agree with
  // the plotted heights. An empty history still gives a scale, but the axis labels are then
  // hidden.
  const WindowGraph::Scale scale = WindowGraph::ScaleOf(values, !_showScoreGraph);
  auto axis = [&](const engine::Ref<engine::Text>& label, float value) {
    if (!label) return;
    label->text = _showScoreGraph ? FormatInt(engine::Mathf::RoundToInt(value)) : FormatFixed(value, 0) + "%";
    label->gameObject()->SetActive(!values.empty());
  };
  axis(axisBottomText, scale.bottom);
  axis(axisTopText, scale.top);
  if (highScoreText)
    highScoreText->text = HIGH_SCORE_FORMAT_PREFIX + FormatInt(engine::PlayerPrefs::GetInt(HighScoreKey(mode), 0));
}

void StatisticsUI::UpdateRankDisplay() {
  if (rankText) rankText->text = LOADING_TEXT;
  if (rankReasonText) rankReasonText->gameObject()->SetActive(false);
  LeaderboardHandler* client = LeaderboardHandler::Instance.get();
  if (!client) {
    engine::Log::Error("StatisticsUI: no leaderboard client; the rank cannot be shown.");
    return;
  }
  // The labels, not this component, are what the answer is for: a request that comes
  // back after the screen is gone finds them absent and does nothing.
  engine::Ref<engine::Text> rank = rankText;
  // Copied into the callback together with the other two labels; capturing `this` instead would
  // dangle if the component were destroyed before the answer came.
  engine::Ref<engine::Text> description = rankDescText;
  engine::Ref<engine::Text> reason = rankReasonText;
  client->GetPlayerRankText().Then([rank, description, reason](const std::string& text) {
    if (rank) rank->text = text;
    if (reason) {
      reason->text = RankReason(text);
      reason->gameObject()->SetActive(!reason->text.empty());
    }
    if (!description) return;
    // Asked when the answer arrives, not when it was requested; if the client is gone by then, the
    // modes count as not completed and the description shows.
    const bool completed = LeaderboardHandler::Instance && LeaderboardHandler::Instance->HasCompletedAllModes();
    description->gameObject()->SetActive(!completed);
  });
}

}  // namespace aimwell
