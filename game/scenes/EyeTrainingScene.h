#pragma once
// The "EyeTraining" scene: one screen-overlay canvas that keeps its 1920 x 1080
// reference inside the window (1080 layout units tall on screens of 16:9 and wider,
// 1920 wide on narrower ones) holding
//   "BallArea"    the dark full-screen rectangle the ball moves in, with "Ball" (a
//                 round, anti-aliased image) anchored at its centre;
//   "TopBar"      the Back button (loads "MainMenu"), the exercise's name and its
//                 countdown;
//   "BottomBar"   the colour dropdown, Previous and Next, the speed dropdown;
// and the EyeTrainingSystem that runs the screen. The two bars fill exactly the
// margins the ball keeps free at the top and bottom, so nothing covers the ball.

#include "engine/core/Ref.h"

namespace engine {
class Button;
class Canvas;
class Dropdown;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace aimwell {

class EyeTrainingSystem;

/// What the builder made, looked up again in the running scene (for tests and tools).
struct EyeTrainingSceneRefs {
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<EyeTrainingSystem> system;
  engine::Ref<engine::RectTransform> ballArea;
  engine::Ref<engine::RectTransform> ball;
  engine::Ref<engine::Image> ballImage;
  engine::Ref<engine::Dropdown> colorDropdown;
  engine::Ref<engine::Dropdown> speedDropdown;
  engine::Ref<engine::Text> modeLabel;
  engine::Ref<engine::Text> timerLabel;
  engine::Ref<engine::Button> previousButton;
  engine::Ref<engine::Button> nextButton;
  engine::Ref<engine::Button> backButton;
};

EyeTrainingSceneRefs FindEyeTrainingSceneRefs();

}  // namespace aimwell
