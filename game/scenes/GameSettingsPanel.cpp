/*
 * Builds the in-game settings window in code: a canvas with the Settings component, an open
 * button, a hidden panel with two tabbed pages, and a leave question on top. Button presses and
 * Escape go to Settings, which is created early because the button handlers capture its pointer.
 * The Rows helper stacks the control rows, the new refs land in the returned struct and are then
 * copied into Settings, so the copying has to follow the rows. The HUD and the movement must exist
 * beforehand.
 */
#include "game/scenes/GameSettingsPanel.h"
#include "game/player/ActionBindings.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFactory.h"
#include "game/player/CharacterMovement.h"
#include "game/scenes/GameAimPage.h"
#include "game/scenes/GameSceneWiring.h"
#include "game/scenes/PanelTabs.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/UiKit.h"
#include "game/ui/DialogKeys.h"
#include "game/ui/PanelSlideIn.h"
#include "game/ui/Settings.h"
#include "game/ui/SettingsButtonVisibility.h"

namespace aimwell {

using engine::GameObject;
using engine::RectTransform;
using engine::Text;
using engine::TextAnchor;
using engine::Vec2;

namespace {

/// Above the HUD and its results panel.
constexpr int SETTINGS_SORTING_ORDER = 10;
constexpr float WINDOW_WIDTH = 600.0f;
constexpr float ROW_HEIGHT = style::TOUCH_TARGET;
constexpr float ROW_GAP = style::GAP_SMALL;
// Eight is the full set: five rows on every device, one for the fire button side and two for the
// gyroscope. The window keeps this height when some are left out; a ninth row needs a higher count
// here or it runs past the bottom.
constexpr int ROW_COUNT = 8;
constexpr float ROWS_TOP = style::PADDING + style::BUTTON_HEIGHT + style::GAP;
// Eight rows have seven gaps between them, hence ROW_COUNT - 1; the last row then ends one PADDING
// above the window's bottom edge.
constexpr float WINDOW_HEIGHT = ROWS_TOP + ROW_COUNT * ROW_HEIGHT + (ROW_COUNT - 1) * ROW_GAP + style::PADDING;
constexpr float LABEL_WIDTH = 220.0f;
// Tabs and header buttons share one line: 2 * 148 + 2 * 116 = 528 of the 600 units, so 72 are left
// for the outer paddings and the gaps.
constexpr float TAB_WIDTH = 148.0f;
/// MAIN MENU and RESUME share the header's right part, in the small type.
constexpr float HEADER_BUTTON_WIDTH = 116.0f;
constexpr float CONFIRM_WIDTH = 480.0f;
constexpr float CONFIRM_HEIGHT = 232.0f;
constexpr float CONTROL_X = style::PADDING + LABEL_WIDTH + style::GAP_SMALL;
constexpr float CONTROL_WIDTH = 240.0f;
constexpr float VALUE_X = CONTROL_X + CONTROL_WIDTH + style::GAP_SMALL;
// What is left for the number beside a slider: 600 - 220 - 240 = 140, less two paddings and two
// small gaps. Widening the label or the control column narrows it.
constexpr float VALUE_WIDTH = WINDOW_WIDTH - VALUE_X - style::PADDING;
/// The HUD's top bar, as a fraction of the screen's height (130 of 1080).
constexpr float HUD_BAR_FRACTION = 130.0f / 1080.0f;

const std::vector<std::string> CROSSHAIR_COLOR_NAMES{"Green", "Red", "Cyan", "Yellow", "White", "Black"};
const std::vector<std::string> FIRE_SIDE_NAMES{"Left", "Right"};

// Lays out one page from top to bottom. Each control method calls Next once, so the order of the
// calls is the order on the screen, and a row that isn't asked for leaves no hole. The window
// pointer is borrowed and must stay valid while rows are added.
class Rows {
 public:
  explicit Rows(GameObject* window) : _window(window) {}

  /// The row's label; returns the row's top.
  float Next(const char* label) {
    // The index is used first and then raised: the first row sits at ROWS_TOP, the third at
    // ROWS_TOP + 2 * (ROW_HEIGHT + ROW_GAP).
    const float y = ROWS_TOP + static_cast<float>(_index++) * (ROW_HEIGHT + ROW_GAP);
    Text* text = uikit::Label(std::string(label) + "Label", _window, label, style::BODY_SIZE, TextAnchor::MiddleLeft);
    uikit::PlaceTopLeft(text->rectTransform(), style::PADDING, y, {LABEL_WIDTH, ROW_HEIGHT});
    return y;
  }

  engine::Slider* Slider(const char* label, const char* name, float min, float max, engine::Ref<Text>& value) {
    const float y = Next(label);
    return uikit::ValueSlider(name, _window, min, max, CONTROL_X, y, {CONTROL_WIDTH, ROW_HEIGHT}, VALUE_WIDTH, value);
  }

  engine::Dropdown* Dropdown(const char* label, const char* name, const std::vector<std::string>& options) {
    const float y = Next(label);
    engine::Dropdown* dropdown = uikit::StyledDropdown(name, _window, options);
    uikit::PlaceTopLeft(dropdown->GetComponent<RectTransform>(), CONTROL_X, y, {CONTROL_WIDTH, ROW_HEIGHT});
    dropdown->RefreshShownValue();
    return dropdown;
  }

  engine::Toggle* Toggle(const char* label, const char* name) {
    const float y = Next(label);
    engine::Toggle* toggle = uikit::StyledToggle(name, _window, "");
    // Moving down by 4 and taking 8 off the side leaves 4 units free above and below, so the
    // square box is centred in the row.
    uikit::PlaceTopLeft(toggle->GetComponent<RectTransform>(), CONTROL_X, y + 4.0f,
                        {ROW_HEIGHT - 8.0f, ROW_HEIGHT - 8.0f});
    return toggle;
  }

  /// Two labelled toggles side by side in one row.
  std::pair<engine::Toggle*, engine::Toggle*> TogglePair(const char* label, const char* firstName,
                                                         const char* firstCaption, const char* secondName,
                                                         const char* secondCaption) {
    const float y = Next(label);
    // A pair has no number text, so it spans the control and value columns: two widths and one GAP
    // end exactly one PADDING from the window's right edge.
    const float width = (WINDOW_WIDTH - style::PADDING - CONTROL_X - style::GAP) * 0.5f;
    engine::Toggle* first = uikit::StyledToggle(firstName, _window, firstCaption);
    uikit::PlaceTopLeft(first->GetComponent<RectTransform>(), CONTROL_X, y, {width, ROW_HEIGHT});
    engine::Toggle* second = uikit::StyledToggle(secondName, _window, secondCaption);
    uikit::PlaceTopLeft(second->GetComponent<RectTransform>(), CONTROL_X + width + style::GAP, y, {width, ROW_HEIGHT});
    return {first, second};
  }

 private:
  GameObject* _window;
  int _index = 0;
};

/// "Leave this session?" over the whole panel: its scrim takes every press, Enter and
/// Escape keep playing.
void BuildLeaveConfirm(GameObject* panel, Settings* settings, GameSettingsRefs& out) {
  engine::Image* scrim = uikit::Scrim("LeaveConfirm", panel, style::Hex(0x121722, 0.6f));
  GameObject* confirm = scrim->gameObject();
  engine::Image* box = uikit::PanelWindow("LeaveConfirmWindow", confirm, {CONFIRM_WIDTH, CONFIRM_HEIGHT});
  uikit::Place(box->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {CONFIRM_WIDTH, CONFIRM_HEIGHT});
  box->gameObject()->AddComponent<PanelSlideIn>();
  GameObject* b = box->gameObject();
  Text* title = uikit::Label("LeaveTitle", b, "Leave this session?", style::HEADING_SIZE, TextAnchor::MiddleLeft,
                             style::TEXT, true);
  uikit::PlaceTopLeft(title->rectTransform(), style::PADDING, style::PADDING,
                      {CONFIRM_WIDTH - 2.0f * style::PADDING, 40.0f});
  Text* body = uikit::Label("LeaveBody", b, "Nothing of this session is saved.", style::BODY_SIZE,
                            TextAnchor::UpperLeft, style::TEXT_DIM);
  uikit::PlaceTopLeft(body->rectTransform(), style::PADDING, style::PADDING + 40.0f + style::GAP_SMALL,
                      {CONFIRM_WIDTH - 2.0f * style::PADDING, 56.0f});
  const float buttonWidth = (CONFIRM_WIDTH - 2.0f * style::PADDING - style::GAP) * 0.5f;
  engine::Button* leave = uikit::RaisedButton("LeaveButton", b, "LEAVE");
  uikit::Place(leave->GetComponent<RectTransform>(), {0.0f, 0.0f}, {0.0f, 0.0f}, {style::PADDING, style::PADDING},
               {buttonWidth, style::BUTTON_HEIGHT});
  leave->onClick.Add([settings] { settings->ConfirmLeave(); });
  engine::Button* stay = uikit::PrimaryButton("StayButton", b, "KEEP PLAYING");
  uikit::Place(stay->GetComponent<RectTransform>(), {1.0f, 0.0f}, {1.0f, 0.0f}, {-style::PADDING, style::PADDING},
               {buttonWidth, style::BUTTON_HEIGHT});
  stay->onClick.Add([settings] { settings->CancelLeave(); });
  auto* keys = confirm->AddComponent<DialogKeys>();
  // Submit and cancel both end in CancelLeave, so a hasty key press keeps the session; in this
  // dialog ConfirmLeave hangs on the LEAVE button alone.
  keys->onSubmit = [settings] { settings->CancelLeave(); };
  keys->onCancel = [settings] { settings->CancelLeave(); };
  confirm->SetActive(false);
  out.leaveConfirmPanel = confirm;
  out.leaveButton = leave;
  out.stayButton = stay;
}

}  // namespace

GameSettingsRefs BuildGameSettingsPanel(const GameSceneRefs& scene, const GameHudRefs& hud) {
  GameSettingsRefs out;
  engine::Canvas* canvas = uikit::Canvas("SettingsCanvas", SETTINGS_SORTING_ORDER);
  out.canvas = canvas;
  GameObject* root = canvas->gameObject();
  // Settings sits on the canvas root, not on the panel, so hiding the panel leaves its object
  // active. The handlers below capture this raw pointer, so the component must live as long as the
  // buttons do.
  auto* settings = root->AddComponent<Settings>();
  out.settings = settings;

  engine::Button* open = uikit::RaisedButton("SettingsButton", root, "SETTINGS", style::SMALL_SIZE);
  // The anchor is at 1 - 130 / 1080, about 0.88 of the screen's height, so the button hangs just
  // below the HUD's bar on a screen of any height.
  uikit::Place(open->GetComponent<RectTransform>(), {1.0f, 1.0f - HUD_BAR_FRACTION}, {1.0f, 1.0f},
               {-style::PADDING, -style::PADDING_SMALL}, {140.0f, style::TOUCH_TARGET});
  open->onClick.Add([settings] { settings->ToggleSettings(); });
  out.openButton = open;
  root->AddComponent<SettingsButtonVisibility>()->button = open->gameObject();

  // The light scrim takes every press while the panel is open (nothing reaches the
  // weapon) and keeps the crosshair readable.
  engine::Image* scrim = uikit::Scrim("SettingsPanel", root, style::LIGHT_SCRIM);
  GameObject* panel = scrim->gameObject();
  engine::Image* window = uikit::PanelWindow("Window", panel, {WINDOW_WIDTH, WINDOW_HEIGHT});
  // At the left edge below the HUD's top bar: the score stays readable and the
  // crosshair at the centre stays in view.
  uikit::Place(window->rectTransform(), {0.0f, 1.0f - HUD_BAR_FRACTION}, {0.0f, 1.0f},
               {style::PADDING, -style::PADDING_SMALL}, {WINDOW_WIDTH, WINDOW_HEIGHT});
  window->gameObject()->AddComponent<PanelSlideIn>();
  GameObject* w = window->gameObject();

  // Two pages under two tabs in the heading's place: the controls and the aim & view page.
  GameObject* controlsPage = uikit::Page("ControlsPage", w);
  GameObject* aimPage = uikit::Page("AimPage", w);
  engine::Button* controlsTab = uikit::TabButton("ControlsTab", w, "CONTROLS", style::DATA);
  uikit::PlaceTopLeft(controlsTab->GetComponent<RectTransform>(), style::PADDING, style::PADDING,
                      {TAB_WIDTH, style::BUTTON_HEIGHT});
  engine::Button* aimTab = uikit::TabButton("AimTab", w, "AIM & VIEW", style::DATA);
  uikit::PlaceTopLeft(aimTab->GetComponent<RectTransform>(), style::PADDING + TAB_WIDTH + style::GAP_SMALL,
                      style::PADDING, {TAB_WIDTH, style::BUTTON_HEIGHT});
  // Tabs and pages are matched by position, so both lists must keep the same order.
  uikit::LinkTabs({controlsTab, aimTab}, {controlsPage, aimPage});
  // Raised: the scene's one primary button is START, in view beside the panel before a session.
  engine::Button* close = uikit::RaisedButton("CloseButton", w, "RESUME", style::SMALL_SIZE);
  uikit::Place(close->GetComponent<RectTransform>(), {1.0f, 1.0f}, {1.0f, 1.0f}, {-style::PADDING, -style::PADDING},
               {HEADER_BUTTON_WIDTH, style::BUTTON_HEIGHT});
  close->onClick.Add([settings] { settings->ToggleSettings(); });
  // The way out of a mode at any time; a session under way is dropped after one question.
  engine::Button* menu = uikit::RaisedButton("MainMenuButton", w, "MAIN MENU", style::SMALL_SIZE);
  uikit::Place(menu->GetComponent<RectTransform>(), {1.0f, 1.0f}, {1.0f, 1.0f},
               {-style::PADDING - HEADER_BUTTON_WIDTH - style::GAP_SMALL, -style::PADDING},
               {HEADER_BUTTON_WIDTH, style::BUTTON_HEIGHT});
  menu->onClick.Add([settings] { settings->OnMainMenuClicked(); });
  out.mainMenuButton = menu;
  out.closeButton = close;

  // The fire-button side and the gyroscope rows only where the device has a touch
  // screen or a gyroscope; their stored values are applied all the same.
  engine::InputSystem& input = engine::InputSystem::Get();
  // Five rows are made on every device, a sixth with a touch screen, and two more with a
  // gyroscope. The refs of rows that are left out stay empty and are copied to Settings that way.
  Rows rows(controlsPage);
  out.sensitivitySlider = rows.Slider("Look sensitivity", "SensitivitySlider", Settings::SENSITIVITY_RANGE.min,
                                      Settings::SENSITIVITY_RANGE.max, out.sensitivityValueText);
  out.adsSensSlider = rows.Slider("Aiming sensitivity", "AdsSensitivitySlider", Settings::SENSITIVITY_RANGE.min,
                                  Settings::SENSITIVITY_RANGE.max, out.adsSensValueText);
  out.moveSpeedSlider = rows.Slider("Movement speed", "MoveSpeedSlider", 1.0f, 10.0f, out.moveValueText);
  out.crosshairDropdown = rows.Dropdown("Crosshair colour", "CrosshairColorDropdown", CROSSHAIR_COLOR_NAMES);
  out.crosshairSizeSlider =
      rows.Slider("Crosshair size", "CrosshairSizeSlider", 0.5f, 2.0f, out.crosshairSizeValueText);
  if (input.touchscreen())
    out.fireSideDropdown = rows.Dropdown("Fire button side", "FireSideDropdown", FIRE_SIDE_NAMES);
  if (input.gyroscope()) {
    out.gyroToggle = rows.Toggle("Gyroscope aiming", "GyroToggle");
    auto [invertX, invertY] =
        rows.TogglePair("Invert gyroscope", "GyroInvertXToggle", "X axis", "GyroInvertYToggle", "Y axis");
    out.gyroInvertXToggle = invertX;
    out.gyroInvertYToggle = invertY;
  }

  // Settings gets copies of the refs, so this has to come after the rows are made; copied earlier,
  // they would still be empty.
  settings->sensitivitySlider = out.sensitivitySlider;
  settings->sensitivityValueText = out.sensitivityValueText;
  settings->adsSensSlider = out.adsSensSlider;
  settings->adsSensValueText = out.adsSensValueText;
  settings->moveSpeedSlider = out.moveSpeedSlider;
  settings->moveValueText = out.moveValueText;
  settings->crosshairImage = hud.crosshair;
  settings->crosshairDropdown = out.crosshairDropdown;
  settings->crosshairSizeSlider = out.crosshairSizeSlider;
  settings->crosshairSizeValueText = out.crosshairSizeValueText;
  settings->characterLookScript = scene.look;
  // BuildGameScene sets hud.movement before it calls this builder. In the other order Settings
  // would be given an empty ref to the movement.
  settings->characterMoveScript = hud.movement;
  settings->settingsPanel = panel;
  settings->fireSideDropdown = out.fireSideDropdown;
  // Without a touch screen both fire button fields keep their defaults, even if the HUD made the
  // buttons. The inner checks cover a HUD that lacks one of them.
  if (input.touchscreen()) {
    if (hud.leftFireButton) settings->leftFireButtonObj = hud.leftFireButton->gameObject();
    if (hud.rightFireButton) settings->rightFireButtonObj = hud.rightFireButton->gameObject();
  }
  settings->gyroToggle = out.gyroToggle;
  settings->gyroInvertXToggle = out.gyroInvertXToggle;
  settings->gyroInvertYToggle = out.gyroInvertYToggle;

  out.aim = BuildAimSettingsPage(aimPage, settings, scene);
  // Added after the window, as a later child of the same panel, so the question lies over it;
  // being inside the panel, it is also hidden along with it.
  BuildLeaveConfirm(panel, settings, out);
  settings->leaveConfirmPanel = out.leaveConfirmPanel;
  settings->menuSceneName = MENU_SCENE;
  out.controlsTab = controlsTab;
  out.aimTab = aimTab;

  // Bound on the root, whose object stays active while the panel is hidden, so the cancel action
  // can reach Settings with the panel closed too.
  auto* keys = root->AddComponent<engine::PlayerInput>();
  keys->Bind(CANCEL_ACTION, settings, &Settings::OnCancel);

  panel->SetActive(false);  // opened by ToggleSettings
  out.panel = panel;
  return out;
}

// BuildGameScene fills the wiring only after the panel is built, so code that runs inside the
// builders can't get the new refs here yet.
GameSettingsRefs FindGameSettingsRefs() {
  const GameSceneWiring* wiring = GameSceneWiring::Find();
  return wiring ? wiring->settings : GameSettingsRefs{};
}

}  // namespace aimwell
