#include "game/player/ActionBindings.h"

namespace aimwell {

engine::InputBindings DesktopBindings() {
  using engine::DeviceControl;
  return {
      {DeviceControl::PointerPrimary, FIRE_ACTION},    {DeviceControl::RightTrigger, FIRE_ACTION},
      {DeviceControl::PointerSecondary, ADS_ACTION},   {DeviceControl::LeftTrigger, ADS_ACTION},
      {DeviceControl::PointerMotion, LOOK_ACTION},     {DeviceControl::RightStick, LOOK_ACTION},
      {DeviceControl::DirectionKeys, MOVE_ACTION},     {DeviceControl::LeftStick, MOVE_ACTION},
      {DeviceControl::DebugKey, DEBUG_DISPLAY_ACTION}, {DeviceControl::EscapeKey, CANCEL_ACTION},
  };
}

engine::InputBindings MenuBindings() { return {{engine::DeviceControl::EscapeKey, CANCEL_ACTION}}; }

}  // namespace aimwell
