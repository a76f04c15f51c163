#pragma once
// Building user interfaces from code (scene builders): small factories that make
// the objects a scene file would hold. Every object made here has a RectTransform
// and is placed under `parent` keeping its local layout. Sizes are layout units.
// Labels made here are not raycast targets, so they never swallow a press.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/render/Draw2D.h"

namespace engine {
class Button;
class Canvas;
class Dropdown;
class EventSystem;
class Image;
class RectTransform;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace engine::ui {

/// A new object with a RectTransform (centred anchors and pivot, 100 x 100).
RectTransform* CreateUiObject(std::string name, GameObject* parent = nullptr);
/// A root object with a Canvas (and its RectTransform filling the screen).
Canvas* CreateCanvas(std::string name, int sortingOrder = 0);
/// An object with an EventSystem (when the scene has none yet, else the existing one).
EventSystem* CreateEventSystem(std::string name = "EventSystem");

Image* CreateImage(std::string name, GameObject* parent, Color color, std::shared_ptr<const Sprite> sprite = nullptr);
Text* CreateText(std::string name, GameObject* parent, std::string text, int fontSize,
                 TextAnchor alignment = TextAnchor::MiddleCenter, Color color = Color::White());
/// A button with a background image of `color` and, when `caption` is not empty, a
/// centred caption Text child named "Text" stretched over it.
Button* CreateButton(std::string name, GameObject* parent, std::string caption, Color color = Color::White(),
                     int fontSize = 32);
/// A horizontal slider: background "Background", a "Fill" stretched to the value
/// and a "Handle"; range min..max.
Slider* CreateSlider(std::string name, GameObject* parent, float minValue = 0.0f, float maxValue = 1.0f);
/// A box "Background" with a "Checkmark" image and, when `label` is not empty, a
/// "Label" text to its right.
Toggle* CreateToggle(std::string name, GameObject* parent, std::string label = "", int fontSize = 28);
/// A dropdown with a background image and a "Label" caption text.
Dropdown* CreateDropdown(std::string name, GameObject* parent, const std::vector<std::string>& options,
                         int fontSize = 28);

}  // namespace engine::ui
