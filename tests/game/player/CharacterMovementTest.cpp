// CharacterMovement on a small rig: a session manager, a floor, a player body with a
// capsule mover and the movement component below it, at 60 frames per second on the
// default 1280 x 720 screen (the left half ends at x = 640).

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/player/CharacterMovement.h"
#include "game/player/TouchJoystickVisuals.h"
#include "game/session/Gamedatamanager.h"
#include "support/EngineFixture.h"

namespace {

using aimwell::CharacterMovement;
using aimwell::Gamedatamanager;
using engine::GameObject;
using engine::InputSystem;
using engine::Vec2;
using engine::Vec3;
using Mode = Gamedatamanager::TrainingMode;

constexpr float FRAME = 1.0f / 60.0f;

struct RigOptions {
  Mode mode = Mode::Strafing;
  bool withController = true;
  bool withJoystick = false;
  bool wallOnTheRight = false;  // touching the body's right side
};

class MovementTest : public testsupport::EngineTest {
 protected:
  void Build(const RigOptions& o = {}) {
    engine::BuildScope scope;
    auto* sessionObject = GameObject::Create("Session");
    session = sessionObject->AddComponent<Gamedatamanager>();
    session->gameSceneName = "Game";
    session->currentMode = o.mode;
    session->defaultGameDuration = 1000.0f;

    auto* floor = GameObject::Create("Floor");
    floor->transform().SetPosition({0.0f, -0.5f, 0.0f});
    floor->AddComponent<engine::BoxCollider>()->size = {100.0f, 1.0f, 100.0f};
    if (o.wallOnTheRight) {
      auto* wall = GameObject::Create("Wall");
      wall->transform().SetPosition({0.6f, 1.5f, 0.0f});
      wall->AddComponent<engine::BoxCollider>()->size = {0.2f, 3.0f, 10.0f};
    }

    body = GameObject::Create("Player");
    body->transform().SetPosition({0.0f, 1.0f, 0.0f});
    if (o.withController) {
      controller = body->AddComponent<engine::CharacterController>();
      controller->radius = 0.4f;
      controller->height = 2.0f;
    }

    warning = GameObject::Create("Warning");
    auto* movementObject = GameObject::Create("Movement", body);
    movement = movementObject->AddComponent<CharacterMovement>();
    movement->warningMessageUI = warning;

    if (o.withJoystick) {
      engine::Canvas* canvas = engine::ui::CreateCanvas("Canvas");
      canvas->referenceResolution = {1280, 720};
      engine::RectTransform* layer = engine::ui::CreateUiObject("Layer", canvas->gameObject());
      layer->Stretch();
      joystick = layer->gameObject()->AddComponent<aimwell::TouchJoystickVisuals>();
      joystick->leftJoystickTemplate = [] {
        engine::RectTransform* bg = engine::ui::CreateUiObject("Ring");
        engine::ui::CreateUiObject("Handle", bg->gameObject());
        return bg->gameObject();
      };
      movement->joystickVisuals = joystick;
    }
  }

  /// Builds, lets the manager have its first frame, and starts a session.
  void BuildAndPlay(const RigOptions& o = {}) {
    Build(o);
    host.Step();
    session->StartSession();
  }

  void Move(Vec2 v) { InputSystem::Get().SetValue("Move", v); }

  Gamedatamanager* session = nullptr;
  GameObject* body = nullptr;
  GameObject* warning = nullptr;
  engine::CharacterController* controller = nullptr;
  CharacterMovement* movement = nullptr;
  aimwell::TouchJoystickVisuals* joystick = nullptr;
};

// "Move" reaches the component through a PlayerInput binding, as in the scene.
class BoundMovementTest : public MovementTest {
 protected:
  void Bind() {
    engine::BuildScope scope;
    auto* input = GameObject::Create("Input")->AddComponent<engine::PlayerInput>();
    input->Bind("Move", movement, &CharacterMovement::OnMove);
  }
};

TEST_F(BoundMovementTest, OutsideStrafingItSwitchesItselfOffAndNeverPenalises) {
  InputSystem::Get().EnableEnhancedTouch();  // someone else's request (the look, say)
  Build({.mode = Mode::Flicking});
  Bind();
  host.Step();
  EXPECT_FALSE(movement->enabled());
  EXPECT_TRUE(InputSystem::Get().enhancedTouchEnabled());  // not withdrawn on their behalf
  // Enabling it again switches it off again.
  movement->SetEnabled(true);
  EXPECT_FALSE(movement->enabled());

  session->StartSession();
  const Vec3 start = body->transform().position();
  Move({1.0f, 0.0f});
  host.Step(7 * 60);
  EXPECT_EQ(body->transform().position(), start);
  EXPECT_FALSE(warning->activeSelf());
  EXPECT_EQ(session->CurrentScore(), 0);
}

TEST_F(BoundMovementTest, StrafingWalksAlongTheBodysFacingWithTheDeadZone) {
  Build();
  Bind();
  body->transform().SetRotation(engine::Rotation::Euler(0.0f, 90.0f, 0.0f));  // facing +x: right is -z
  host.Step();
  EXPECT_TRUE(InputSystem::Get().enhancedTouchEnabled());
  session->StartSession();

  Move({0.05f, 0.0f});  // inside the dead zone
  host.Step();
  EXPECT_EQ(movement->ActionMoveInput(), Vec2(0.0f));

  Move({1.0f, 0.0f});
  host.Step(60);
  const Vec3 p = body->transform().position();
  EXPECT_NEAR(p.z, -4.0f, 0.1f);  // moveSpeed 4 for one second, to the body's right
  EXPECT_NEAR(p.x, 0.0f, 1e-3f);

  movement->SetEnabled(false);
  EXPECT_FALSE(InputSystem::Get().enhancedTouchEnabled());
}

struct FingerCase {
  const char* name;
  float radius;
  Vec2 down;
  Vec2 now;
  Vec2 expected;
};

TEST_F(MovementTest, ALeftHalfFingerIsTheStick) {
  const FingerCase cases[] = {
      {"75 px is half way", 150.0f, {100, 300}, {175, 300}, {0.5f, 0.0f}},
      {"300 px is held at full", 150.0f, {100, 300}, {400, 300}, {1.0f, 0.0f}},
      {"10 px is in the dead zone", 150.0f, {100, 300}, {110, 300}, {0.0f, 0.0f}},
      // The dead zone is 0.1 of full deflection: 14 px of 150 is inside it, 16 px not.
      {"14 px is still in the dead zone", 150.0f, {100, 300}, {114, 300}, {0.0f, 0.0f}},
      {"16 px is out of it", 150.0f, {100, 300}, {116, 300}, {16.0f / 150.0f, 0.0f}},
      {"a radius below 1 counts as 1", 0.5f, {100, 300}, {100.5f, 300}, {0.5f, 0.0f}},
      {"slid into the right half it keeps driving", 150.0f, {600, 300}, {900, 300}, {1.0f, 0.0f}},
      {"down and up", 150.0f, {300, 300}, {300, 375}, {0.0f, 0.5f}},
  };
  for (const FingerCase& c : cases) {
    Build();
    movement->touchMoveRadius = c.radius;
    host.Step();
    InputSystem& input = InputSystem::Get();
    input.TouchDown(7, c.down);
    host.Step();
    input.TouchMove(7, c.now);
    host.Step();
    EXPECT_NEAR(movement->MoveInput().x, c.expected.x, 1e-4f) << c.name;
    EXPECT_NEAR(movement->MoveInput().y, c.expected.y, 1e-4f) << c.name;
    EXPECT_EQ(movement->ActiveFingerIndex(), 0) << c.name;
    input.TouchUp(7, c.now);
    host.Step();
    EXPECT_EQ(movement->ActiveFingerIndex(), -1) << c.name;
    engine::Destroy(body);
    engine::Destroy(session->gameObject());
    host.Step();
  }
}

TEST_F(MovementTest, ARightHalfFingerNeverMovesThePlayer) {
  BuildAndPlay();
  InputSystem& input = InputSystem::Get();
  input.TouchDown(1, {900, 300});
  host.Step();
  input.TouchMove(1, {1100, 300});
  host.Step();
  EXPECT_EQ(movement->ActiveFingerIndex(), -1);
  EXPECT_EQ(movement->MoveInput(), Vec2(0.0f));
  // A left finger put down meanwhile is taken, whatever the right one does.
  input.TouchDown(2, {200, 300});
  host.Step();
  EXPECT_EQ(movement->ActiveFingerIndex(), 1);
}

TEST_F(MovementTest, TheFingerOverridesTheActionAndDrivesTheJoystick) {
  BuildAndPlay({.withJoystick = true});
  InputSystem& input = InputSystem::Get();
  movement->SetMove({0.0f, 1.0f});
  input.TouchDown(1, {200, 300});
  host.Step();
  ASSERT_TRUE(joystick->activeJoystick());
  EXPECT_EQ(joystick->activePointerId(), 0);
  EXPECT_EQ(movement->MoveInput(), Vec2(0.0f));  // no displacement yet: the action is ignored
  input.TouchMove(1, {240, 300});
  host.Step();
  EXPECT_NEAR(movement->MoveInput().x, 40.0f / 150.0f, 1e-4f);
  EXPECT_NEAR(joystick->activeHandle()->anchoredPosition.x, 24.0f, 1e-3f);

  input.TouchUp(1, {240, 300});
  host.Step();
  EXPECT_EQ(joystick->activeJoystick(), nullptr);
  EXPECT_EQ(movement->MoveInput(), Vec2(0.0f, 1.0f));  // the action again
}

TEST_F(MovementTest, GroundedItKeepsHalfAUnitDownPlusOneFrameOfGravity) {
  BuildAndPlay();
  host.Step(30);
  ASSERT_TRUE(controller->isGrounded());
  EXPECT_NEAR(movement->VerticalVelocity(), -0.5f - 9.81f * FRAME, 1e-4f);
  EXPECT_NEAR(body->transform().position().y, 1.0f, 0.1f);
}

TEST_F(MovementTest, StandingStillWarnsAfterFiveSecondsThenCostsFiftyEverySecond) {
  Build();
  const float created = engine::Time::time();
  host.Step();
  session->StartSession();

  // First warning: the first frame more than 5 s after creation.
  ASSERT_TRUE(host.StepUntil([&] { return warning->activeSelf(); }, 6 * 60));
  const float warnedAt = engine::Time::time();
  EXPECT_GT(warnedAt - created, 5.0f);
  EXPECT_LE(warnedAt - created, 5.0f + FRAME + 1e-4f);
  EXPECT_TRUE(movement->IsWarningActive());
  EXPECT_EQ(session->CurrentScore(), 0);

  // Penalties: about one second after the warning, then every second.
  std::vector<float> penalties;
  int lastScore = 0;
  for (int i = 0; i < 3 * 60 + 10; ++i) {
    host.Step();
    if (session->CurrentScore() != lastScore) {
      lastScore = session->CurrentScore();
      penalties.push_back(engine::Time::time());
    }
  }
  ASSERT_EQ(penalties.size(), 3u);
  EXPECT_EQ(lastScore, 3 * -50);
  EXPECT_NEAR(penalties[0] - warnedAt, 1.0f, FRAME + 1e-3f);
  EXPECT_NEAR(penalties[1] - penalties[0], 1.0f, FRAME + 1e-3f);
  EXPECT_NEAR(penalties[2] - penalties[1], 1.0f, FRAME + 1e-3f);

  // Moving hides the warning as soon as the mover has moved, and stops the penalties.
  Move({1.0f, 0.0f});
  movement->SetMove({1.0f, 0.0f});
  ASSERT_TRUE(host.StepUntil([&] { return !warning->activeSelf(); }, 3));
  const int scoreWhileMoving = session->CurrentScore();
  host.Step(120);
  EXPECT_EQ(session->CurrentScore(), scoreWhileMoving);
  EXPECT_FALSE(movement->IsWarningActive());

  // Stopping again: the warning after more than one second, the next -50 a second later.
  movement->SetMove({0.0f, 0.0f});
  const float stoppedAt = engine::Time::time();
  ASSERT_TRUE(host.StepUntil([&] { return warning->activeSelf(); }, 3 * 60));
  const float warnedAgain = engine::Time::time();
  EXPECT_GT(warnedAgain - stoppedAt, 1.0f);
  EXPECT_LE(warnedAgain - stoppedAt, 1.0f + 3 * FRAME);
  EXPECT_EQ(session->CurrentScore(), scoreWhileMoving);
  ASSERT_TRUE(host.StepUntil([&] { return session->CurrentScore() != scoreWhileMoving; }, 2 * 60));
  EXPECT_NEAR(engine::Time::time() - warnedAgain, 1.0f, FRAME + 1e-3f);
  EXPECT_EQ(session->CurrentScore(), scoreWhileMoving + -50);
}

TEST_F(MovementTest, OutsideASessionNothingAccrues) {
  Build();
  host.Step(7 * 60);  // state Menu the whole time
  EXPECT_FALSE(warning->activeSelf());
  EXPECT_EQ(session->CurrentScore(), 0);
}

// The standing time counts from creation, not from the start of the session.
TEST_F(MovementTest, WaitingBeforeTheStartWarnsInTheFirstFrameOfPlay) {
  Build();
  host.Step(6 * 60);  // more than 5 s in the menu
  EXPECT_FALSE(warning->activeSelf());
  session->StartSession();
  host.Step();
  EXPECT_TRUE(warning->activeSelf());
  const float warnedAt = engine::Time::time();
  EXPECT_EQ(session->CurrentScore(), 0);
  ASSERT_TRUE(host.StepUntil([&] { return session->CurrentScore() != 0; }, 2 * 60));
  EXPECT_NEAR(engine::Time::time() - warnedAt, 1.0f, FRAME + 1e-3f);
  EXPECT_EQ(session->CurrentScore(), -50);
}

TEST_F(MovementTest, PushingIntoAWallIsStandingStill) {
  BuildAndPlay({.wallOnTheRight = true});
  movement->SetMove({1.0f, 0.0f});
  host.Step(7 * 60);
  EXPECT_LT(body->transform().position().x, 0.2f);
  EXPECT_TRUE(warning->activeSelf());
  EXPECT_LT(session->CurrentScore(), 0);
}

TEST_F(MovementTest, WithoutAMoverItLogsOnceAndInputAloneCountsAsMoving) {
  engine::LogCapture log;
  BuildAndPlay({.withController = false});
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "CharacterMovement requires a CharacterController"));
  movement->SetMove({1.0f, 0.0f});
  const Vec3 start = body->transform().position();
  host.Step(7 * 60);
  EXPECT_EQ(body->transform().position(), start);
  EXPECT_FALSE(warning->activeSelf());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

// The settings panel switches the component off and on again. A finger lifted
// meanwhile is never reported to it; one still down is the joystick again.
struct OffAndOnCase {
  const char* name;
  bool liftedWhileOff;
};
void PrintTo(const OffAndOnCase& c, std::ostream* os) { *os << c.name; }

class MovementOffAndOnTest : public MovementTest, public ::testing::WithParamInterface<OffAndOnCase> {};

TEST_P(MovementOffAndOnTest, NoJoystickOutlivesItsFinger) {
  BuildAndPlay({.withJoystick = true});
  InputSystem& input = InputSystem::Get();
  input.TouchDown(1, {200, 300});
  host.Step();
  ASSERT_TRUE(joystick->activeJoystick());
  const Vec2 underFirstFinger = joystick->activeBackground()->anchoredPosition;

  movement->SetEnabled(false);
  host.Step();
  if (GetParam().liftedWhileOff) {
    input.TouchUp(1, {200, 300});
    host.Step(3);
  }
  movement->SetEnabled(true);
  host.Step();

  if (!GetParam().liftedWhileOff) {
    ASSERT_TRUE(joystick->activeJoystick());
    EXPECT_EQ(movement->ActiveFingerIndex(), 0);
    EXPECT_EQ(joystick->activeBackground()->anchoredPosition, underFirstFinger);
    return;
  }
  EXPECT_EQ(joystick->activeJoystick(), nullptr);
  EXPECT_EQ(movement->ActiveFingerIndex(), -1);
  // The next finger on the left half gets a joystick under itself, not the old one.
  input.TouchDown(2, {400, 100});
  host.Step();
  ASSERT_TRUE(joystick->activeJoystick());
  EXPECT_EQ(joystick->activeBackground()->anchoredPosition, Vec2(400.0f - 640.0f, 100.0f - 360.0f));
  input.TouchMove(2, {475, 100});
  host.Step();
  EXPECT_NEAR(movement->MoveInput().x, 0.5f, 1e-4f);
  EXPECT_NEAR(joystick->activeHandle()->anchoredPosition.x, 75.0f * 0.6f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Finger, MovementOffAndOnTest,
                         ::testing::Values(OffAndOnCase{"LiftedWhileOff", true}, OffAndOnCase{"StillDown", false}));

}  // namespace
