#pragma once
// The scene builders' controls in the game's one look (UiStyle.h): canvases laid out
// at 1280 x 720 that always fit the screen, labels, primary and raised buttons,
// panels, sliders, toggles and dropdowns. Layout units throughout.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/render/Draw2D.h"
#include "game/ui/UiStyle.h"

namespace engine {
class Button;
class Canvas;
class Dropdown;
class Image;
class InputField;
class RectTransform;
class Slider;
class Text;
class Toggle;
struct ColorBlock;
}  // namespace engine

namespace aimwell::uikit {

/// Places an element by one anchor point (both anchors there), its pivot, position and size.
void Place(engine::RectTransform* rt, engine::Vec2 anchor, engine::Vec2 pivot, engine::Vec2 position,
           engine::Vec2 size);
/// Top-left anchored placement: `x` right and `y` down from the parent's top-left corner.
void PlaceTopLeft(engine::RectTransform* rt, float x, float y, engine::Vec2 size);

/// A text field in the raised colour, its value in the data colour, with a selection
/// drawn behind a whole-value selection (the data colour, faint enough for the text);
/// placed by its top-left corner (PlaceTopLeft).
engine::InputField* TextField(const char* name, engine::GameObject* parent, float x, float y, engine::Vec2 size);

/// DejaVu Sans Bold, or the default font where it is missing.
std::shared_ptr<engine::Font> BoldFont();

/// A screen-overlay canvas laid out at the 1280 x 720 reference, scaled so the whole
/// reference rectangle fits any window.
engine::Canvas* Canvas(std::string name, int sortingOrder);

engine::Text* Label(std::string name, engine::GameObject* parent, std::string text, float size,
                    engine::TextAnchor alignment, engine::Color color = style::TEXT, bool bold = false);

/// The primary button's state colours (normal, hover, pressed, disabled) for a white image.
engine::ColorBlock PrimaryColors();
/// The keyboard focus drawn around `target`: a `data` outline of `thickness` layout
/// units just outside its rectangle (four thin bars that take no presses), shown and
/// hidden with it.
engine::GameObject* FocusOutline(engine::GameObject* target, float thickness);

/// The one main action of a screen: primary green with dark bold text.
engine::Button* PrimaryButton(std::string name, engine::GameObject* parent, std::string caption,
                              float size = style::BODY_SIZE);
/// Every other button: raised, light text.
engine::Button* RaisedButton(std::string name, engine::GameObject* parent, std::string caption,
                             float size = style::BODY_SIZE);
/// A tab: its image colour is set by the screen that owns it (selected or normal);
/// the caption turns dark and bold and an underline shows while it is selected.
engine::Button* TabButton(std::string name, engine::GameObject* parent, std::string caption,
                          engine::Color selectedColor, float size = style::BODY_SIZE);

/// A panel window of `size` with a one-unit `line` border, placed by the caller.
engine::Image* PanelWindow(std::string name, engine::GameObject* parent, engine::Vec2 size);
/// A full-screen image of `color` that takes every press (behind a panel).
engine::Image* Scrim(std::string name, engine::GameObject* parent, engine::Color color);

engine::Slider* StyledSlider(std::string name, engine::GameObject* parent, float minValue, float maxValue);
/// A settings row's slider: a StyledSlider of `sliderSize` with its top left at (x, y),
/// and its value's label ("<name>Value", right-aligned, data colour) in the `valueWidth`
/// after it, a small gap between; `value` is set to that label.
engine::Slider* ValueSlider(std::string name, engine::GameObject* parent, float minValue, float maxValue, float x,
                            float y, engine::Vec2 sliderSize, float valueWidth, engine::Ref<engine::Text>& value);
engine::Toggle* StyledToggle(std::string name, engine::GameObject* parent, std::string label);
engine::Dropdown* StyledDropdown(std::string name, engine::GameObject* parent, const std::vector<std::string>& options);

}  // namespace aimwell::uikit
