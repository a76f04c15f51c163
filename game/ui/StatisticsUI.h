#pragma once
// StatisticsUI: the statistics panel of the main menu. The player picks a training
// mode from a dropdown and sees that mode's stored history as a line graph of final
// scores or accuracies (two tabs), its high score and the player's global rank.
// Showing the panel refreshes graph, high score and rank; hiding it (also by the
// menu scene going away while it is shown) tells the review prompt that the
// statistics were looked at.
//
// The component sits on the panel object itself, so being shown and hidden are its
// OnEnable and OnDisable.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {
class Button;
class Dropdown;
class Text;
}  // namespace engine

namespace aimwell {

class WindowGraph;

class StatisticsUI : public engine::Component {
 public:
  static constexpr const char* HIGH_SCORE_FORMAT_PREFIX = "High Score: ";
  static constexpr const char* LOADING_TEXT = "Loading...";

  engine::Ref<WindowGraph> windowGraph;        // without it nothing is refreshed
  engine::Ref<engine::Dropdown> modeDropdown;  // selected index = TrainingMode number
  engine::Ref<engine::Button> scoreTabButton;
  engine::Ref<engine::Button> accuracyTabButton;
  engine::Ref<engine::Text> highScoreText;  // optional
  engine::Ref<engine::Text> rankText;
  /// Shown under the rank while not every mode has a high score; text set in the scene.
  engine::Ref<engine::Text> rankDescText;
  /// Optional: over the empty plot, "No sessions yet - play a <mode> session".
  engine::Ref<engine::Text> emptyGraphText;
  /// Optional: the scale's values at the plot's bottom and top edges, shown with a graph.
  engine::Ref<engine::Text> axisBottomText;
  engine::Ref<engine::Text> axisTopText;
  /// Optional: beneath the rank, why there is no rank: the modes still to play
  /// ("Rank: NA"), or that the game is offline or not ranked yet ("Rank: Unranked").
  engine::Ref<engine::Text> rankReasonText;
  /// The colour of a tab is that of the Image on the button's own object.
  engine::Color selectedTabColor{0.0f, 1.0f, 1.0f, 1.0f};
  engine::Color normalTabColor{0.5f, 0.5f, 0.5f, 1.0f};

  /// true: the score graph; false: the accuracy graph.
  void SwitchTab(bool isScore);
  /// Redraws the selected mode's graph and high score.
  void RefreshGraph();
  /// Shows "Loading...", then the leaderboard client's rank text once it arrives.
  void UpdateRankDisplay();

  bool ShowScoreGraph() const { return _showScoreGraph; }

  /// "No sessions yet - play a <mode> session".
  static std::string EmptyGraphLine(std::int32_t mode);
  /// Why a rank text gives no place; "" for a rank with a number.
  static std::string RankReason(const std::string& rankText);
  static constexpr const char* UNRANKED_REASON =
      "Not ranked yet: the game is offline, or the leaderboard has not placed your scores yet.";

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool _showScoreGraph = true;
  engine::HandlerId _dropdownHandler = 0;
  engine::HandlerId _scoreTabHandler = 0;
  engine::HandlerId _accuracyTabHandler = 0;
};

}  // namespace aimwell
