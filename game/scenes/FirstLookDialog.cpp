/*
 * Builds a modal question about look speed on its own canvas and wires it to the component that
 * answers it. The layout constants stack title, intro, three rows, notice and buttons from the
 * top, and the window height is derived from that stack. The builder creates the controls with
 * their starting values, collects them in the refs struct, then hands them to a FirstLookSetup on
 * the canvas root. Buttons and keys lead to the same two calls on it, Save and Skip.
 */
#include "game/scenes/FirstLookDialog.h"

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/player/AimUnits.h"
#include "game/scenes/UiKit.h"
#include "game/ui/DialogKeys.h"
#include "game/ui/FirstLookSetup.h"
#include "game/ui/NumberFormat.h"
#include "game/ui/PanelSlideIn.h"

namespace aimwell {

using engine::GameObject;
using engine::RectTransform;
using engine::Text;
using engine::TextAnchor;

namespace {

/// Above the menu and its panels, below the service dialogs (consent, ads, rating).
constexpr int DIALOG_SORTING_ORDER = 20;
constexpr float WIDTH = 560.0f;
constexpr float LABEL_WIDTH = 180.0f;
// Left edge of the control column: window padding, the label column, then a small gap. The fields
// and the dropdown start here so that they line up.
constexpr float CONTROL_X = style::PADDING + LABEL_WIDTH + style::GAP_SMALL;
// What is left of the window to the right of CONTROL_X, less the right padding. The dropdown takes
// all of it, while the number fields use the narrower FIELD_WIDTH.
constexpr float CONTROL_WIDTH = WIDTH - CONTROL_X - style::PADDING;
constexpr float FIELD_WIDTH = 120.0f;
constexpr float TITLE_HEIGHT = 40.0f;
constexpr float INTRO_HEIGHT = 48.0f;
constexpr float ROWS_TOP = style::PADDING + TITLE_HEIGHT + style::GAP_SMALL + INTRO_HEIGHT + style::GAP;
constexpr float ROW_STEP = style::TOUCH_TARGET + style::GAP_SMALL;
// The factor 3 is the number of rows (0 to 2). A fourth row would land on the notice unless this
// factor grows with it; HEIGHT then follows by itself.
constexpr float NOTICE_TOP = ROWS_TOP + 3.0f * ROW_STEP;
constexpr float NOTICE_HEIGHT = 28.0f;
constexpr float HEIGHT = NOTICE_TOP + NOTICE_HEIGHT + style::GAP + style::BUTTON_HEIGHT + style::PADDING;

// The caption also names the object, so "Mouse DPI" creates "Mouse DPILabel". Rows count from 0:
// row 2 sits at ROWS_TOP + 2 * ROW_STEP.
void RowLabel(GameObject* window, int row, const char* caption) {
  Text* text = uikit::Label(std::string(caption) + "Label", window, caption, style::BODY_SIZE, TextAnchor::MiddleLeft);
  uikit::PlaceTopLeft(text->rectTransform(), style::PADDING, ROWS_TOP + static_cast<float>(row) * ROW_STEP,
                      {LABEL_WIDTH, style::TOUCH_TARGET});
}

engine::InputField* Field(GameObject* window, int row, const char* name, const std::string& value) {
  engine::InputField* field = uikit::TextField(name, window, CONTROL_X, ROWS_TOP + static_cast<float>(row) * ROW_STEP,
                                               {FIELD_WIDTH, style::TOUCH_TARGET});
  // Sets the starting text without raising the field's change notification, since this is a
  // prefill and not an edit by the player.
  field->SetTextWithoutNotify(value);
  return field;
}

}  // namespace

FirstLookDialogRefs BuildFirstLookDialog() {
  FirstLookDialogRefs out;
  engine::Canvas* canvas = uikit::Canvas("FirstLookCanvas", DIALOG_SORTING_ORDER);
  GameObject* root = canvas->gameObject();
  engine::Image* scrim = uikit::Scrim("FirstLookDialog", root, style::Hex(0x121722, 0.85f));
  // The scrim's object is the dialog itself: the window and all its controls are its descendants,
  // so showing or hiding this one object covers the lot.
  GameObject* dialog = scrim->gameObject();
  engine::Image* window = uikit::PanelWindow("Window", dialog, {WIDTH, HEIGHT});
  uikit::Place(window->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {WIDTH, HEIGHT});
  window->gameObject()->AddComponent<PanelSlideIn>();
  GameObject* w = window->gameObject();

  Text* title = uikit::Label("Title", w, "How fast should the view turn?", style::HEADING_SIZE, TextAnchor::MiddleLeft,
                             style::TEXT, true);
  uikit::PlaceTopLeft(title->rectTransform(), style::PADDING, style::PADDING,
                      {WIDTH - 2.0f * style::PADDING, TITLE_HEIGHT});
  // The text has a fixed line break, and INTRO_HEIGHT has to hold both lines at SMALL_SIZE.
  Text* intro = uikit::Label("Intro", w,
                             "Your mouse's DPI and a cm/360 (mouse travel for a full turn),\n"
                             "or the sensitivity you use in another game.",
                             style::SMALL_SIZE, TextAnchor::UpperLeft, style::TEXT_DIM);
  uikit::PlaceTopLeft(intro->rectTransform(), style::PADDING, style::PADDING + TITLE_HEIGHT + style::GAP_SMALL,
                      {WIDTH - 2.0f * style::PADDING, INTRO_HEIGHT});

  RowLabel(w, 0, "Mouse DPI");
  out.dpiField = Field(w, 0, "DpiField", FormatFixed(aimunits::DEFAULT_DPI, 0));
  RowLabel(w, 1, "Sensitivity as");
  // Index 0 is cm/360 and index i + 1 is YAW_PROFILES[i]. The settings page builds its list in the
  // same order, so an index means the same unit in both places.
  std::vector<std::string> units{"cm/360"};
  for (const auto& profile : aimunits::YAW_PROFILES) units.emplace_back(profile.name);
  engine::Dropdown* unit = uikit::StyledDropdown("UnitDropdown", w, units);
  uikit::PlaceTopLeft(unit->GetComponent<RectTransform>(), CONTROL_X, ROWS_TOP + ROW_STEP,
                      {CONTROL_WIDTH, style::TOUCH_TARGET});
  unit->RefreshShownValue();
  out.unitDropdown = unit;
  RowLabel(w, 2, "Value");
  // The suggestion is a cm/360 figure, so it belongs with the first entry of the unit list. Zero
  // decimals show 35 as "35".
  out.valueField = Field(w, 2, "ValueField", FormatFixed(static_cast<float>(FirstLookSetup::SUGGESTED_CM360), 0));

  Text* notice =
      uikit::Label("Notice", w, FirstLookSetup::HINT, style::SMALL_SIZE, TextAnchor::MiddleLeft, style::TEXT_DIM);
  uikit::PlaceTopLeft(notice->rectTransform(), style::PADDING, NOTICE_TOP,
                      {WIDTH - 2.0f * style::PADDING, NOTICE_HEIGHT});
  out.notice = notice;

  // Half of the inner width after taking out the gap, so Skip, the gap and Save together span
  // exactly from padding to padding.
  const float buttonWidth = (WIDTH - 2.0f * style::PADDING - style::GAP) * 0.5f;
  engine::Button* skip = uikit::RaisedButton("SkipButton", w, "Skip");
  uikit::Place(skip->GetComponent<RectTransform>(), {0.0f, 0.0f}, {0.0f, 0.0f}, {style::PADDING, style::PADDING},
               {buttonWidth, style::BUTTON_HEIGHT});
  engine::Button* save = uikit::PrimaryButton("SaveButton", w, "Save");
  uikit::Place(save->GetComponent<RectTransform>(), {1.0f, 0.0f}, {1.0f, 0.0f}, {-style::PADDING, style::PADDING},
               {buttonWidth, style::BUTTON_HEIGHT});

  // Sits on the canvas root, outside the dialog object it is given, so deactivating the dialog
  // does not deactivate the setup as well.
  auto* setup = root->AddComponent<FirstLookSetup>();
  setup->dialog = dialog;
  setup->dpiField = out.dpiField;
  setup->unitDropdown = out.unitDropdown;
  setup->valueField = out.valueField;
  setup->notice = out.notice;
  // The handlers capture a plain pointer, so the setup must live as long as the buttons and the
  // keys. It does while it stays on the root, their common ancestor.
  save->onClick.Add([setup] { setup->Save(); });
  skip->onClick.Add([setup] { setup->Skip(); });
  auto* keys = dialog->AddComponent<DialogKeys>();
  keys->onSubmit = [setup] { setup->Save(); };
  keys->onCancel = [setup] { setup->Skip(); };

  out.setup = setup;
  out.dialog = dialog;
  out.saveButton = save;
  out.skipButton = skip;
  return out;
}

}  // namespace aimwell
