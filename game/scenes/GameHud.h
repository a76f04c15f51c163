#pragma once
// The screens of the "Game" scene: one screen-overlay canvas (laid out at 1920 x 1080
// and scaled by the window's height, so every element keeps its place from 16:9 to
// the wide phones) with
//   the HUD        score (top left), remaining seconds (top centre), accuracy (top
//                  right), the crosshair and the hit marker at the centre, and the
//                  Strafing keep-moving warning, hidden;
//   "StartButton"  the scene's start button object, made a real button;
//   touch controls left and right fire buttons and the aim button, shown only on a
//                  touch screen (the left fire button by default), and the floating
//                  joystick layer;
//   "ResultsPanel" hidden until the session ends: final score, kills, accuracy, the
//                  history graph with its two tabs, and the buttons back to the
//                  menu and to play the same mode again;
// and the UIManager that runs the HUD and the results.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/scenes/GameScene.h"
#include "game/ui/UiStyle.h"

namespace engine {
class Button;
class Canvas;
class Image;
class Text;
}  // namespace engine

namespace aimwell {

class CharacterMovement;
class TouchJoystickVisuals;
class UIManager;
class WindowGraph;

/// What the HUD builder made, for the scene's other builders and for tests.
struct GameHudRefs {
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<UIManager> uiManager;
  engine::Ref<engine::Text> scoreText;
  engine::Ref<engine::Text> timerText;
  engine::Ref<engine::Text> accuracyText;
  engine::Ref<engine::Image> crosshair;
  engine::Ref<engine::Image> hitMarker;
  engine::Ref<engine::GameObject> warningMessage;
  engine::Ref<engine::Button> startButton;
  engine::Ref<engine::Button> leftFireButton;
  engine::Ref<engine::Button> rightFireButton;
  engine::Ref<engine::Button> aimButton;
  engine::Ref<TouchJoystickVisuals> joystick;
  engine::Ref<engine::GameObject> resultsPanel;
  engine::Ref<engine::Text> finalScoreText;
  engine::Ref<engine::Text> finalKillsText;
  engine::Ref<engine::Text> finalAccuracyText;
  engine::Ref<WindowGraph> graph;
  engine::Ref<engine::Button> scoreTab;
  engine::Ref<engine::Button> accuracyTab;
  engine::Ref<engine::Button> menuButton;
  engine::Ref<engine::Text> recordsNotSavedText;
  engine::Ref<engine::GameObject> hudBar;
  engine::Ref<engine::Button> playAgainButton;
  engine::Ref<engine::Button> adOfferButton;     // where an ad's Open leads, after the ad
  engine::Ref<engine::Text> waitingText;         // "<mode> - press START or Enter", before the start
  engine::Ref<engine::Text> scoreBreakdownText;  // "<points> points x <accuracy>% accuracy"
  engine::Ref<engine::Text> newHighScoreText;    // shown when the session beat the high score
  engine::Ref<CharacterMovement> movement;       // built by the scene's movement builder, after the HUD
};

namespace gamehud {
/// Layout units of the canvas (matched to the window's height).
inline constexpr float REFERENCE_WIDTH = 1920.0f;
inline constexpr float REFERENCE_HEIGHT = 1080.0f;
/// Plot area of the results graph, layout units.
inline constexpr float GRAPH_WIDTH = 900.0f;
inline constexpr float GRAPH_HEIGHT = 320.0f;
/// Room in the graph's frame above the plot area: a label over a dot on the top edge
/// (half a dot, the label offset and the label's height) stays inside the frame.
inline constexpr float GRAPH_TOP_ROOM = 70.0f;
/// Colour of the results window (render tests look for it): the palette's panel, opaque,
/// so nothing of the arena shows through the numbers and the graph.
inline constexpr engine::Color RESULTS_WINDOW_COLOR = style::PANEL;
}  // namespace gamehud

/// Builds the screens of the Game scene against the player, weapon, look, input and
/// spawn manager that the scene's other builders made. Call from the scene builder.
GameHudRefs BuildGameHud(const GameSceneRefs& scene);

/// The HUD refs of the Game scene that is loaded now, as its builder made them; empty
/// when no Game scene is loaded.
GameHudRefs FindGameHudRefs();

}  // namespace aimwell
