#pragma once
// The menu's first-start question about the look speed (FirstLookSetup): a window
// over a scrim on its own canvas above the menu, with the mouse's DPI, the unit
// (cm/360 or a game's yaw), the value (35 cm/360 suggested), a hint line, and Skip and
// Save. Enter saves, Escape skips.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Dropdown;
class InputField;
class Text;
}  // namespace engine

namespace aimwell {

class FirstLookSetup;

struct FirstLookDialogRefs {
  engine::Ref<FirstLookSetup> setup;
  engine::Ref<engine::GameObject> dialog;
  engine::Ref<engine::InputField> dpiField;
  engine::Ref<engine::Dropdown> unitDropdown;
  engine::Ref<engine::InputField> valueField;
  engine::Ref<engine::Text> notice;
  engine::Ref<engine::Button> saveButton;
  engine::Ref<engine::Button> skipButton;
};

/// Builds the dialog, shown. Call from the menu's builder when FirstLookSetup::ShouldAsk().
FirstLookDialogRefs BuildFirstLookDialog();

}  // namespace aimwell
