#pragma once
// The settings panel of the "Game" scene, on its own canvas above the HUD (laid out at
// 1280 x 720, scaled to fit): a settings button at the top right (every device; the
// results hide it), and "SettingsPanel" (hidden), a window at the left edge so the
// crosshair at the centre stays in view while it changes; the window slides in
// (PanelSlideIn). Two tabs: CONTROLS (look and aiming sensitivity, movement speed,
// crosshair colour and size; the fire-button side on a touch screen and the three
// gyroscope switches where there is a gyroscope) and
// AIM & VIEW (GameAimPage.h); a raised MAIN MENU button (during a session it asks
// "Leave this session?" first; leaving drops the session without records) and a raised RESUME button (START stays the
// screen's one primary button). Escape ("Cancel") and the loss of the window's focus in a session reach the Settings
// component too.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/scenes/GameAimPage.h"
#include "game/scenes/GameHud.h"
#include "game/scenes/GameScene.h"

namespace engine {
class Button;
class Canvas;
class Dropdown;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace aimwell {

class Settings;

struct GameSettingsRefs {
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<Settings> settings;
  engine::Ref<engine::Button> openButton;
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Button> mainMenuButton;         // leaves the mode (asks first in a session)
  engine::Ref<engine::GameObject> leaveConfirmPanel;  // "Leave this session?", hidden
  engine::Ref<engine::Button> leaveButton;
  engine::Ref<engine::Button> stayButton;
  engine::Ref<engine::Slider> sensitivitySlider;
  engine::Ref<engine::Text> sensitivityValueText;
  engine::Ref<engine::Slider> adsSensSlider;
  engine::Ref<engine::Text> adsSensValueText;
  engine::Ref<engine::Slider> moveSpeedSlider;
  engine::Ref<engine::Text> moveValueText;
  engine::Ref<engine::Dropdown> crosshairDropdown;
  engine::Ref<engine::Slider> crosshairSizeSlider;
  engine::Ref<engine::Text> crosshairSizeValueText;
  engine::Ref<engine::Dropdown> fireSideDropdown;
  engine::Ref<engine::Toggle> gyroToggle;
  engine::Ref<engine::Toggle> gyroInvertXToggle;
  engine::Ref<engine::Toggle> gyroInvertYToggle;
  engine::Ref<engine::Button> controlsTab;  // the page of the controls above
  engine::Ref<engine::Button> aimTab;       // the aim & view page
  GameAimPageRefs aim;
};

/// Builds the panel against what the scene's other builders made. The fire buttons
/// are handed to the panel only on a touch screen, where they are shown.
GameSettingsRefs BuildGameSettingsPanel(const GameSceneRefs& scene, const GameHudRefs& hud);

/// The settings refs of the Game scene that is loaded now; empty where missing.
GameSettingsRefs FindGameSettingsRefs();

}  // namespace aimwell
