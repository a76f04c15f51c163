#pragma once
// The "MainMenu" scene: one canvas laid out at 1280 x 720 (scaled to fit any window)
// over the backdrop colour, with
//   the title and the five mode buttons, each with a line on the mode's weapon, bots
//   and scoring (SelectMode 0..4);
//   "Privacy options" (top right: the consent form again);
//   a row of buttons: Statistics (toggles the statistics panel), Eye Training (the
//   "EyeTraining" scene), Rate (the review panel, or the thank-you panel once the
//   store's flow was started without a confirmed rating), the web links, Quit;
//   "StatisticsPanel" (hidden): mode dropdown, score and accuracy tabs, the history
//   graph, high score, rank and its description, a close button;
//   "ReviewPanel" and "ThankYouPanel" (hidden), shown by the review prompt;
// the MainMenuController that every button calls, and Escape ("Cancel") closing the
// panel on top. Mode, statistics and eye-training buttons also send a first-time-user
// analytics event each (MENU_EVENT_*).

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/scenes/FirstLookDialog.h"
#include "game/scenes/MenuLinks.h"
#include "game/scenes/Scenes.h"

namespace engine {
class Button;
class Canvas;
class Dropdown;
class Text;
}  // namespace engine

namespace aimwell {

class MainMenuController;
class StatisticsUI;
class WindowGraph;

// First-time-user analytics events of the menu's buttons.
inline constexpr std::array<const char*, 5> MENU_EVENT_MODES{
    {"menu_mode_flicking", "menu_mode_tracking", "menu_mode_switching", "menu_mode_headshot", "menu_mode_strafing"}};
inline constexpr const char* MENU_EVENT_STATISTICS = "menu_statistics_opened";
inline constexpr const char* MENU_EVENT_EYE_TRAINING = "menu_eye_training_opened";

struct MainMenuRefs {
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<MainMenuController> controller;
  std::array<engine::Ref<engine::Button>, 5> modeButtons;
  engine::Ref<engine::Button> statisticsButton;
  engine::Ref<engine::Button> eyeTrainingButton;
  engine::Ref<engine::Button> rateUsButton;
  std::array<engine::Ref<engine::Button>, MENU_LINKS.size() + 1>
      linkButtons;  // WEBSITE, then PRIVACY (the notice in-game)
  engine::Ref<engine::Button> quitButton;
  engine::Ref<engine::Button> privacyOptionsButton;

  engine::Ref<engine::GameObject> statisticsPanel;
  engine::Ref<StatisticsUI> statistics;
  engine::Ref<engine::Dropdown> modeDropdown;
  engine::Ref<engine::Button> scoreTab;
  engine::Ref<engine::Button> accuracyTab;
  engine::Ref<WindowGraph> graph;
  engine::Ref<engine::Text> sessionSetupText;  // under the graph: the setup of the session pointed at
  engine::Ref<engine::Text> highScoreText;
  engine::Ref<engine::Text> rankText;
  engine::Ref<engine::Text> rankDescText;
  engine::Ref<engine::Text> rankReasonText;  // why there is no rank yet
  engine::Ref<engine::Text> emptyGraphText;  // over the empty plot
  engine::Ref<engine::Text> axisBottomText;  // the scale's bottom and top values
  engine::Ref<engine::Text> axisTopText;
  engine::Ref<engine::Button> statisticsCloseButton;

  engine::Ref<engine::GameObject> reviewPanel;
  engine::Ref<engine::Button> rateButton;
  engine::Ref<engine::Button> reviewLaterButton;
  engine::Ref<engine::GameObject> thankYouPanel;
  engine::Ref<engine::Button> rateAgainButton;
  engine::Ref<engine::Button> confirmRatedButton;
  engine::Ref<engine::Button> thankYouLaterButton;

  engine::Ref<engine::Text> noticeText;  // MenuNotice's line above the button bar
  FirstLookDialogRefs firstLook;         // only on the desktop's first start
};

namespace mainmenu {
/// The statistics panel with its StatisticsUI and graph, under `root`, hidden; fills
/// the statistics fields of `out`.
void BuildStatisticsPanel(engine::GameObject* root, MainMenuController* controller, MainMenuRefs& out);
/// The review and thank-you panels under `root`, hidden; fills their fields of `out`.
void BuildReviewPanels(engine::GameObject* root, MainMenuController* controller, MainMenuRefs& out);
}  // namespace mainmenu

/// The refs of the main menu that is loaded now (found by name); empty where missing.
MainMenuRefs FindMainMenuRefs();

}  // namespace aimwell
