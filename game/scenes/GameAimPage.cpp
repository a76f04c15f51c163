/*
 * Lays out the aim and view page of the settings panel and connects it to an AimSettings
 * component. Small helpers place labels, fields, readouts and sliders on a grid, where a row index
 * alone decides the vertical position. The builder adds the components first, then walks down the
 * rows while storing each control in the refs struct, and finally copies those references into
 * AimSettings. No stored values are written into the controls here.
 */
#include "game/scenes/GameAimPage.h"

#include <string>
#include <vector>

#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/player/AimUnits.h"
#include "game/player/HorizontalFieldOfView.h"
#include "game/scenes/UiKit.h"
#include "game/settings/RenderScaleSetting.h"
#include "game/ui/AimSettings.h"
#include "game/ui/Settings.h"

namespace aimwell {

using engine::GameObject;
using engine::Text;
using engine::TextAnchor;

namespace {

// The same grid as the controls page: rows below the tabs, a label column, then the controls.
constexpr float WINDOW_WIDTH = 600.0f;
constexpr float ROW_HEIGHT = style::TOUCH_TARGET;
constexpr float ROW_GAP = style::GAP_SMALL;
// Leaves room above row 0 for the tab buttons, which are one BUTTON_HEIGHT tall.
constexpr float ROWS_TOP = style::PADDING + style::BUTTON_HEIGHT + style::GAP;
constexpr float LABEL_WIDTH = 200.0f;
constexpr float CONTROL_X = style::PADDING + LABEL_WIDTH + style::GAP_SMALL;
constexpr float FIELD_WIDTH = 110.0f;
constexpr float READOUT_X = CONTROL_X + FIELD_WIDTH + style::GAP_SMALL;
// The rest of the row after label, field and gaps, up to the right padding. Widening LABEL_WIDTH
// or FIELD_WIDTH shrinks the readouts by the same amount.
constexpr float READOUT_WIDTH = WINDOW_WIDTH - READOUT_X - style::PADDING;
constexpr float WIDE_WIDTH = WINDOW_WIDTH - CONTROL_X - style::PADDING;
constexpr float SLIDER_WIDTH = 240.0f;
// Where a slider's value text may begin. SliderRow uses it only to work out how much width remains
// for that text.
constexpr float SLIDER_VALUE_X = CONTROL_X + SLIDER_WIDTH + style::GAP_SMALL;

// Distance from the page's top to a row: row 0 is at ROWS_TOP, and row 2 is two heights and two
// gaps below it.
float RowTop(int row) { return ROWS_TOP + static_cast<float>(row) * (ROW_HEIGHT + ROW_GAP); }

void RowLabel(GameObject* page, int row, const char* caption) {
  Text* text = uikit::Label(std::string(caption) + "Label", page, caption, style::BODY_SIZE, TextAnchor::MiddleLeft);
  uikit::PlaceTopLeft(text->rectTransform(), style::PADDING, RowTop(row), {LABEL_WIDTH, ROW_HEIGHT});
}

// Unlike the first-start dialog's helper, this one takes no starting value and leaves the text
// alone.
engine::InputField* Field(GameObject* page, int row, const char* name) {
  engine::InputField* field = uikit::TextField(name, page, CONTROL_X, RowTop(row), {FIELD_WIDTH, ROW_HEIGHT});
  return field;
}

// Takes its own x and width because it serves two layouts: beside a field, or across the whole row
// for the notice. It starts out empty.
Text* Readout(GameObject* page, int row, const char* name, float x, float width) {
  Text* text = uikit::Label(name, page, "", style::SMALL_SIZE, TextAnchor::MiddleLeft, style::TEXT_DIM);
  uikit::PlaceTopLeft(text->rectTransform(), x, RowTop(row), {width, ROW_HEIGHT});
  // Long values (a slow cm/360, a long notice) shrink a little rather than leave the window.
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = 12;
  // The upper limit is the normal size, so best fit can only shrink the text, never enlarge a
  // short value.
  text->resizeTextMaxSize = static_cast<int>(style::SMALL_SIZE);
  return text;
}

/// A slider with its value at the row's right end.
engine::Slider* SliderRow(GameObject* page, int row, const char* name, float min, float max, engine::Ref<Text>& value) {
  // The value text is created along with the slider and returned through the reference parameter.
  // Its width is what remains between SLIDER_VALUE_X and the right padding.
  return uikit::ValueSlider(name, page, min, max, CONTROL_X, RowTop(row), {SLIDER_WIDTH, ROW_HEIGHT},
                            WINDOW_WIDTH - style::PADDING - SLIDER_VALUE_X, value);
}

// The order matters: cm/360 is index 0 and YAW_PROFILES[i] is index i + 1, the same as in the
// first-start dialog.
std::vector<std::string> UnitNames() {
  std::vector<std::string> names{"cm/360"};
  for (const auto& profile : aimunits::YAW_PROFILES) names.emplace_back(profile.name);
  return names;
}

}  // namespace

GameAimPageRefs BuildAimSettingsPage(GameObject* page, Settings* settings, const GameSceneRefs& scene) {
  GameAimPageRefs out;
  // On the panel's root, which is always active: the stored field of view and volume
  // apply when the scene starts, not when the page is first shown.
  auto* aim = settings->gameObject()->AddComponent<AimSettings>();
  // The page is passed separately because the component does not sit on it.
  aim->page = page;
  out.aimSettings = aim;
  aim->settings = settings;
  // Without a view no field of view component is added, and out.fieldOfView stays empty. The FOV
  // row is still built, and AimSettings receives the empty reference below.
  if (scene.view) {
    auto* fov = scene.view->AddComponent<HorizontalFieldOfView>();
    fov->characterLook = scene.look;
    out.fieldOfView = fov;
  }

  // One counter drives the whole page: label and controls of a row share its value, and each row
  // ends by raising it. A row inserted in between moves the later ones down by itself.
  int row = 0;
  RowLabel(page, row, "Mouse DPI");
  out.dpiField = Field(page, row, "DpiField");
  ++row;
  RowLabel(page, row, "Sensitivity as");
  engine::Dropdown* unit = uikit::StyledDropdown("UnitDropdown", page, UnitNames());
  uikit::PlaceTopLeft(unit->GetComponent<engine::RectTransform>(), CONTROL_X, RowTop(row), {WIDE_WIDTH, ROW_HEIGHT});
  unit->RefreshShownValue();
  out.unitDropdown = unit;
  ++row;
  RowLabel(page, row, "Look");
  out.lookField = Field(page, row, "LookField");
  out.lookReadout = Readout(page, row, "LookReadout", READOUT_X, READOUT_WIDTH);
  ++row;
  RowLabel(page, row, "Aiming");
  out.aimingField = Field(page, row, "AimingField");
  out.aimingReadout = Readout(page, row, "AimingReadout", READOUT_X, READOUT_WIDTH);
  ++row;
  // This row has no label, so the text starts at the left padding and takes the full inner width.
  out.notice = Readout(page, row, "Notice", style::PADDING, WINDOW_WIDTH - 2.0f * style::PADDING);
  // Replaces the dim colour that Readout gives its texts.
  out.notice->color = style::WARNING;
  ++row;
  RowLabel(page, row, "Horizontal FOV");
  out.fovField = Field(page, row, "FovField");
  out.fovReadout = Readout(page, row, "FovReadout", READOUT_X, READOUT_WIDTH);
  ++row;
  RowLabel(page, row, "Master volume");
  // The range is a fraction from 0 to 1, whereas the render scale below runs in percent between
  // its two limits.
  out.volumeSlider = SliderRow(page, row, "VolumeSlider", 0.0f, 1.0f, out.volumeValueText);
  ++row;
  RowLabel(page, row, "Render scale");
  out.renderScaleSlider = SliderRow(page, row, "RenderScaleSlider", static_cast<float>(MIN_RENDER_SCALE_PERCENT),
                                    static_cast<float>(MAX_RENDER_SCALE_PERCENT), out.renderScaleValueText);

  // AimSettings was added before any control existed, so it gets its references here, after the
  // last row. A new control needs a line here as well as its entry in the refs struct.
  aim->fieldOfView = out.fieldOfView;
  aim->dpiField = out.dpiField;
  aim->unitDropdown = out.unitDropdown;
  aim->lookField = out.lookField;
  aim->lookReadout = out.lookReadout;
  aim->aimingField = out.aimingField;
  aim->aimingReadout = out.aimingReadout;
  aim->notice = out.notice;
  aim->fovField = out.fovField;
  aim->fovReadout = out.fovReadout;
  aim->volumeSlider = out.volumeSlider;
  aim->volumeValueText = out.volumeValueText;
  aim->renderScaleSlider = out.renderScaleSlider;
  aim->renderScaleValueText = out.renderScaleValueText;
  return out;
}

}  // namespace aimwell
