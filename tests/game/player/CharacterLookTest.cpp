/*
 * Checks how touches, the "Look" action and gyroscope rates become yaw on the player's body and
 * pitch on the view, and how aiming changes the sensitivities and the field of view. A typical
 * test announces its devices, builds the rig, feeds input and steps the host, because input turns
 * nothing until a frame runs. Yaw and pitch accumulate and an action value stays in force from
 * frame to frame, so an expectation after a second step includes the first step's turn. Unless a
 * test aims or sets other values, the expected numbers follow from 0.1 degrees per pointer unit,
 * 0.15 per touch pixel and 120 degrees per second for a full stick.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/game/player/PlayerRig.h"

using namespace playertest;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

namespace {

// Rotations are equal when they turn alike (q and -q are the same rotation).
::testing::AssertionResult SameRotation(Quat a, Quat b) {
  // For unit quaternions the dot product is the cosine of half the angle between them, and its
  // absolute value makes q and -q agree. The margin of 1e-6 therefore accepts rotations up to
  // about 0.16 degrees apart.
  if (std::abs(engine::Rotation::Dot(a, b)) > 1.0f - 1e-6f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ by " << engine::Rotation::Angle(a, b) << " degrees";
}

class CharacterLookTest : public PlayerTest {
 protected:
  engine::InputSystem& Input() { return engine::InputSystem::Get(); }

  // A finger put down at `from`, held for a frame, then moved to `to`.
  void Drag(Vec2 from, Vec2 to) {
    Input().TouchDown(1, from);
    // This frame lets the look see the finger at its starting point, so the later move counts as a
    // drag. The move itself is left pending: the caller must step once more before reading the
    // angles.
    host.Step(1);
    Input().TouchMove(1, to);
  }
};

struct TouchCase {
  bool invertY;
  // In degrees; negative pitch looks up. The drag rises 5 pixels, and 5 x 0.15 = 0.75.
  float pitchChange;
  friend void PrintTo(const TouchCase& c, std::ostream* os) { *os << (c.invertY ? "inverted" : "normal"); }
};

class TouchLookTest : public CharacterLookTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(TouchLookTest, ARightHalfDragTurnsByTheTouchSensitivity) {
  engine::InputSystem::Get().SetTouchscreenPresent(true);
  Build();
  look->invertY = GetParam().invertY;
  Drag({900, 300}, {910, 305});
  host.Step(1);
  EXPECT_NEAR(look->Yaw(), 1.5f, 1e-5f);
  EXPECT_NEAR(look->Pitch(), GetParam().pitchChange, 1e-5f);
  // A finger held still turns nothing.
  host.Step(1);
  EXPECT_NEAR(look->Yaw(), 1.5f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(InvertY, TouchLookTest, ::testing::Values(TouchCase{false, -0.75f}, TouchCase{true, 0.75f}));

// The finger's present position decides whether it turns the view, not where it was put down.
// Movement on the left is dropped rather than saved: only the last step from 350 to 700 counts,
// giving 350 x 0.15 = 52.5 degrees, where the whole path from 300 would give 60. That last step
// counts in full, including its part left of 640.
TEST_F(CharacterLookTest, ATouchBegunOnTheLeftTurnsOnceItIsOnTheRight) {
  Input().SetTouchscreenPresent(true);
  Build();
  Drag({300, 300}, {350, 300});  // still on the joystick's half
  host.Step(1);
  EXPECT_EQ(look->Yaw(), 0.0f);
  Input().TouchMove(1, {700, 300});  // the right half starts at 640 of 1280
  host.Step(1);
  EXPECT_NEAR(look->Yaw(), 350.0f * 0.15f, 1e-4f);
}

TEST_F(CharacterLookTest, AMovingTouchOverridesTheLookActionForItsFrame) {
  Input().SetTouchscreenPresent(true);
  Build();
  Input().TouchDown(1, {900, 300});
  host.Step(1);
  Input().SetValue("Look", {5, 0});  // a pointer movement: 0.5 degrees per frame
  Input().TouchMove(1, {910, 300});
  host.Step(1);
  // The drag gives 10 x 0.15 = 1.5 and replaces the action's 0.5; adding both would give 2.0
  // already in this frame.
  EXPECT_NEAR(look->Yaw(), 1.5f, 1e-5f);
  host.Step(1);  // the finger rests: the action's value applies again
  EXPECT_NEAR(look->Yaw(), 2.0f, 1e-5f);
}

TEST_F(CharacterLookTest, LookValueIsAStickUpToUnitLengthAndAPointerBeyond) {
  using engine::ValueSource;
  // With an unspecified source the length of the value decides: 1.0 is read as a stick and turns 2
  // degrees per frame, 1.01 as a pointer and turns 0.101. A named source overrides that guess, so
  // the same 1.0 from a pointer turns only 0.1.
  struct Case {
    Vec2 value;
    float yawPerFrame;
    ValueSource source = ValueSource::Unspecified;  // a feeder that does not say
  };
  const Case cases[] = {
      {{1.0f, 0.0f}, 120.0f / 60.0f},  // stick: degrees per second times the frame time
      {{1.01f, 0.0f}, 0.101f},         // pointer: pixels times the mouse sensitivity
      // Where the device says: a mouse count of any size turns in its frame, a stick
      // at full deflection keeps its rate, a finger turns by the touch sensitivity.
      {{1.0f, 0.0f}, 0.1f, ValueSource::Pointer},
      {{0.5f, 0.0f}, 0.05f, ValueSource::Pointer},
      {{1.0f, 0.0f}, 120.0f / 60.0f, ValueSource::Stick},
      {{10.0f, 0.0f}, 1.5f, ValueSource::Touch},
  };
  Build();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value.x << " source " << static_cast<int>(c.source));
    // All cases share one look whose yaw keeps growing, so each is measured from where the
    // previous one ended.
    const float before = look->Yaw();
    Input().SetValue("Look", c.value, c.source);
    host.Step(1);
    EXPECT_NEAR(look->Yaw() - before, c.yawPerFrame, 1e-4f);
    // The value holds until the action reports another one.
    host.Step(1);
    EXPECT_NEAR(look->Yaw() - before, 2.0f * c.yawPerFrame, 1e-4f);
  }
  // The last case's value would go on turning the view, so a zero has to be reported to stop it.
  // After that the yaw must not drift at all, hence the exact comparison.
  Input().SetValue("Look", {0, 0});
  host.Step(1);
  const float resting = look->Yaw();
  host.Step(5);
  EXPECT_EQ(look->Yaw(), resting);
}

TEST_F(CharacterLookTest, PointerUpTiltsTheViewUpUnlessInverted) {
  Build();
  Input().SetValue("Look", {0, 20});
  host.Step(1);
  EXPECT_NEAR(look->Pitch(), -2.0f, 1e-5f);
  look->invertY = true;
  // The held value of 20 is applied again with the new sign, so the second frame's +2 cancels the
  // first frame's -2. The inversion affects new movement only and does not mirror the pitch
  // already reached.
  host.Step(1);
  EXPECT_NEAR(look->Pitch(), 0.0f, 1e-5f);
}

TEST_F(CharacterLookTest, PitchIsClampedAndYawIsNot) {
  Build();
  Input().SetValue("Look", {100000, -100000});
  // Each frame turns 100000 x 0.1 = 10000 degrees, so two frames make 20000 of yaw with no
  // wrapping at 360, while the pitch stops at 80.
  host.Step(2);
  EXPECT_EQ(look->Pitch(), 80.0f);
  EXPECT_NEAR(look->Yaw(), 20000.0f, 1e-1f);
  EXPECT_TRUE(SameRotation(view->transform().localRotation(), engine::Rotation::Euler(80, 0, 0)));
  Input().SetValue("Look", {0, 100000});
  host.Step(1);
  EXPECT_EQ(look->Pitch(), -80.0f);
  // Half a degree past the limit is held at 80, and half a degree back is 79.5.
  Input().SetValue("Look", {0, -1605});
  // From -80, 1605 x 0.1 = 160.5 degrees would lead to 80.5.
  host.Step(1);
  EXPECT_EQ(look->Pitch(), 80.0f);
  Input().SetValue("Look", {0, 5});
  host.Step(1);
  // The excess must be discarded, not remembered: counting back from 80.5 would give 80 here.
  EXPECT_NEAR(look->Pitch(), 79.5f, 1e-4f);
}

TEST_F(CharacterLookTest, YawTurnsTheBodyAndPitchWithRecoilTiltsTheView) {
  Build();
  Input().SetValue("Look", {300, -200});  // 30 right, 20 down
  look->SetRecoilOffset({-2, 1, 0.5f});
  fire->SetEnabled(false);  // keep the weapon from overwriting the offset
  host.Step(1);
  EXPECT_TRUE(SameRotation(body->transform().rotation(), engine::Rotation::Euler(0, 30, 0)));
  // The recoil turns about the already pitched axes.
  const Quat expected = engine::Rotation::Euler(20, 0, 0) * engine::Rotation::Euler(-2, 1, 0.5f);
  EXPECT_TRUE(SameRotation(view->transform().localRotation(), expected));
  // Proves that the check above can tell the two orders apart: with these angles they differ by
  // roughly 0.4 degrees, more than SameRotation tolerates.
  EXPECT_FALSE(SameRotation(view->transform().localRotation(),
                            engine::Rotation::Euler(-2, 1, 0.5f) * engine::Rotation::Euler(20, 0, 0)));
}

// One angular velocity and the turn it must cause. The inversion flags are named after the screen
// direction they flip, not the device axis: invertX reverses yaw, which comes from the rate about
// y, and invertY reverses pitch, which comes from the rate about x.
struct GyroCase {
  const char* name;
  Vec3 rate;  // radians per second
  bool invertX;
  bool invertY;
  float yawPerFrame;
  float pitchPerFrame;
  friend void PrintTo(const GyroCase& c, std::ostream* os) { *os << c.name; }
};

class GyroLookTest : public CharacterLookTest, public ::testing::WithParamInterface<GyroCase> {};

TEST_P(GyroLookTest, RatesAboveTheThresholdTurnPerFrame) {
  const GyroCase& c = GetParam();
  Input().SetGyroscopePresent(true);
  Build();
  look->enableGyro = true;
  look->gyroInvertX = c.invertX;
  look->gyroInvertY = c.invertY;
  Input().gyroscope()->SetAngularVelocity(c.rate);
  host.Step(1);
  EXPECT_NEAR(look->Yaw(), c.yawPerFrame, 1e-5f);
  EXPECT_NEAR(look->Pitch(), c.pitchPerFrame, 1e-5f);
  // Not scaled by the frame time: the same turn at 30 frames per second.
  host.SetFrameTime(1.0f / 30.0f);
  // The second frame lasts twice as long. If the turn were scaled by time, YawAxis would end at
  // -1.2 degrees instead of -0.8.
  host.Step(1);
  EXPECT_NEAR(look->Yaw(), 2.0f * c.yawPerFrame, 1e-5f);
  EXPECT_NEAR(look->Pitch(), 2.0f * c.pitchPerFrame, 1e-5f);
}

// Above the threshold a turn is 2 degrees per frame for each radian per second, so 0.2 gives 0.4,
// and a positive rate about y turns the yaw negative. The names become part of the test names, so
// they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, GyroLookTest,
                         ::testing::Values(GyroCase{"BelowThreshold", {0.09f, 0.09f, 0.09f}, false, false, 0.0f, 0.0f},
                                           GyroCase{"YawAxis", {0, 0.2f, 0}, false, false, -0.4f, 0.0f},
                                           GyroCase{"YawAxisInverted", {0, 0.2f, 0}, true, false, 0.4f, 0.0f},
                                           GyroCase{"PitchAxis", {0.2f, 0, 0}, false, false, 0.0f, 0.4f},
                                           GyroCase{"PitchAxisInverted", {0.2f, 0, 0}, false, true, 0.0f, -0.4f},
                                           GyroCase{"RollIsUnused", {0, 0, 3.0f}, false, false, 0.0f, 0.0f}),
                         [](const ::testing::TestParamInfo<GyroCase>& info) { return std::string(info.param.name); });

TEST_F(CharacterLookTest, GyroscopeFollowsTheComponentsEnabledState) {
  Input().SetGyroscopePresent(true);
  Build();
  engine::Gyroscope* gyro = Input().gyroscope();
  // The device runs while the component is enabled, even with enableGyro off; that setting only
  // decides whether its readings are used.
  EXPECT_TRUE(gyro->enabled());
  Input().gyroscope()->SetAngularVelocity({0, 1, 0});
  host.Step(1);
  EXPECT_EQ(look->Yaw(), 0.0f);  // switched off in the settings

  look->enableGyro = true;
  look->SetEnabled(false);
  EXPECT_FALSE(gyro->enabled());
  host.Step(1);
  EXPECT_EQ(look->Yaw(), 0.0f);
  look->SetEnabled(true);
  EXPECT_TRUE(gyro->enabled());
  host.Step(1);
  EXPECT_NEAR(look->Yaw(), -2.0f, 1e-5f);
}

TEST_F(CharacterLookTest, TogglingAdsTwiceRestoresTheBaseSensitivities) {
  Build();
  look->ToggleADS();
  EXPECT_TRUE(look->IsAiming());
  EXPECT_EQ(look->mouseSensitivity, 0.05f);
  EXPECT_EQ(look->touchSensitivity, 0.08f);
  EXPECT_EQ(look->stickSensitivity, 60.0f);

  // The settings panel writes new normal values while aiming.
  look->mouseSensitivity = 0.3f;
  look->touchSensitivity = 0.4f;
  look->stickSensitivity = 200.0f;
  // While aiming, the live fields hold the ADS values, so a write to them is taken as the new base
  // and the ADS values are then put back. Without this call the new values would not become the
  // base.
  look->RefreshSensitivity();
  EXPECT_EQ(look->mouseSensitivity, 0.05f);  // still aiming
  EXPECT_EQ(look->BaseMouseSensitivity(), 0.3f);

  // And new ADS values.
  look->adsMouseSensitivity = 0.02f;
  look->UpdateSensitivityForAds();
  EXPECT_EQ(look->mouseSensitivity, 0.02f);

  look->ToggleADS();
  EXPECT_FALSE(look->IsAiming());
  EXPECT_EQ(look->mouseSensitivity, 0.3f);
  EXPECT_EQ(look->touchSensitivity, 0.4f);
  EXPECT_EQ(look->stickSensitivity, 200.0f);
  look->adsMouseSensitivity = 0.07f;
  // Not aiming now, so the new ADS value must leave the live sensitivity at its base.
  look->UpdateSensitivityForAds();
  EXPECT_EQ(look->mouseSensitivity, 0.3f);
}

TEST_F(CharacterLookTest, AdsActionTogglesOnPressOnly) {
  Build();
  Input().SetButton("Ads", true);
  host.Step(1);
  EXPECT_TRUE(look->IsAiming());
  Input().SetButton("Ads", false);
  // The release needs a frame of its own, so that the next press is seen as a new one.
  host.Step(1);
  EXPECT_TRUE(look->IsAiming());
  Input().SetButton("Ads", true);
  host.Step(1);
  EXPECT_FALSE(look->IsAiming());
}

TEST_F(CharacterLookTest, FieldOfViewEasesTowardsTheAdsState) {
  Build();
  look->ToggleADS();
  host.Step(1);
  // The first frame covers a sixth of the 20 degrees between the normal 60 and the aiming 40.
  EXPECT_NEAR(camera->fieldOfView, 60.0f - 20.0f / 6.0f, 1e-3f);  // 56.667
  host.Step(120);
  EXPECT_NEAR(camera->fieldOfView, 40.0f, 1e-2f);
  look->ToggleADS();
  host.Step(120);
  EXPECT_NEAR(camera->fieldOfView, 60.0f, 1e-2f);
}

TEST_F(CharacterLookTest, WhileDisabledTheViewStandsStillButAdsStillToggles) {
  Build();
  look->SetEnabled(false);
  Input().SetValue("Look", {50, 0});
  // A direct call works on a disabled component: the aiming state and sensitivities change at
  // once, while the field of view waits for frames in which the component runs.
  look->ToggleADS();
  host.Step(10);
  EXPECT_EQ(look->Yaw(), 0.0f);
  EXPECT_EQ(camera->fieldOfView, 60.0f);
  EXPECT_TRUE(SameRotation(body->transform().rotation(), engine::Rotation::Identity()));
  EXPECT_TRUE(look->IsAiming());
  EXPECT_EQ(look->mouseSensitivity, 0.05f);
  look->SetEnabled(true);
  host.Step(1);
  // One frame's turn at the aiming sensitivity, 2.5 degrees; the ten disabled frames are not made
  // up for.
  EXPECT_NEAR(look->Yaw(), 50.0f * 0.05f, 1e-5f);
}

TEST_F(CharacterLookTest, CreationTakesItsAnglesFromTheScene) {
  // A view angle of 350 must be read as -10. Taken literally it would lie beyond the pitch limit
  // of 80 and tip the view down.
  Build({.bodyEuler = {0, 30, 0}, .viewLocalEuler = {350, 0, 0}});
  EXPECT_NEAR(look->Yaw(), 30.0f, 1e-3f);
  EXPECT_NEAR(look->Pitch(), -10.0f, 1e-3f);
  EXPECT_EQ(look->playerBody.get(), body);
  EXPECT_EQ(look->playerCamera.get(), camera);
  // The first frame keeps the scene's view.
  EXPECT_TRUE(SameRotation(body->transform().rotation(), engine::Rotation::Euler(0, 30, 0)));
  EXPECT_TRUE(SameRotation(view->transform().localRotation(), engine::Rotation::Euler(-10, 0, 0)));
}

TEST_F(CharacterLookTest, WithoutABodyOrCameraTheYawStillAccumulates) {
  // Starts before the component exists, so that a complaint during its creation would be caught
  // too.
  engine::LogCapture log;
  aimwell::CharacterLook* lone = nullptr;
  {
    engine::BuildScope scope;
    engine::GameObject* object = engine::GameObject::Create("LoneView");
    // With no body to read, the starting yaw comes from the object's own rotation.
    object->transform().SetRotation(engine::Rotation::Euler(0, 45, 0));
    lone = object->AddComponent<aimwell::CharacterLook>();
    object->AddComponent<engine::PlayerInput>()->Bind("Look", lone, &aimwell::CharacterLook::OnLook);
  }
  host.Step(1);
  EXPECT_NEAR(lone->Yaw(), 45.0f, 1e-3f);
  lone->ToggleADS();
  Input().SetValue("Look", {100, 0});
  host.Step(1);
  // Aiming lowers the sensitivity here as well: 100 x 0.05 = 5 degrees on top of 45, where the
  // normal 0.1 would give 55.
  EXPECT_NEAR(lone->Yaw(), 50.0f, 1e-3f);
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
