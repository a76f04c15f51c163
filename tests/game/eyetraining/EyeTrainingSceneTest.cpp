// The "EyeTraining" scene as a player meets it: opened after "Init", it runs the
// whole cycle by itself, its buttons and dropdowns take real pointer presses, and
// its controls keep clear of the ball at the window sizes the game supports.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/eyetraining/EyeTrainingSystem.h"
#include "game/player/ActionBindings.h"
#include "game/scenes/EyeTrainingScene.h"
#include "game/scenes/Scenes.h"
#include "support/SessionFixture.h"
#include "support/VectorMatchers.h"

namespace {

using aimwell::EyeTrainingSystem;
using engine::InputSystem;
using engine::RectTransform;
using engine::Vec2;
using Mode = EyeTrainingSystem::TrainingMode;

struct ScreenBox {
  Vec2 min, max;
  bool Overlaps(const ScreenBox& o) const {
    return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
  }
  bool Inside(const ScreenBox& o) const {
    return min.x >= o.min.x && min.y >= o.min.y && max.x <= o.max.x && max.y <= o.max.y;
  }
};
void PrintTo(const ScreenBox& b, std::ostream* os) {
  *os << "(" << b.min.x << ", " << b.min.y << ")-(" << b.max.x << ", " << b.max.y << ")";
}

ScreenBox BoxOf(const RectTransform* rt) {
  Vec2 corners[4];
  rt->GetScreenCorners(corners);
  return {corners[0], corners[2]};
}
template <typename T>
ScreenBox BoxOf(const engine::Ref<T>& element) {
  return BoxOf(element->template GetComponent<RectTransform>());
}
Vec2 Centre(const ScreenBox& b) { return (b.min + b.max) * 0.5f; }

class EyeTrainingSceneTest : public testsupport::SessionTest {
 protected:
  // "Init" first, then the eye-training scene as the menu's button would load it.
  void Open(int screenWidth = 1280, int screenHeight = 720) {
    InputSystem::Get().SetScreenSize(screenWidth, screenHeight);
    ASSERT_NE(LoadInit(), nullptr);
    engine::SceneManager::LoadScene(aimwell::EYE_TRAINING_SCENE);
    host.Step();  // applied at the end of this frame
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), aimwell::EYE_TRAINING_SCENE);
    scene = aimwell::FindEyeTrainingSceneRefs();
    ASSERT_TRUE(scene.system);
    host.Step();  // the screen's set-up and first frame
  }

  aimwell::EyeTrainingSceneRefs scene;
};

TEST_F(EyeTrainingSceneTest, TheScreenIsWiredAsBuilt) {
  Open();
  EyeTrainingSystem& s = *scene.system;
  EXPECT_EQ(s.ballRect.get(), scene.ball.get());
  EXPECT_EQ(s.colorDropdown.get(), scene.colorDropdown.get());
  EXPECT_EQ(s.speedDropdown.get(), scene.speedDropdown.get());
  EXPECT_EQ(s.modeLabel.get(), scene.modeLabel.get());
  EXPECT_EQ(s.timerLabel.get(), scene.timerLabel.get());
  EXPECT_EQ(scene.ball->parentRect(), scene.ballArea.get());
  // A 1280 x 720 window: the canvas is 1920 x 1080 units, and so is the ball's parent.
  testsupport::ExpectNear(s.GetAllowedScale(), {718.0f, 382.0f});
  EXPECT_EQ(scene.timerLabel->text, "TIME: 25s");
  EXPECT_EQ(scene.modeLabel->text, "Vertical Waves");
  EXPECT_EQ(scene.colorDropdown->captionText->text, "Red");
  EXPECT_EQ(scene.speedDropdown->captionText->text, "1x");
  EXPECT_EQ(scene.ballImage->color, engine::Color(1, 0, 0, 1));
  testsupport::ExpectNear(scene.ball->anchoredPosition, {400.0f, 0.0f}, 0.01f);
}

TEST_F(EyeTrainingSceneTest, The250SecondRunGoesThroughAllSevenAndBack) {
  Open();
  constexpr double FRAME = 1.0 / 60.0;
  std::vector<std::pair<Mode, double>> changes;  // exercise and the second it began
  Mode last = scene.system->currentMode();
  for (int frame = 2; frame <= 250 * 60; ++frame) {  // the set-up frame was the first
    host.Step();
    if (scene.system->currentMode() != last) {
      last = scene.system->currentMode();
      changes.emplace_back(last, frame * FRAME);
    }
  }
  const std::pair<Mode, double> expected[] = {
      {Mode::HorizontalWaves, 25}, {Mode::StellarTrail, 50}, {Mode::InfinityTrail, 75}, {Mode::CircularTrail, 100},
      {Mode::FlickPulse, 125},     {Mode::FreeBall, 185},    {Mode::VerticalWaves, 245}};
  ASSERT_EQ(changes.size(), std::size(expected));
  for (std::size_t i = 0; i < changes.size(); ++i) {
    EXPECT_EQ(changes[i].first, expected[i].first) << "change " << i;
    // Each exercise ends on the frame that reaches 0: at most a frame late, and the
    // next one starts from there.
    EXPECT_NEAR(changes[i].second, expected[i].second, (static_cast<double>(i) + 1.5) * FRAME) << "change " << i;
  }
  EXPECT_EQ(scene.modeLabel->text, "Vertical Waves");
}

TEST_F(EyeTrainingSceneTest, ButtonsAndDropdownsTakeRealPresses) {
  Open();
  Click(Centre(BoxOf(scene.nextButton)));
  EXPECT_EQ(scene.system->currentMode(), Mode::HorizontalWaves);
  EXPECT_EQ(scene.modeLabel->text, "Horizontal Waves");
  Click(Centre(BoxOf(scene.previousButton)));
  Click(Centre(BoxOf(scene.previousButton)));
  EXPECT_EQ(scene.system->currentMode(), Mode::FreeBall);
  EXPECT_EQ(scene.modeLabel->text, "Free Ball");

  // The colour list opens over the screen; choosing "Yellow" colours the ball.
  Click(Centre(BoxOf(scene.colorDropdown)));
  ASSERT_TRUE(scene.colorDropdown->isExpanded());
  engine::GameObject* yellow = engine::GameObject::Find("Item 3: Yellow");
  ASSERT_NE(yellow, nullptr);
  Click(Centre(BoxOf(yellow->GetComponent<RectTransform>())));
  EXPECT_FALSE(scene.colorDropdown->isExpanded());
  EXPECT_EQ(scene.ballImage->color, engine::Color(1.0f, 0.92156863f, 0.015686275f, 1.0f));

  Click(Centre(BoxOf(scene.speedDropdown)));
  engine::GameObject* fast = engine::GameObject::Find("Item 5: 5x");
  ASSERT_NE(fast, nullptr);
  Click(Centre(BoxOf(fast->GetComponent<RectTransform>())));
  EXPECT_EQ(scene.system->currentSpeedMultiplier(), 5.0f);
  EXPECT_EQ(scene.speedDropdown->captionText->text, "5x");
}

TEST_F(EyeTrainingSceneTest, BackLoadsTheMainMenuAndAnUnknownSceneIsOnlyLogged) {
  Open();
  const Vec2 back = Centre(BoxOf(scene.backButton));
  if (!engine::SceneManager::HasScene(aimwell::MENU_SCENE)) {
    engine::LogCapture log;
    Click(back);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, aimwell::MENU_SCENE));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), aimwell::EYE_TRAINING_SCENE);
    EXPECT_TRUE(scene.system);  // still running
    host.Step();
    RegisterEmptyScene(aimwell::MENU_SCENE);
  }
  Click(back);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), aimwell::MENU_SCENE);
  EXPECT_FALSE(scene.system);  // nothing of the screen survives it
}

TEST_F(EyeTrainingSceneTest, ControlsStayClearOfTheBallAndInsideTheWindow) {
  const struct { int width, height; } windows[] = {{1280, 720}, {1200, 540}, {1920, 1080}, {2400, 1080}};
  for (const auto& w : windows) {
    SCOPED_TRACE(std::to_string(w.width) + "x" + std::to_string(w.height));
    Open(w.width, w.height);
    const ScreenBox screen{{0.0f, 0.0f}, {static_cast<float>(w.width), static_cast<float>(w.height)}};
    // Where the ball can be: the allowed area plus half the ball on every side.
    const Vec2 allowed = scene.system->GetAllowedScale();
    const ScreenBox area = BoxOf(scene.ballArea.get());
    const float unit = scene.canvas->scaleFactor();
    const Vec2 reach = (allowed + scene.ball->size() * 0.5f) * unit;
    const ScreenBox ballZone{Centre(area) - reach, Centre(area) + reach};
    EXPECT_TRUE(BoxOf(scene.ballArea.get()).Inside(screen) && screen.Inside(BoxOf(scene.ballArea.get())))
        << "the ball's parent fills the window";

    const std::vector<std::pair<const char*, ScreenBox>> controls = {
        {"back", BoxOf(scene.backButton)},
        {"mode", BoxOf(scene.modeLabel)},
        {"timer", BoxOf(scene.timerLabel)},
        {"colour", BoxOf(scene.colorDropdown)},
        {"colour caption", BoxOf(engine::GameObject::Find("ColorCaption")->GetComponent<RectTransform>())},
        {"speed", BoxOf(scene.speedDropdown)},
        {"speed caption", BoxOf(engine::GameObject::Find("SpeedCaption")->GetComponent<RectTransform>())},
        {"previous", BoxOf(scene.previousButton)},
        {"next", BoxOf(scene.nextButton)}};
    for (std::size_t i = 0; i < controls.size(); ++i) {
      const auto& [name, box] = controls[i];
      EXPECT_TRUE(box.Inside(screen)) << name << " " << testing::PrintToString(box);
      EXPECT_FALSE(box.Overlaps(ballZone)) << name << " covers the ball's path";
      for (std::size_t j = i + 1; j < controls.size(); ++j)
        EXPECT_FALSE(box.Overlaps(controls[j].second)) << name << " and " << controls[j].first;
    }
    // Touch targets: at least 48 reference pixels tall, at the scale that fits the
    // 1280 x 720 reference into the window.
    const float fit = std::min(static_cast<float>(w.width) / 1280.0f, static_cast<float>(w.height) / 720.0f);
    for (const auto& element : {BoxOf(scene.backButton), BoxOf(scene.nextButton), BoxOf(scene.colorDropdown)})
      EXPECT_GE(element.max.y - element.min.y, 48.0f * fit - 0.5f);
    engine::SceneManager::LoadScene(aimwell::INIT_SCENE);
    host.Step();
  }
}

TEST_F(EyeTrainingSceneTest, ResizingTheWindowChangesThePatternsAtOnce) {
  Open(1280, 720);
  while (scene.system->currentMode() != Mode::CircularTrail) scene.system->NextMode();
  host.Step(10);
  float t = scene.system->movementTimeCounter();
  host.Step();
  EXPECT_NEAR(scene.ball->anchoredPosition.y, std::sin(t) * 382.0f, 0.01f);  // Ay = 540 - 108 - 50
  // A square window: the canvas is 1920 x 1920 units, Ay = 960 - 192 - 50 = 718, so the
  // curve is a circle of 400 from the next frame on.
  InputSystem::Get().SetScreenSize(720, 720);
  t = scene.system->movementTimeCounter();
  host.Step();
  EXPECT_NEAR(scene.ball->anchoredPosition.y, std::sin(t) * 400.0f, 0.01f);
  testsupport::ExpectNear(scene.system->GetAllowedScale(), {718.0f, 718.0f});
}

// Escape closes an open list first, then leaves for the menu like Back does.
TEST_F(EyeTrainingSceneTest, EscapeClosesAnOpenListThenGoesBack) {
  Open();
  RegisterEmptyScene(aimwell::MENU_SCENE);
  auto escape = [&] {
    InputSystem::Get().SetButton(aimwell::CANCEL_ACTION, true);
    host.Step();
    InputSystem::Get().SetButton(aimwell::CANCEL_ACTION, false);
    host.Step();
  };
  scene.speedDropdown->Show();
  ASSERT_TRUE(scene.speedDropdown->isExpanded());
  escape();
  EXPECT_FALSE(scene.speedDropdown->isExpanded());
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), aimwell::EYE_TRAINING_SCENE);
  escape();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), aimwell::MENU_SCENE);
}

// The colour and speed chosen are there again the next time the screen opens.
TEST_F(EyeTrainingSceneTest, TheBallsColourAndSpeedAreKeptAcrossVisits) {
  Open();
  EXPECT_EQ(scene.ballImage->color, EyeTrainingSystem::ColorForIndex(0));  // red the first time
  scene.colorDropdown->SetValue(4);                                        // cyan
  scene.speedDropdown->SetValue(3);                                        // 3x
  engine::SceneManager::LoadScene(aimwell::MENU_SCENE);
  host.Step(2);
  engine::SceneManager::LoadScene(aimwell::EYE_TRAINING_SCENE);
  host.Step(2);
  scene = aimwell::FindEyeTrainingSceneRefs();
  ASSERT_TRUE(scene.system);
  EXPECT_EQ(scene.ballImage->color, EyeTrainingSystem::ColorForIndex(4));
  EXPECT_EQ(scene.colorDropdown->value(), 4);
  EXPECT_EQ(scene.speedDropdown->value(), 3);
  EXPECT_FLOAT_EQ(scene.system->currentSpeedMultiplier(), 3.0f);
}

}  // namespace
