// The session's measures: the sums on known timelines, shots' errors on known aims,
// and a scripted session in the real game scene whose answers are known.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/analysis/AimError.h"
#include "game/analysis/ProgressSummary.h"
#include "game/analysis/SessionBreakdown.h"
#include "game/analysis/SessionMeasures.h"
#include "game/player/ActionBindings.h"
#include "game/player/CharacterLook.h"
#include "game/scenes/GameScene.h"
#include "game/targets/BotHealth.h"
#include "game/targets/SpawnManager.h"
#include "support/SessionFixture.h"

namespace {

using aimwell::AimError;
using aimwell::AimErrorTo;
using aimwell::SessionMeasures;
using aimwell::TargetMeasure;
using engine::Vec3;

constexpr float DEG = 3.14159265f / 180.0f;

// The view looking along yaw, pitch (degrees, pitch down) and a point `ahead` metres
// away at (yawOff, pitchOff) from the crosshair: the shot's error is minus that.
struct AimCase {
  const char* name;
  float viewYaw, viewPitch;
  float pointYaw, pointPitch;  // where the point is, relative to the crosshair
  float yawError, pitchError;
};
void PrintTo(const AimCase& c, std::ostream* os) { *os << c.name; }

class AimErrorTest : public ::testing::TestWithParam<AimCase> {};

TEST_P(AimErrorTest, IsTheShotsOffsetFromThePointInTheView) {
  const AimCase& c = GetParam();
  const engine::Quat view = engine::Rotation::Euler(c.viewPitch, c.viewYaw, 0.0f);
  // The point, placed by the same rotations about the view.
  const engine::Quat toPoint = engine::Rotation::Euler(c.viewPitch + c.pointPitch, c.viewYaw + c.pointYaw, 0.0f);
  const Vec3 eye{1.0f, 1.6f, -3.0f};
  const Vec3 point = eye + engine::Rotation::Rotate(toPoint, Vec3{0.0f, 0.0f, 10.0f});
  const AimError e = AimErrorTo(eye, view, point);
  EXPECT_NEAR(e.yaw, c.yawError, 1e-3f);
  EXPECT_NEAR(e.pitch, c.pitchError, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Shots, AimErrorTest,
                         ::testing::Values(AimCase{"dead centre", 30.0f, 5.0f, 0.0f, 0.0f, 0.0f, 0.0f},
                                           AimCase{"two degrees left", 0.0f, 0.0f, 2.0f, 0.0f, -2.0f, 0.0f},
                                           AimCase{"three degrees right", -40.0f, 0.0f, -3.0f, 0.0f, 3.0f, 0.0f},
                                           AimCase{"high", 0.0f, 0.0f, 0.0f, 1.5f, 0.0f, -1.5f},
                                           AimCase{"low while looking up", 0.0f, -20.0f, 0.0f, -4.0f, 0.0f, 4.0f}),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (ch == ' ') ch = '_';
                           return n;
                         });

TEST(SessionMeasuresTest, ReactionTimeToKillAndTheBreakdownFollowTheTimeline) {
  SessionMeasures m;
  m.Begin(100.0);
  const auto a = m.TargetAppeared(101.0);
  m.CrosshairOn(-1, 101.2, 0.1f);
  m.CrosshairOn(a, 101.3, 0.1f);  // reaches it 0.3 s after it appeared
  m.Shot(101.3, a, {0.0f, 0.0f}, true, false);
  m.CrosshairOn(a, 101.4, 0.1f);
  m.Shot(101.5, a, {-0.5f, 0.2f}, true, true);
  m.TargetKilled(a, 101.5);
  const auto b = m.TargetAppeared(101.5);
  m.Shot(101.6, b, {-2.0f, 0.0f}, false, false);
  m.CrosshairOn(b, 102.6, 0.1f);  // 1.1 s
  m.Shot(102.6, b, {0.0f, 0.0f}, true, false);
  m.TargetKilled(b, 102.7);
  const auto c = m.TargetAppeared(102.7);  // never reached
  m.End();
  m.Shot(103.0, c, {}, true, false);  // after the end: not counted

  ASSERT_EQ(m.targets().size(), 3u);
  const TargetMeasure& first = m.targets()[0];
  EXPECT_NEAR(first.reaction(), 0.3f, 1e-4f);
  EXPECT_NEAR(first.firstHitAt - first.appearedAt, 0.3f, 1e-4f);
  EXPECT_NEAR(first.timeToKill(), 0.5f, 1e-4f);
  EXPECT_EQ(first.shots, 2);
  EXPECT_EQ(first.hits, 2);
  EXPECT_EQ(first.headHits, 1);
  EXPECT_NEAR(m.targets()[1].timeToKill(), 1.2f, 1e-4f);
  EXPECT_FALSE(m.targets()[2].reached());
  ASSERT_EQ(m.shots().size(), 4u);
  EXPECT_FLOAT_EQ(m.shots()[2].error.yaw, -2.0f);
  EXPECT_FALSE(m.shots()[2].hit);
  // Time on target by the second it fell in: 0.2 s in second 1, 0.1 s in second 2.
  ASSERT_EQ(m.onTargetPerSecond().size(), 3u);
  EXPECT_NEAR(m.onTargetPerSecond()[1], 0.2f, 1e-6f);
  EXPECT_NEAR(m.onTargetPerSecond()[2], 0.1f, 1e-6f);

  const aimwell::SessionBreakdown s = aimwell::SummarizeSession(m);
  EXPECT_EQ(s.targets, 3);
  EXPECT_EQ(s.kills, 2);
  EXPECT_EQ(s.shots, 4);
  EXPECT_EQ(s.hits, 3);
  EXPECT_NEAR(*s.medianReaction, 0.7f, 1e-4f);  // of 0.3 and 1.1
  EXPECT_NEAR(*s.bestReaction, 0.3f, 1e-4f);
  EXPECT_NEAR(*s.medianTimeToKill, 0.85f, 1e-4f);  // of 0.5 and 1.2
  EXPECT_FLOAT_EQ(*s.shotsPerKill, 2.0f);
  EXPECT_NEAR(*s.headShotShare, 1.0f / 3.0f, 1e-6f);
  EXPECT_NEAR(s.timeOnTarget, 0.3f, 1e-6f);
}

TEST(SessionMeasuresTest, ASessionWithoutTargetsOrKillsHasNoReactionOrTimeToKill) {
  SessionMeasures m;
  m.Begin(0.0);
  m.Shot(0.5, -1, {}, false, false);
  const aimwell::SessionBreakdown s = aimwell::SummarizeSession(m);
  EXPECT_EQ(s.shots, 1);
  EXPECT_FALSE(s.medianReaction);
  EXPECT_FALSE(s.medianTimeToKill);
  EXPECT_FALSE(s.shotsPerKill);
  EXPECT_FALSE(s.headShotShare);
}

// The real game scene, the player's look and weapon driven through the input actions.
class ScriptedSessionTest : public testsupport::SessionTest {
 protected:
  void Start(aimwell::Gamedatamanager::TrainingMode mode) {
    gm = LoadInit();
    ASSERT_NE(gm, nullptr);
    gm->LoadGameMode(static_cast<std::int32_t>(mode));
    host.Step(2);
    refs = aimwell::FindGameSceneRefs();
    ASSERT_TRUE(refs.spawnManager);
    refs.spawnManager->StartSession();
    startClock = engine::Time::timeAsDouble();
  }
  double SessionNow() const { return engine::Time::timeAsDouble() - startClock; }

  engine::GameObject* FirstBotPart(const char* name) {
    for (aimwell::BotHealth* part : engine::FindObjectsOfType<aimwell::BotHealth>())
      if (part->gameObject()->name() == name) return part->gameObject();
    return nullptr;
  }

  /// One frame's pointer movement that turns the view to `yawOff`, `pitchOff` degrees
  /// from the centre of `part` (positive yaw: the crosshair right of it).
  void TurnTo(engine::GameObject* part, float yawOff, float pitchOff) {
    const Vec3 eye = refs.view->transform().position();
    const Vec3 d = part->transform().position() - eye;
    const float yaw = std::atan2(d.x, d.z) / DEG + yawOff;
    const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) / DEG + pitchOff;
    const float sens = refs.look->mouseSensitivity;
    auto& input = engine::InputSystem::Get();
    input.SetValue(aimwell::LOOK_ACTION, {(yaw - refs.look->Yaw()) / sens, -(pitch - refs.look->Pitch()) / sens},
                   engine::ValueSource::Pointer);
    host.Step(1);
    input.SetValue(aimwell::LOOK_ACTION, {0.0f, 0.0f}, engine::ValueSource::Pointer);
  }
  void Click() {
    auto& input = engine::InputSystem::Get();
    input.SetButton(aimwell::FIRE_ACTION, true);
    host.Step(1);
    input.SetButton(aimwell::FIRE_ACTION, false);
    host.Step(1);
  }

  aimwell::Gamedatamanager* gm = nullptr;
  aimwell::GameSceneRefs refs;
  double startClock = 0.0;
};

TEST_F(ScriptedSessionTest, AFlickOntoTheBotAfterAPauseIsItsReactionAndAMissTwoDegreesLeftIsMinusTwo) {
  Start(aimwell::Gamedatamanager::TrainingMode::Flicking);
  engine::GameObject* torso = FirstBotPart("Torso");
  ASSERT_NE(torso, nullptr);
  host.Step(17);
  TurnTo(torso, -2.0f, 0.0f);  // 2 degrees left of its centre
  Click();
  host.Step(60);  // the first shot's recoil settles
  TurnTo(torso, 0.0f, 0.0f);
  const double reached = SessionNow();
  host.Step(3);
  Click();
  const double killedAt = SessionNow() - host.frameTime();  // the press frame

  const SessionMeasures& m = aimwell::CurrentSessionMeasures();
  ASSERT_GE(m.targets().size(), 1u);
  const TargetMeasure& bot = m.targets()[0];
  EXPECT_FLOAT_EQ(bot.appearedAt, 0.0f);
  EXPECT_NEAR(bot.reaction(), reached, 1e-4);
  ASSERT_TRUE(bot.killed());
  EXPECT_NEAR(bot.timeToKill(), killedAt, 1e-4);
  EXPECT_EQ(bot.shots, 2);
  EXPECT_EQ(bot.hits, 1);
  ASSERT_EQ(m.shots().size(), 2u);
  EXPECT_FALSE(m.shots()[0].hit);
  EXPECT_NEAR(m.shots()[0].error.yaw, -2.0f, 0.05f);
  EXPECT_NEAR(m.shots()[0].error.pitch, 0.0f, 0.05f);
  EXPECT_TRUE(m.shots()[1].hit);
  EXPECT_NEAR(m.shots()[1].error.yaw, 0.0f, 0.05f);
  // A replacement bot appeared one frame after the kill.
  ASSERT_EQ(m.targets().size(), 2u);
  EXPECT_NEAR(m.targets()[1].appearedAt, killedAt + host.frameTime(), 1e-4);
}

TEST_F(ScriptedSessionTest, TrackingTimeOnTargetIsCountedPerSecond) {
  Start(aimwell::Gamedatamanager::TrainingMode::Tracking);
  host.Step(1);
  // Off the bot for the first second, on its (moving) torso for the next one.
  engine::GameObject* torso = FirstBotPart("Torso");
  ASSERT_NE(torso, nullptr);
  TurnTo(torso, 20.0f, 0.0f);
  while (SessionNow() < 1.0) host.Step(1);
  int frames = 0;
  while (SessionNow() < 2.0) {
    TurnTo(torso, 0.0f, 0.0f);
    ++frames;
  }
  host.Step(1);
  const SessionMeasures& m = aimwell::CurrentSessionMeasures();
  ASSERT_GE(m.onTargetPerSecond().size(), 2u);
  EXPECT_FLOAT_EQ(m.onTargetPerSecond()[0], 0.0f);
  EXPECT_NEAR(m.onTargetPerSecond()[1], 1.0f, 2.5 * host.frameTime());
}

}  // namespace

namespace {

TEST(ProgressSummaryTest, TheAverageRollsOverTwentyTheBestIsTheFirstHighestAndTheChangeIsAgainstTheFirstMonth) {
  std::vector<aimwell::ProgressPoint> points;
  const std::int64_t dec12 = 1797033600;  // 2026-12-12 00:00 UTC
  for (int i = 0; i < 30; ++i) points.push_back({100.0f + static_cast<float>(i), dec12 + i * 86400});
  points[3].score = 500.0f;
  points[7].score = 500.0f;
  const aimwell::ProgressSummary s = aimwell::SummarizeProgress(points);
  ASSERT_EQ(s.rollingAverage.size(), 30u);
  EXPECT_FLOAT_EQ(s.rollingAverage[0], 100.0f);
  double last20 = 0.0;
  for (int i = 10; i < 30; ++i) last20 += points[static_cast<std::size_t>(i)].score;
  EXPECT_NEAR(s.rollingAverage[29], last20 / 20.0, 1e-3);
  EXPECT_EQ(s.best, 3u);
  // The first month short of the last 20: sessions 0-9, mean (100..109 + 2 x 394 extra) = 183.3;
  // the last 20 average 119.5: -35%.
  EXPECT_EQ(s.change, "-35% since 12 Dec");

  EXPECT_TRUE(aimwell::SummarizeProgress({points[0]}).change.empty());
  const aimwell::ProgressSummary negative = aimwell::SummarizeProgress({{-50.0f, dec12}, {150.0f, dec12 + 86400}});
  EXPECT_EQ(negative.change, "+200 points since 12 Dec");
}

}  // namespace
