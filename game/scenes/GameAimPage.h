#pragma once
// The settings panel's AIM & VIEW page: the mouse's DPI, the unit sensitivities are
// typed in (cm/360 or a game's yaw constant), the look and aiming sensitivity in that
// unit with their degrees per count and cm/360, a notice line, the horizontal field of
// view with its vertical equivalent, the master volume and the render scale. It also puts the
// HorizontalFieldOfView component on the player's view.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/scenes/GameScene.h"

namespace engine {
class Dropdown;
class InputField;
class Slider;
class Text;
}  // namespace engine

namespace aimwell {

class AimSettings;
class HorizontalFieldOfView;
class Settings;

struct GameAimPageRefs {
  engine::Ref<AimSettings> aimSettings;
  engine::Ref<HorizontalFieldOfView> fieldOfView;
  engine::Ref<engine::InputField> dpiField;
  engine::Ref<engine::Dropdown> unitDropdown;
  engine::Ref<engine::InputField> lookField;
  engine::Ref<engine::Text> lookReadout;
  engine::Ref<engine::InputField> aimingField;
  engine::Ref<engine::Text> aimingReadout;
  engine::Ref<engine::Text> notice;
  engine::Ref<engine::InputField> fovField;
  engine::Ref<engine::Text> fovReadout;
  engine::Ref<engine::Slider> volumeSlider;
  engine::Ref<engine::Text> volumeValueText;
  engine::Ref<engine::Slider> renderScaleSlider;
  engine::Ref<engine::Text> renderScaleValueText;
};

GameAimPageRefs BuildAimSettingsPage(engine::GameObject* page, Settings* settings, const GameSceneRefs& scene);

}  // namespace aimwell
