/*
 * Builds controls by letting the engine's UI factory create the objects and then overwriting
 * colours, sizes and anchors with the shared style values. Corner placement goes through Place,
 * the captions added here through Label, and most state colours through StateColors. The parts of
 * sliders and toggles are found by the names of their child objects. State colours multiply the
 * image's own colour, so some controls pair a white image with full colours and others a coloured
 * image with near-white tints.
 */
#include "game/scenes/UiKit.h"

#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFactory.h"
#include "game/ui/TabLook.h"

namespace aimwell::uikit {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

// The state colours are the colours drawn: the image itself is white.
engine::ColorBlock StateColors(Color normal, Color hover, Color pressed) {
  // A disabled control keeps the normal hue and takes only its alpha, 0.45, from DISABLED_TINT, so
  // it fades instead of turning grey.
  engine::ColorBlock block;
  block.normalColor = normal;
  block.highlightedColor = hover;
  block.pressedColor = pressed;
  block.disabledColor = {normal.r, normal.g, normal.b, style::DISABLED_TINT.a};
  return block;
}

// Shared body of PrimaryButton and RaisedButton, which differ in text colour, weight and state
// colours. The 200-unit width is a starting size that the caller may replace.
engine::Button* StyledButton(std::string name, GameObject* parent, std::string caption, float size, Color textColor,
                             bool bold, const engine::ColorBlock& colors) {
  // The factory gets an empty caption because the text is added below through Label, which can set
  // the bold font. The white image lets the state colours show unchanged.
  engine::Button* button = engine::ui::CreateButton(std::move(name), parent, "", Color::White());
  button->colors = colors;
  button->GetComponent<engine::RectTransform>()->SetSize({200.0f, style::BUTTON_HEIGHT});
  if (!caption.empty()) {
    engine::Text* text = Label("Text", button->gameObject(), std::move(caption), size, engine::TextAnchor::MiddleCenter,
                               textColor, bold);
    // Insets of 8 units on the left and right leave 184 units for the caption of a 200-unit
    // button.
    text->rectTransform()->Stretch(Vec2(style::GAP_SMALL, 0.0f), Vec2(-style::GAP_SMALL, 0.0f));
    text->resizeTextForBestFit = true;  // long captions shrink rather than spill
    // With the default size of 20 the caption may shrink to 16 - 4 = 12 and never grows past 20.
    text->resizeTextMinSize = static_cast<int>(style::SMALL_SIZE) - 4;
    text->resizeTextMaxSize = static_cast<int>(size);
  }
  return button;
}

}  // namespace

void Place(engine::RectTransform* rt, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
  rt->SetAnchors(anchor);
  rt->pivot = pivot;
  rt->SetSize(size);
  rt->anchoredPosition = position;
}

// Layout y grows upwards, so the downward distance is negated: x = 10, y = 20 becomes the anchored
// position (10, -20). With the pivot in the same corner, that position is the element's own
// top-left corner.
void PlaceTopLeft(engine::RectTransform* rt, float x, float y, Vec2 size) {
  Place(rt, {0.0f, 1.0f}, {0.0f, 1.0f}, {x, -y}, size);
}

std::shared_ptr<engine::Font> BoldFont() {
  // Loaded on the first call and shared afterwards. A failed load is kept as well: the default
  // font then stays in use for the rest of the run and the file is not tried again.
  static std::shared_ptr<engine::Font> bold = [] {
    // Shipped among the assets: no system font folder exists on every platform.
    auto loaded = engine::Font::Load(engine::Application::assetDir() + "/fonts/DejaVuSans-Bold.ttf");
    return loaded.ok() ? loaded.value() : engine::Font::Default();
  }();
  return bold;
}

engine::Canvas* Canvas(std::string name, int sortingOrder) {
  engine::Canvas* canvas = engine::ui::CreateCanvas(std::move(name), sortingOrder);
  // The smaller of the two window ratios sets the scale. A 1920 x 1440 window gives min(1.5, 2) =
  // 1.5, so the reference area covers 1920 x 1080 of it and the rest is spare height.
  canvas->referenceResolution = {style::REFERENCE_WIDTH, style::REFERENCE_HEIGHT};
  canvas->screenMatchMode = engine::Canvas::ScreenMatchMode::Shrink;
  return canvas;
}

engine::Text* Label(std::string name, GameObject* parent, std::string text, float size, engine::TextAnchor alignment,
                    Color color, bool bold) {
  // The font size is cut to a whole number here. Without `bold` the text keeps the font the
  // factory gave it.
  engine::Text* label =
      engine::ui::CreateText(std::move(name), parent, std::move(text), static_cast<int>(size), alignment, color);
  if (bold) label->font = BoldFont();
  return label;
}

engine::ColorBlock PrimaryColors() { return StateColors(style::PRIMARY, style::PRIMARY_HOVER, style::PRIMARY_PRESSED); }

// The frame is a child of the target stretched past it on every side, so it follows later changes
// of the target's size. For a 200 x 56 target and thickness 2 the frame measures 204 x 60.
GameObject* FocusOutline(GameObject* target, float thickness) {
  engine::RectTransform* frame = engine::ui::CreateUiObject("FocusOutline", target);
  frame->Stretch(Vec2(-thickness), Vec2(thickness));
  struct Edge {
    Vec2 anchorMin, anchorMax, pivot, size;
  };
  // Top, bottom, left and right bars. Each is stretched along its side, where a size of 0 means
  // the full length, and its pivot lies on the frame's outer edge. The thickness therefore grows
  // inwards and ends at the target's border without covering it.
  const Edge edges[] = {{{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, thickness}},
                        {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, thickness}},
                        {{0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {thickness, 0.0f}},
                        {{1.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.5f}, {thickness, 0.0f}}};
  for (const Edge& e : edges) {
    engine::Image* bar = engine::ui::CreateImage("Edge", frame->gameObject(), style::DATA);
    bar->raycastTarget = false;
    engine::RectTransform* rt = bar->rectTransform();
    rt->SetAnchors(e.anchorMin, e.anchorMax);
    rt->pivot = e.pivot;
    rt->sizeDelta = e.size;
    rt->anchoredPosition = Vec2(0.0f);
  }
  return frame->gameObject();
}

engine::Button* PrimaryButton(std::string name, GameObject* parent, std::string caption, float size) {
  return StyledButton(std::move(name), parent, std::move(caption), size, style::PRIMARY_TEXT, true, PrimaryColors());
}

engine::Button* RaisedButton(std::string name, GameObject* parent, std::string caption, float size) {
  return StyledButton(std::move(name), parent, std::move(caption), size, style::TEXT, false,
                      StateColors(style::RAISED, style::RAISED_HOVER, style::RAISED_PRESSED));
}

// The image starts in the raised colour and the button keeps its default state colours. The
// selected look is left to TabLook, which receives the parts created here.
engine::Button* TabButton(std::string name, GameObject* parent, std::string caption, Color selectedColor, float size) {
  engine::Button* tab = engine::ui::CreateButton(std::move(name), parent, "", style::RAISED);
  tab->GetComponent<engine::RectTransform>()->SetSize({180.0f, style::BUTTON_HEIGHT});
  engine::Text* text = Label("Text", tab->gameObject(), std::move(caption), size, engine::TextAnchor::MiddleCenter);
  text->rectTransform()->Stretch();
  engine::Image* underline = engine::ui::CreateImage("Underline", tab->gameObject(), style::BACKDROP);
  underline->raycastTarget = false;
  underline->rectTransform()->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
  underline->rectTransform()->pivot = {0.5f, 0.0f};
  // Anchored across the bottom edge, the negative width insets the line by PADDING_SMALL at each
  // end; it is 3 units high and sits 8 above the edge.
  underline->rectTransform()->sizeDelta = {-2.0f * style::PADDING_SMALL, 3.0f};
  underline->rectTransform()->anchoredPosition = {0.0f, 8.0f};

  // TabLook is given both sets of text colour and font along with the image, so the owning screen
  // has no more to set than the image colour.
  auto* look = tab->gameObject()->AddComponent<TabLook>();
  look->image = tab->GetComponent<engine::Image>();
  look->caption = text;
  look->underline = underline->gameObject();
  look->selectedColor = selectedColor;
  look->selectedTextColor = style::BACKDROP;
  look->normalTextColor = style::TEXT;
  look->selectedFont = BoldFont();
  look->normalFont = engine::Font::Default();
  return tab;
}

// The border is a full-size image in the line colour, and the fill covers all but its outermost
// unit: a 400 x 300 window has a 398 x 298 fill. Controls belong under the returned border image
// and, added after the fill, are drawn over it.
engine::Image* PanelWindow(std::string name, GameObject* parent, Vec2 size) {
  engine::Image* border = engine::ui::CreateImage(std::move(name), parent, style::LINE);
  border->rectTransform()->SetSize(size);
  engine::Image* fill = engine::ui::CreateImage("Fill", border->gameObject(), style::Hex(0x1C2331));
  fill->rectTransform()->Stretch(Vec2(1.0f), Vec2(-1.0f));
  // Presses pass through the fill to the border image, which stands for the whole window.
  fill->raycastTarget = false;
  return border;
}

engine::Image* Scrim(std::string name, GameObject* parent, Color color) {
  engine::Image* scrim = engine::ui::CreateImage(std::move(name), parent, color);
  scrim->rectTransform()->Stretch();
  return scrim;
}

// Restyles the slider's parts by object name. The names must match those CreateSlider gives its
// children; a part with another name keeps its factory look.
engine::Slider* StyledSlider(std::string name, GameObject* parent, float minValue, float maxValue) {
  engine::Slider* slider = engine::ui::CreateSlider(std::move(name), parent, minValue, maxValue);
  auto* rt = slider->GetComponent<engine::RectTransform>();
  rt->SetSize({240.0f, style::TOUCH_TARGET});
  for (engine::Image* image : slider->GetComponentsInChildren<engine::Image>(true)) {
    const std::string& part = image->gameObject()->name();
    if (part == "Background") {
      image->color = style::LINE;
      // Insets of 20 above and below leave a track 8 units high in the 48-unit control, while the
      // whole height stays available for touch.
      image->rectTransform()->Stretch(Vec2(0.0f, 20.0f), Vec2(0.0f, -20.0f));
    } else if (part == "Fill") {
      image->color = style::DATA;
    } else if (part == "Handle") {
      image->color = style::TEXT;
      image->rectTransform()->sizeDelta = Vec2(28.0f, -20.0f);  // a 28 x 28 knob on the 48-high bar
    }
  }
  // The fill's container takes the same insets as the background, so the coloured part lies
  // exactly on the track.
  for (engine::RectTransform* child : slider->GetComponentsInChildren<engine::RectTransform>(true))
    if (child->gameObject()->name() == "Fill Area") child->Stretch(Vec2(0.0f, 20.0f), Vec2(0.0f, -20.0f));
  // Near-white tints darken the part slightly on hover and press while its own colour stays
  // recognisable.
  slider->colors = StateColors(Color::White(), {0.92f, 0.95f, 1.0f, 1.0f}, {0.8f, 0.85f, 0.9f, 1.0f});
  slider->UpdateVisuals();
  return slider;
}

engine::Slider* ValueSlider(std::string name, GameObject* parent, float minValue, float maxValue, float x, float y,
                            Vec2 sliderSize, float valueWidth, engine::Ref<engine::Text>& value) {
  // Copied before `name` is moved into StyledSlider; afterwards the string could no longer be
  // relied on.
  const std::string valueName = name + "Value";
  engine::Slider* slider = StyledSlider(std::move(name), parent, minValue, maxValue);
  PlaceTopLeft(slider->GetComponent<engine::RectTransform>(), x, y, sliderSize);
  engine::Text* text =
      Label(valueName, parent, "", style::BODY_SIZE, engine::TextAnchor::MiddleRight, style::DATA, true);
  // With x = 100, a slider 240 wide and a value width of 60, the label starts at 100 + 240 + 8 =
  // 348 and ends at 408. It shares the slider's height, which keeps both on one line.
  PlaceTopLeft(text->rectTransform(), x + sliderSize.x + style::GAP_SMALL, y, {valueWidth, sliderSize.y});
  // The label starts empty; the caller writes the value through this reference.
  value = text;
  return slider;
}

engine::Toggle* StyledToggle(std::string name, GameObject* parent, std::string label) {
  engine::Toggle* toggle =
      engine::ui::CreateToggle(std::move(name), parent, std::move(label), static_cast<int>(style::BODY_SIZE));
  toggle->GetComponent<engine::RectTransform>()->SetSize({300.0f, style::TOUCH_TARGET});
  for (engine::Image* image : toggle->GetComponentsInChildren<engine::Image>(true)) {
    const std::string& part = image->gameObject()->name();
    if (part == "Background") {
      image->color = style::RAISED;
      image->rectTransform()->sizeDelta = {40.0f, 40.0f};
    } else if (part == "Checkmark") {
      image->color = style::DATA;
    }
  }
  for (engine::Text* text : toggle->GetComponentsInChildren<engine::Text>(true)) {
    text->color = style::TEXT;
    // The label starts 56 units in, which is the 40-unit box plus a gap of 16.
    text->rectTransform()->Stretch(Vec2(56.0f, 0.0f), Vec2(0.0f));
  }
  // Factors above 1 brighten the dark box: the raised colour's red of 39 becomes about 45 under
  // the pointer and about 33 when pressed.
  toggle->colors = StateColors(Color::White(), {1.15f, 1.15f, 1.2f, 1.0f}, {0.85f, 0.85f, 0.9f, 1.0f});
  return toggle;
}

engine::Dropdown* StyledDropdown(std::string name, GameObject* parent, const std::vector<std::string>& options) {
  engine::Dropdown* dropdown =
      engine::ui::CreateDropdown(std::move(name), parent, options, static_cast<int>(style::BODY_SIZE));
  dropdown->GetComponent<engine::RectTransform>()->SetSize({240.0f, style::TOUCH_TARGET});
  if (auto* image = dropdown->GetComponent<engine::Image>()) image->color = style::RAISED;
  dropdown->colors = StateColors(Color::White(), {1.15f, 1.15f, 1.2f, 1.0f}, {0.85f, 0.85f, 0.9f, 1.0f});
  // The caption is checked because the dropdown may have none.
  if (dropdown->captionText) dropdown->captionText->color = style::TEXT;
  // A small down-pointing triangle marks it as a list that opens (as on every screen).
  engine::Text* arrow = Label("Arrow", dropdown->gameObject(), "\xE2\x96\xBE", style::BODY_SIZE,
                              engine::TextAnchor::MiddleRight, style::TEXT_DIM);
  arrow->rectTransform()->Stretch(Vec2(0.0f), Vec2(-style::PADDING_SMALL, 0.0f));
  // Colours and font size of the opened list are handed to the dropdown as settings instead of
  // being applied to child objects here.
  dropdown->listColor = style::Hex(0x273043, 0.98f);
  dropdown->itemTextColor = style::TEXT;
  dropdown->itemFontSize = static_cast<int>(style::BODY_SIZE);
  return dropdown;
}

// Assembles the field from a box, a value text and a selection image, then adds the InputField and
// connects all three. The text and selection ignore presses, so a click anywhere inside lands on
// the box.
engine::InputField* TextField(const char* name, engine::GameObject* parent, float x, float y, engine::Vec2 size) {
  engine::Image* box = engine::ui::CreateImage(name, parent, style::RAISED);
  PlaceTopLeft(box->rectTransform(), x, y, size);
  engine::Text* text =
      Label("Text", box->gameObject(), "", style::BODY_SIZE, engine::TextAnchor::MiddleLeft, style::DATA);
  text->rectTransform()->Stretch({style::GAP_SMALL + 4.0f, 0.0f}, {-style::GAP_SMALL, 0.0f});
  text->raycastTarget = false;
  // Behind the value while it is selected whole (a click into the field selects it).
  engine::Image* selection = engine::ui::CreateImage("Selection", box->gameObject(), style::Hex(0x4FC3F7, 0.3f));
  selection->raycastTarget = false;
  // Starts at the text's left inset, 8 + 4 = 12 units, with its pivot on the left, so any width it
  // is given extends rightwards from the start of the value. Its size is zero until then.
  Place(selection->rectTransform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {style::GAP_SMALL + 4.0f, 0.0f}, {0.0f, 0.0f});
  // Created after the text, it would otherwise be drawn over the value.
  selection->rectTransform()->SetAsFirstSibling();
  selection->gameObject()->SetActive(false);
  auto* field = box->gameObject()->AddComponent<engine::InputField>();
  field->textComponent = text;
  field->selectionGraphic = selection;
  field->targetGraphic = box;
  field->colors.highlightedColor = {1.15f, 1.15f, 1.2f, 1.0f};
  field->colors.pressedColor = {0.85f, 0.85f, 0.9f, 1.0f};
  return field;
}

}  // namespace aimwell::uikit
