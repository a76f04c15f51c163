/*
 * Builds the main menu's object tree in one pass and wires its buttons to controller calls or free
 * functions. The controller is made before any button, because the click callbacks keep a raw
 * pointer to it. After that the order still matters: the statistics button captures the panel, so
 * the panels come before the button bar, and what is added to the root later lies over what came
 * earlier. A set of refs is filled along the way and copied into a component on the canvas at the
 * end, where a lookup by type finds it again.
 */
#include "game/scenes/MainMenuScene.h"
#include "game/player/ActionBindings.h"

#include <string>

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/scenes/FirstLookDialog.h"
#include "game/scenes/MenuLinks.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/UiKit.h"
#include "game/services/DesktopAdServices.h"
#include "game/services/PrivacyNotice.h"
#include "game/services/ReviewRequester.h"
#include "game/session/ModeRules.h"
#include "game/session/RecordKeys.h"
#include "game/ui/CancelClosesPanels.h"
#include "game/ui/FirstLookSetup.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/MenuNotice.h"
#include "game/ui/StatisticsUI.h"

namespace aimwell {

using engine::Button;
using engine::GameObject;
using engine::RectTransform;
using engine::Text;
using engine::TextAnchor;
using engine::Vec2;

namespace {

// Layout of the 1280 x 720 frame, units from its top-left corner.
constexpr float TITLE_Y = 40.0f;
// The title is 56 units high from y 40, so it ends at 96; the subtitle takes 100 to 132, which
// leaves 16 units before the first mode row at 148.
constexpr float SUBTITLE_Y = 100.0f;
constexpr float MODE_ROWS_Y = 148.0f;
constexpr float MODE_ROW_WIDTH = 960.0f;
constexpr float MODE_ROW_GAP = 12.0f;
constexpr float MODE_NAME_WIDTH = 190.0f;
constexpr float BAR_BUTTON_WIDTH = 176.0f;
// The bar's bottom edge stays 40 units above the frame's, whatever the button height is.
constexpr float BAR_Y = style::REFERENCE_HEIGHT - 40.0f - style::BUTTON_HEIGHT;
constexpr float PRIVACY_OPTIONS_WIDTH = 176.0f;

// The builders' data for the tests and the other builders: what FindMainMenuRefs reads.
class MainMenuRefsHolder : public engine::Component {
 public:
  MainMenuRefs refs;
};

// The index does three jobs: it is cast to the TrainingMode, sets how far down the row lies and
// picks the analytics event. The order of the enum and of MENU_EVENT_MODES therefore has to agree,
// and an index past 4 would read beyond the event array.
Button* ModeRow(GameObject* frame, int index, MainMenuController* controller) {
  const auto mode = static_cast<TrainingMode>(index);
  // The caption is empty because the row carries two labels of its own.
  Button* row = uikit::RaisedButton("Mode" + TrainingModeName(mode), frame, "");
  uikit::PlaceTopLeft(row->GetComponent<RectTransform>(), (style::REFERENCE_WIDTH - MODE_ROW_WIDTH) * 0.5f,
                      MODE_ROWS_Y + static_cast<float>(index) * (style::BUTTON_HEIGHT + MODE_ROW_GAP),
                      {MODE_ROW_WIDTH, style::BUTTON_HEIGHT});
  Text* name = uikit::Label("Name", row->gameObject(), TrainingModeName(mode), style::BODY_SIZE, TextAnchor::MiddleLeft,
                            style::TEXT, true);
  uikit::Place(name->rectTransform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {style::PADDING, 0.0f},
               {MODE_NAME_WIDTH - style::PADDING, style::BUTTON_HEIGHT});
  Text* description = uikit::Label("Description", row->gameObject(), ModeMenuLine(RulesFor(mode)), style::SMALL_SIZE,
                                   TextAnchor::MiddleLeft, style::TEXT_DIM);
  // Starts where the name's column ends, at 190, and stops one padding short of the row's right
  // edge.
  uikit::Place(description->rectTransform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {MODE_NAME_WIDTH, 0.0f},
               {MODE_ROW_WIDTH - MODE_NAME_WIDTH - style::PADDING, style::BUTTON_HEIGHT});
  // A long line shrinks by up to four sizes rather than running out of the row.
  description->resizeTextForBestFit = true;
  description->resizeTextMinSize = static_cast<int>(style::SMALL_SIZE) - 4;
  description->resizeTextMaxSize = static_cast<int>(style::SMALL_SIZE);
  const char* event = MENU_EVENT_MODES[static_cast<std::size_t>(index)];
  // The callback outlives this function, so it captures by value. The event pointer stays valid,
  // as it points at a string literal.
  row->onClick.Add([controller, index, event] {
    controller->RegisterFTUEEvent(event);
    controller->SelectMode(index);
  });
  return row;
}

// Lays the bar out from left to right in call order. The caller passes the same struct as refs and
// as out, so statisticsPanel must be filled before the call; a ref still empty here would be
// captured as null for good.
void BuildButtonBar(GameObject* frame, MainMenuController* controller, const MainMenuRefs& refs, MainMenuRefs& out) {
  // Has to equal the number of buttons passed to next(), or the bar is off centre. With one link
  // it is 6: 6 * 176 = 1056 units of buttons plus 5 gaps, centred in 1280.
  constexpr int COUNT = 5 + static_cast<int>(MENU_LINKS.size());  // the links and PRIVACY
  const float total = COUNT * BAR_BUTTON_WIDTH + (COUNT - 1) * style::GAP;
  float x = (style::REFERENCE_WIDTH - total) * 0.5f;
  auto next = [&](Button* b) {
    uikit::PlaceTopLeft(b->GetComponent<RectTransform>(), x, BAR_Y, {BAR_BUTTON_WIDTH, style::BUTTON_HEIGHT});
    x += BAR_BUTTON_WIDTH + style::GAP;
    return b;
  };

  engine::GameObject* statisticsPanel = refs.statisticsPanel.get();
  out.statisticsButton = next(uikit::RaisedButton("StatisticsButton", frame, "STATISTICS"));
  out.statisticsButton->onClick.Add([controller, statisticsPanel] {
    controller->RegisterFTUEEvent(MENU_EVENT_STATISTICS);
    controller->ToggleStatisticsPanel(statisticsPanel);
  });
  out.eyeTrainingButton = next(uikit::RaisedButton("EyeTrainingButton", frame, "EYE TRAINING"));
  out.eyeTrainingButton->onClick.Add([controller] {
    controller->RegisterFTUEEvent(MENU_EVENT_EYE_TRAINING);
    controller->ChangeScene(EYE_TRAINING_SCENE);
  });
  // Rating at the player's own choice: the thank-you panel once the store's flow was
  // started without a confirmed rating (as the review prompt would choose), else the
  // review panel.
  out.rateUsButton = next(uikit::RaisedButton("RateUsButton", frame, "RATE"));
  out.rateUsButton->onClick.Add([controller] {
    // Read at each press, not when the menu is built, so a flow started since then counts. With no
    // ReviewRequester the review panel is shown.
    const ReviewRequester* prompt = ReviewRequester::Instance.get();
    if (prompt && prompt->cachedFlowStarted && !prompt->cachedRated)
      controller->ShowThankYouPanel();
    else
      controller->ShowReviewPanel();
  });
  for (std::size_t i = 0; i < MENU_LINKS.size(); ++i) {
    const MenuLink& link = MENU_LINKS[i];
    Button* b = next(uikit::RaisedButton(std::string("Link") + std::to_string(i), frame, link.caption));
    const char* url = link.url;
    b->onClick.Add([controller, url] { controller->OpenURL(url); });
    out.linkButtons[i] = b;
  }
  // The privacy notice is shipped with the game and shown in it.
  Button* privacy = next(uikit::RaisedButton("PrivacyButton", frame, "PRIVACY"));
  privacy->onClick.Add([] { ShowPrivacyNotice(); });
  // The array has one slot more than there are links, and PRIVACY takes that last one.
  out.linkButtons[MENU_LINKS.size()] = privacy;
  out.quitButton = next(uikit::RaisedButton("QuitButton", frame, "QUIT"));
  out.quitButton->onClick.Add([controller] { controller->QuitGame(); });
}

}  // namespace

void BuildMainMenuScene() {
  MainMenuRefs out;
  engine::Canvas* canvas = uikit::Canvas("MenuCanvas", 0);
  engine::ui::CreateEventSystem();
  out.canvas = canvas;
  GameObject* root = canvas->gameObject();
  engine::Image* backdrop = uikit::Scrim("Backdrop", root, style::BACKDROP);
  // The backdrop is only a colour behind the menu and must not take presses.
  backdrop->raycastTarget = false;

  // Everything but the backdrop and the panels' scrims lies in the centred reference
  // frame, so a wider or taller window only adds backdrop around it.
  RectTransform* frameRect = engine::ui::CreateUiObject("Frame", root);
  uikit::Place(frameRect, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {style::REFERENCE_WIDTH, style::REFERENCE_HEIGHT});
  GameObject* frame = frameRect->gameObject();

  GameObject* controllerObject = GameObject::Create("MainMenuController");
  auto* controller = controllerObject->AddComponent<MainMenuController>();
  out.controller = controller;

  Text* title = uikit::Label("Title", frame, "AIMWELL", style::TITLE_SIZE, TextAnchor::MiddleCenter, style::TEXT, true);
  uikit::PlaceTopLeft(title->rectTransform(), 0.0f, TITLE_Y, {style::REFERENCE_WIDTH, 56.0f});
  Text* subtitle = uikit::Label("Subtitle", frame, "Choose a training mode", style::BODY_SIZE, TextAnchor::MiddleCenter,
                                style::TEXT_DIM);
  uikit::PlaceTopLeft(subtitle->rectTransform(), 0.0f, SUBTITLE_Y, {style::REFERENCE_WIDTH, 32.0f});
  for (int i = 0; i < static_cast<int>(out.modeButtons.size()); ++i)
    out.modeButtons[static_cast<std::size_t>(i)] = ModeRow(frame, i, controller);

  // An unset version gives an empty label instead of a lone "v"; "1.2" would read "v1.2".
  const std::string versionText = engine::Application::version().empty() ? "" : "v" + engine::Application::version();
  Text* version = uikit::Label("Version", root, versionText, style::SMALL_SIZE, TextAnchor::LowerLeft, style::TEXT_DIM);
  uikit::Place(version->rectTransform(), {0.0f, 0.0f}, {0.0f, 0.0f},
               {style::PADDING_SMALL, style::PADDING_SMALL / 2.0f}, {200.0f, 24.0f});

  // The consent form again, to change the answer about ads: top right, clear of the title.
  out.privacyOptionsButton = uikit::RaisedButton("PrivacyOptionsButton", frame, "Privacy options", style::SMALL_SIZE);
  uikit::PlaceTopLeft(out.privacyOptionsButton->GetComponent<RectTransform>(),
                      style::REFERENCE_WIDTH - style::PADDING - PRIVACY_OPTIONS_WIDTH, style::PADDING,
                      {PRIVACY_OPTIONS_WIDTH, style::TOUCH_TARGET});
  out.privacyOptionsButton->onClick.Add([] { ShowPrivacyOptions(); });

  // The panels lie over the rest, in this order.
  mainmenu::BuildStatisticsPanel(root, controller, out);
  mainmenu::BuildReviewPanels(root, controller, out);
  // Built after the panels because it reads out.statisticsPanel, yet it still lies beneath them:
  // its buttons go into the frame, which was added to the root earlier.
  BuildButtonBar(frame, controller, out, out);
  // Above the bar: what just happened where nothing else shows it (a rating sent, a
  // link's address). Over the panels, so it reads while one is open.
  Text* notice = uikit::Label("NoticeText", root, "", style::BODY_SIZE, TextAnchor::MiddleCenter, style::DATA);
  // REFERENCE_HEIGHT - BAR_Y is the distance from the frame's bottom to the bar's top edge, that
  // is 40 plus the button height; the line sits a small gap above it.
  uikit::Place(notice->rectTransform(), {0.5f, 0.0f}, {0.5f, 0.0f},
               {0.0f, style::REFERENCE_HEIGHT - BAR_Y + style::GAP_SMALL}, {style::REFERENCE_WIDTH, 32.0f});
  // The line spans the full reference width over the panels, so it must let presses through to
  // what lies below.
  notice->raycastTarget = false;
  controllerObject->AddComponent<MenuNotice>()->label = notice;
  out.noticeText = notice;

  auto* cancel = controllerObject->AddComponent<CancelClosesPanels>();
  engine::GameObject* statisticsPanel = out.statisticsPanel.get();
  // Panels are listed in the order they are stacked, each with the same controller call that its
  // own CLOSE or NOT NOW button makes. A new panel has to be added here too for Cancel to close
  // it.
  cancel->panels.push_back(
      {out.statisticsPanel, [controller, statisticsPanel] { controller->ToggleStatisticsPanel(statisticsPanel); }});
  cancel->panels.push_back({out.reviewPanel, [controller] { controller->HideReviewPanel(); }});
  cancel->panels.push_back({out.thankYouPanel, [controller] { controller->HideThankYouPanel(); }});
  UseBindings(MenuBindings());
  auto* input = controllerObject->AddComponent<engine::PlayerInput>();
  input->Bind(CANCEL_ACTION, cancel, &CancelClosesPanels::OnCancel);

  // The desktop's first start asks for the look speed once, over the menu.
  if (FirstLookSetup::ShouldAsk()) out.firstLook = BuildFirstLookDialog();

  // Has to come last: the assignment copies the struct, so a ref set in out after it would not be
  // found.
  root->AddComponent<MainMenuRefsHolder>()->refs = out;
}

// Finds the holder by its component type and returns a copy of its refs; without a built menu the
// refs in the result are empty.
MainMenuRefs FindMainMenuRefs() {
  if (auto* holder = engine::FindObjectOfType<MainMenuRefsHolder>(true)) return holder->refs;
  return {};
}

}  // namespace aimwell
