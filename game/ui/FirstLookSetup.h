#pragma once
// FirstLookSetup: on the desktop's first start (no look sensitivity stored yet) the
// menu asks once how fast the view should turn: the mouse's DPI and either a cm/360
// or another game's sensitivity (the yaw profiles of AimUnits), 35 cm/360 suggested
// for a player who does not know. Save stores "MasterSensitivity" and "AdsSensitivity"
// as the slider position of that speed (the same inverse mapping as the AIM & VIEW
// page), with "MouseDpi" and "SensitivityUnit"; Skip stores the usual defaults, so
// the question is not asked again either way.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Dropdown;
class InputField;
class Text;
}  // namespace engine

namespace aimwell {

class FirstLookSetup : public engine::Component {
 public:
  /// The suggested speed for a player who does not know theirs.
  static constexpr double SUGGESTED_CM360 = 35.0;
  static constexpr const char* HINT = "Not sure? 35 cm/360 suits most players.";

  /// Set by the desktop's window run: only a player at a desktop is asked.
  static inline bool askOnFirstStart = false;
  /// Whether the menu should ask now: on the desktop, with no look sensitivity stored.
  static bool ShouldAsk();

  engine::Ref<engine::GameObject> dialog;  // hidden once answered
  engine::Ref<engine::InputField> dpiField;
  engine::Ref<engine::Dropdown> unitDropdown;  // 0 cm/360, then the yaw profiles
  engine::Ref<engine::InputField> valueField;
  engine::Ref<engine::Text> notice;  // the hint, or what is wrong with the entry

  /// Stores the entered speed and closes; a bad entry is told on the notice line and
  /// nothing is stored. Returns whether it stored.
  bool Save();
  /// Stores the defaults and closes.
  void Skip();

 private:
  void Close();
};

}  // namespace aimwell
