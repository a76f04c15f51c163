// The main menu's panels: statistics, review and thank-you. Each is a full-screen
// scrim that takes every press while shown, holding a centred window.

#include <string>

#include "engine/render/Draw2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/MenuProgressPage.h"
#include "game/scenes/UiKit.h"
#include "game/session/RecordKeys.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/PanelSlideIn.h"
#include "game/ui/SessionSetupReadout.h"
#include "game/ui/StatisticsUI.h"
#include "game/ui/WindowGraph.h"

namespace aimwell::mainmenu {

using engine::Button;
using engine::GameObject;
using engine::RectTransform;
using engine::Text;
using engine::TextAnchor;
using engine::Vec2;

namespace {

// Leaves 120 units at each side and 60 above and below in the 1280 x 720 frame.
constexpr Vec2 STATISTICS_WINDOW{1040.0f, 600.0f};
// The thank-you row sets the limit here: three buttons of 170 take 510 of the 600, so two small
// gaps and both paddings have to fit in the remaining 90.
constexpr Vec2 DIALOG_WINDOW{600.0f, 300.0f};
// The graph: its raised frame, and the plot area inside it (room above the top dot
// for its label, and half a label's width at each side).
constexpr float GRAPH_TOP = 168.0f;
// Upwards the frame divides into 52 below the plot, 200 of plot and 48 above it; across, into 104,
// 832 and 56. A change to one of these numbers has to be taken from another.
constexpr Vec2 GRAPH_FRAME{992.0f, 300.0f};
constexpr Vec2 GRAPH_PLOT{832.0f, 200.0f};
// Clear of the readout line under it, so a dot at 0 never sits on its text.
constexpr float GRAPH_PLOT_BOTTOM = 52.0f;
// Left of the plot: the axis marks' column, then half a dot label's width.
constexpr float AXIS_WIDTH = 48.0f;
constexpr float GRAPH_PLOT_LEFT = 104.0f;

// Makes the scrim, centres a window in it and returns the scrim, since that is the object to
// switch on and off: hiding it hides the window too. The window comes back through the last
// parameter because the callers hang their content there.
GameObject* PanelWithWindow(const char* name, GameObject* root, Vec2 size, GameObject*& window) {
  engine::Image* scrim = uikit::Scrim(name, root, style::Hex(0x121722, 0.97f));
  engine::Image* w = uikit::PanelWindow("Window", scrim->gameObject(), size);
  uikit::Place(w->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, size);
  w->gameObject()->AddComponent<PanelSlideIn>();
  window = w->gameObject();
  return scrim->gameObject();
}

// As tall as a button and set at the same padding from the top, so in the statistics window the
// middle-aligned text lines up with the CLOSE button.
Text* Heading(GameObject* window, const char* text, float width) {
  Text* heading = uikit::Label("Heading", window, text, style::HEADING_SIZE, TextAnchor::MiddleLeft, style::TEXT, true);
  uikit::PlaceTopLeft(heading->rectTransform(), style::PADDING, style::PADDING, {width, style::BUTTON_HEIGHT});
  return heading;
}

}  // namespace

// Works from the top down: heading and CLOSE, the row of controls, the graph frame, the rank
// lines. Only then are StatisticsUI and SessionSetupReadout added and handed the widgets, and the
// panel is hidden last. A new widget that StatisticsUI should drive has to be set on the component
// as well as in out.
void BuildStatisticsPanel(GameObject* root, MainMenuController* controller, MainMenuRefs& out) {
  GameObject* window = nullptr;
  GameObject* panel = PanelWithWindow("StatisticsPanel", root, STATISTICS_WINDOW, window);
  const float inner = STATISTICS_WINDOW.x - 2.0f * style::PADDING;
  Heading(window, "Statistics", 400.0f);

  Button* close = uikit::RaisedButton("CloseButton", window, "CLOSE");
  uikit::Place(close->GetComponent<RectTransform>(), {1.0f, 1.0f}, {1.0f, 1.0f}, {-style::PADDING, -style::PADDING},
               {140.0f, style::BUTTON_HEIGHT});
  // A toggle closes here, because the button can only be pressed while the panel is shown.
  close->onClick.Add([controller, panel] { controller->ToggleStatisticsPanel(panel); });
  out.statisticsCloseButton = close;

  // Mode, tabs and high score on one row.
  const float rowY = style::PADDING + style::BUTTON_HEIGHT + style::GAP;
  // The scene's own options; the panel's set-up replaces them with the five modes.
  std::vector<std::string> modes;
  modes.reserve(std::size(ALL_TRAINING_MODES));
  for (TrainingMode m : ALL_TRAINING_MODES) modes.push_back(TrainingModeName(m));
  engine::Dropdown* dropdown = uikit::StyledDropdown("ModeDropdown", window, modes);
  uikit::PlaceTopLeft(dropdown->GetComponent<RectTransform>(), style::PADDING, rowY, {240.0f, style::BUTTON_HEIGHT});
  out.modeDropdown = dropdown;

  const float tabX = style::PADDING + 240.0f + style::GAP;
  // Three tabs: the two graphs and the progress view.
  const float tabW = 140.0f;
  Button* scoreTab = uikit::TabButton("ScoreTab", window, "SCORE", style::DATA);
  uikit::PlaceTopLeft(scoreTab->GetComponent<RectTransform>(), tabX, rowY, {tabW, style::BUTTON_HEIGHT});
  Button* accuracyTab = uikit::TabButton("AccuracyTab", window, "ACCURACY", style::DATA);
  uikit::PlaceTopLeft(accuracyTab->GetComponent<RectTransform>(), tabX + tabW + style::GAP_SMALL, rowY,
                      {tabW, style::BUTTON_HEIGHT});
  out.scoreTab = scoreTab;
  out.accuracyTab = accuracyTab;

  Text* highScore = uikit::Label("HighScoreText", window, "High Score: 0", style::HEADING_SIZE, TextAnchor::MiddleRight,
                                 style::DATA, true);
  // Hung from the window's top right corner. The width is what is left of the row: the three tabs
  // end at tabX + 420 plus two small gaps, and the sum puts the label's left edge one gap after
  // that. Widening the tabs by 1 unit each narrows the score by 3.
  uikit::Place(
      highScore->rectTransform(), {1.0f, 1.0f}, {1.0f, 1.0f}, {-style::PADDING, -rowY},
      {inner - (tabX + 3.0f * tabW + 2.0f * style::GAP_SMALL) + style::PADDING - style::GAP, style::BUTTON_HEIGHT});
  out.highScoreText = highScore;

  // The graph.
  engine::Image* frame = engine::ui::CreateImage("GraphFrame", window, style::RAISED);
  frame->raycastTarget = false;
  // Placed before BuildProgressPage is called, which copies this rect for its own page.
  uikit::PlaceTopLeft(frame->rectTransform(), style::PADDING, GRAPH_TOP, GRAPH_FRAME);
  RectTransform* plot = engine::ui::CreateUiObject("GraphContainer", frame->gameObject());
  // Measured from the frame's bottom left corner with y upwards, unlike the PlaceTopLeft calls,
  // where y grows downwards.
  uikit::Place(plot, {0.0f, 0.0f}, {0.0f, 0.0f}, {GRAPH_PLOT_LEFT, GRAPH_PLOT_BOTTOM}, GRAPH_PLOT);
  // The scale's bottom line and its two marks, at the plot's bottom and top edges.
  engine::Image* baseline = engine::ui::CreateImage("GraphBaseline", frame->gameObject(), style::LINE);
  baseline->raycastTarget = false;
  // The pivot at half height centres the 2-unit line on the plot's bottom edge, from 51 to 53.
  uikit::Place(baseline->rectTransform(), {0.0f, 0.0f}, {0.0f, 0.5f}, {GRAPH_PLOT_LEFT, GRAPH_PLOT_BOTTOM},
               {GRAPH_PLOT.x, 2.0f});
  // A mark is centred on the height it labels: at y 52 its 24 units reach from 40 to 64, at 252
  // from 240 to 264. It starts empty and inactive, so nothing stands beside a plot without a
  // scale; code that sets its text must also activate it.
  auto axisMark = [&](const char* name, float y) {
    Text* mark =
        uikit::Label(name, frame->gameObject(), "", style::SMALL_SIZE, TextAnchor::MiddleRight, style::TEXT_DIM);
    uikit::Place(mark->rectTransform(), {0.0f, 0.0f}, {0.0f, 0.5f}, {style::GAP_SMALL, y}, {AXIS_WIDTH, 24.0f});
    mark->resizeTextForBestFit = true;
    mark->resizeTextMinSize = 10;
    mark->resizeTextMaxSize = static_cast<int>(style::SMALL_SIZE);
    mark->raycastTarget = false;
    mark->gameObject()->SetActive(false);
    return mark;
  };
  Text* axisBottom = axisMark("AxisBottomText", GRAPH_PLOT_BOTTOM);
  Text* axisTop = axisMark("AxisTopText", GRAPH_PLOT_BOTTOM + GRAPH_PLOT.y);
  // Over the empty plot, instead of a graph.
  Text* empty = uikit::Label("EmptyGraphText", frame->gameObject(), "", style::BODY_SIZE, TextAnchor::MiddleCenter,
                             style::TEXT_DIM);
  uikit::Place(empty->rectTransform(), {0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, GRAPH_PLOT_BOTTOM + GRAPH_PLOT.y * 0.5f},
               {GRAPH_FRAME.x - 2.0f * style::PADDING, 40.0f});
  empty->raycastTarget = false;
  empty->gameObject()->SetActive(false);
  auto* graph = frame->gameObject()->AddComponent<WindowGraph>();
  graph->graphContainer = plot;
  graph->circleSprite = engine::Sprite::Circle(32);
  graph->dotColor = style::DATA;
  // The dots' colour at 60 percent opacity, so the dots stand out from the line joining them.
  graph->lineColor = {style::DATA.r, style::DATA.g, style::DATA.b, 0.6f};
  graph->lineThickness = 3.0f;
  graph->dotSize = 14.0f;
  graph->labelColor = style::TEXT;
  graph->minFontSize = 12.0f;
  graph->maxFontSize = style::SMALL_SIZE + 2.0f;
  // Label height and offset take 24 + 6 = 30 units, within the 48 that the frame leaves above the
  // plot. Raising either one needs a look at GRAPH_PLOT and GRAPH_PLOT_BOTTOM.
  graph->fixedLabelHeight = 24.0f;
  graph->labelOffset = 6.0f;
  out.graph = graph;
  // Comes after the frame is placed and the tabs and dropdown exist, as the page copies the
  // frame's rect and its view keeps all of them. The third tab goes one step of 140 plus a small
  // gap past ACCURACY.
  BuildProgressPage(window, frame->gameObject(), scoreTab, accuracyTab, dropdown,
                    tabX + 2.0f * (tabW + style::GAP_SMALL), rowY, {tabW, style::BUTTON_HEIGHT});
  // Under the plot, inside the frame: the setup of the session under the pointer.
  Text* setup = uikit::Label("SessionSetupText", frame->gameObject(), SessionSetupReadout::HINT, style::SMALL_SIZE,
                             TextAnchor::MiddleCenter, style::TEXT_DIM);
  // Reaches from 4 to 28 above the frame's bottom, which leaves 12 units to the lower axis mark at
  // 40.
  uikit::Place(setup->rectTransform(), {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 4.0f},
               {GRAPH_FRAME.x - 2.0f * style::PADDING, 24.0f});
  setup->raycastTarget = false;
  out.sessionSetupText = setup;

  // Rank and its description under the graph.
  const float rankY = GRAPH_TOP + GRAPH_FRAME.y + style::GAP;
  Text* rank =
      uikit::Label("RankText", window, "Rank: NA", style::HEADING_SIZE, TextAnchor::MiddleLeft, style::TEXT, true);
  // With the graph frame ending at 468, the three lines of 40, 28 and 24 end at 560 plus one gap,
  // so little of the window's 600 is left for another.
  uikit::PlaceTopLeft(rank->rectTransform(), style::PADDING, rankY, {inner, 40.0f});
  Text* rankDesc = uikit::Label("RankDescText", window,
                                "Set a high score in all five modes to get a place on the global leaderboard.",
                                style::SMALL_SIZE, TextAnchor::MiddleLeft, style::TEXT_DIM);
  uikit::PlaceTopLeft(rankDesc->rectTransform(), style::PADDING, rankY + 40.0f, {inner, 28.0f});
  // Beneath: why there is no rank yet (the modes still to play, or offline).
  Text* rankReason =
      uikit::Label("RankReasonText", window, "", style::SMALL_SIZE, TextAnchor::MiddleLeft, style::TEXT_DIM);
  uikit::PlaceTopLeft(rankReason->rectTransform(), style::PADDING, rankY + 40.0f + 28.0f, {inner, 24.0f});
  rankReason->gameObject()->SetActive(false);
  out.rankText = rank;
  out.rankDescText = rankDesc;
  out.rankReasonText = rankReason;
  out.emptyGraphText = empty;
  out.axisBottomText = axisBottom;
  out.axisTopText = axisTop;

  auto* statistics = panel->AddComponent<StatisticsUI>();
  statistics->windowGraph = graph;
  statistics->modeDropdown = dropdown;
  statistics->scoreTabButton = scoreTab;
  statistics->accuracyTabButton = accuracyTab;
  statistics->highScoreText = highScore;
  statistics->rankText = rank;
  statistics->rankDescText = rankDesc;
  statistics->rankReasonText = rankReason;
  statistics->emptyGraphText = empty;
  statistics->axisBottomText = axisBottom;
  statistics->axisTopText = axisTop;
  statistics->selectedTabColor = style::DATA;
  statistics->normalTabColor = style::RAISED;
  out.statistics = statistics;
  auto* readout = panel->AddComponent<SessionSetupReadout>();
  readout->windowGraph = graph;
  readout->modeDropdown = dropdown;
  readout->label = setup;

  panel->SetActive(false);  // shown by the Statistics button
  out.statisticsPanel = panel;
}

// Builds two dialogs of the same make: heading, body text and a row of buttons, both hidden at
// first. Their buttons call controller methods, and the controller in turn is given the two panels
// at the end, so the pointers run both ways.
void BuildReviewPanels(GameObject* root, MainMenuController* controller, MainMenuRefs& out) {
  const float inner = DIALOG_WINDOW.x - 2.0f * style::PADDING;
  // Labels do not wrap: the texts carry their line breaks, and best fit shrinks them
  // where a small screen needs it.
  auto body = [inner](GameObject* window, const char* text) {
    Text* t = uikit::Label("Body", window, text, style::BODY_SIZE, TextAnchor::UpperLeft, style::TEXT_DIM);
    uikit::PlaceTopLeft(t->rectTransform(), style::PADDING, style::PADDING + style::BUTTON_HEIGHT + style::GAP_SMALL,
                        {inner, 96.0f});
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = static_cast<int>(style::SMALL_SIZE);
    t->resizeTextMaxSize = static_cast<int>(style::BODY_SIZE);
  };
  // Buttons along the bottom, right-aligned, the last one rightmost.
  auto bottomRow = [](GameObject* window, std::initializer_list<Button*> buttons, float width) {
    // x is the right edge of the button being placed, counted back from the window's right side.
    // In the review panel, with buttons 180 wide, RATE AIMWELL goes in at -PADDING and NOT NOW at
    // -PADDING - 180 - GAP_SMALL.
    float x = -style::PADDING;
    // Runs backwards so that callers can list the buttons in reading order.
    for (auto it = std::rbegin(buttons); it != std::rend(buttons); ++it) {
      uikit::Place((*it)->GetComponent<RectTransform>(), {1.0f, 0.0f}, {1.0f, 0.0f}, {x, style::PADDING},
                   {width, style::BUTTON_HEIGHT});
      x -= width + style::GAP_SMALL;
    }
    (void)window;
  };

  GameObject* window = nullptr;
  GameObject* review = PanelWithWindow("ReviewPanel", root, DIALOG_WINDOW, window);
  Heading(window, "Enjoying Aimwell?", inner);
  body(window, "A rating in the store helps other players find\nthe game. It takes a few seconds.");
  out.reviewLaterButton = uikit::RaisedButton("LaterButton", window, "NOT NOW");
  out.rateButton = uikit::PrimaryButton("RateButton", window, "RATE AIMWELL");
  bottomRow(window, {out.reviewLaterButton.get(), out.rateButton.get()}, 180.0f);
  out.rateButton->onClick.Add([controller] { controller->OnRateUsClicked(); });
  out.reviewLaterButton->onClick.Add([controller] { controller->HideReviewPanel(); });
  review->SetActive(false);
  out.reviewPanel = review;

  GameObject* thanksWindow = nullptr;
  GameObject* thanks = PanelWithWindow("ThankYouPanel", root, DIALOG_WINDOW, thanksWindow);
  Heading(thanksWindow, "Thank you!", inner);
  body(thanksWindow, "Did the rating go through? If the store closed\nbefore you finished, you can rate again.");
  out.thankYouLaterButton = uikit::RaisedButton("LaterButton", thanksWindow, "NOT NOW");
  out.rateAgainButton = uikit::RaisedButton("RateAgainButton", thanksWindow, "RATE AGAIN");
  out.confirmRatedButton = uikit::PrimaryButton("ConfirmButton", thanksWindow, "I HAVE RATED");
  bottomRow(thanksWindow, {out.thankYouLaterButton.get(), out.rateAgainButton.get(), out.confirmRatedButton.get()},
            170.0f);
  out.rateAgainButton->onClick.Add([controller] { controller->OnRateUsFromThankYouClicked(); });
  out.confirmRatedButton->onClick.Add([controller] { controller->OnConfirmRatedClicked(); });
  out.thankYouLaterButton->onClick.Add([controller] { controller->HideThankYouPanel(); });
  thanks->SetActive(false);
  out.thankYouPanel = thanks;

  // The controller's show and hide calls for these panels take no argument, unlike
  // ToggleStatisticsPanel, so it has to be told here which objects they are.
  controller->reviewPanel = review;
  controller->thankYouPanel = thanks;
}

}  // namespace aimwell::mainmenu
