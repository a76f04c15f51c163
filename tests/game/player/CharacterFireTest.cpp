/*
 * Fires the weapon of a small player rig frame by frame and checks what a shot does to the recoil,
 * the session's counters, the bot, the flash, the sound and the hit marker. A test calls Build
 * first, then changes the fields it needs, presses, and steps the host. The frame of a press also
 * runs that frame's recoil and fade, so expected values already include one update. Frames last
 * 1/60 s unless a test sets another time. Shots and hits are counted only while a session is
 * running, so the tests outside one look at the effects instead.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/session/GameplayRandom.h"
#include "tests/game/player/PlayerRig.h"

using namespace playertest;
using engine::Vec3;

namespace {

// Build must run before a test touches fire, look, bot or marker, which belong to the rig of the
// base class.
class CharacterFireTest : public PlayerTest {};

TEST_F(CharacterFireTest, RecoilKickEasesBackAndTheViewTrailsIt) {
  Build();
  // With no sideways range the turn and the roll are exactly zero, which allows the exact
  // comparisons below.
  fire->horizontalRecoilRange = 0.0f;
  Press();
  // The kick happens in the press, the first recoil step in the same frame.
  struct Step {
    float target;
    float applied;
  };
  // The target eases first and the applied recoil then follows the new target. From a kick of -2
  // the target keeps 14/15 per frame: -2 x 14/15 = -1.8667. The applied value closes a sixth of
  // the gap: -1.8667 / 6 = -0.3111, then -0.3111 + (-1.7422 + 0.3111) / 6 = -0.5496. In the other
  // order the first applied value would be -0.3333.
  const Step steps[] = {{-1.8667f, -0.3111f}, {-1.7422f, -0.5496f}, {-1.6261f, -0.7290f}};
  for (const Step& s : steps) {
    host.Step(1);
    SCOPED_TRACE(s.target);
    EXPECT_NEAR(fire->TargetRecoilRotation().x, s.target, 1e-4f);
    EXPECT_NEAR(fire->CurrentRecoilRotation().x, s.applied, 1e-4f);
    EXPECT_EQ(fire->TargetRecoilRotation().y, 0.0f);
    EXPECT_EQ(fire->TargetRecoilRotation().z, 0.0f);
    EXPECT_EQ(look->RecoilOffset(), fire->CurrentRecoilRotation());
  }
  // It returns to rest by itself.
  Release();
  host.Step(600);
  EXPECT_NEAR(fire->CurrentRecoilRotation().x, 0.0f, 1e-3f);
}

TEST_F(CharacterFireTest, SidewaysKickStaysWithinItsBoundsAndTheRollWithinHalf) {
  Build({.mode = Mode::Strafing});
  fire->horizontalRecoilRange = 0.5f;
  fire->returnSpeed = 0.0f;  // keep the sum of the kicks
  // Far longer than the 200 frames of the loop, so the hold adds no shot and the difference
  // between two targets is exactly one kick.
  fire->fireRate = 50.0f;
  for (int i = 0; i < 200; ++i) {
    const Vec3 before = fire->TargetRecoilRotation();
    Press();
    host.Step(1);
    Release();
    const Vec3 kick = fire->TargetRecoilRotation() - before;
    ASSERT_NEAR(kick.x, -2.0f, 1e-4f);
    ASSERT_LE(std::abs(kick.y), 0.5f + 1e-5f);
    ASSERT_LE(std::abs(kick.z), 0.25f + 1e-5f);
  }
}

TEST_F(CharacterFireTest, KickDrawsTheSidewaysTurnFirstAndTheRollSecond) {
  Build();
  fire->horizontalRecoilRange = 0.8f;
  fire->returnSpeed = 0.0f;  // the target keeps the kick as drawn
  engine::RandomStream& recoil = aimwell::GameplayRandom::Stream(aimwell::GameplayStream::Recoil);
  recoil.Seed(1234);
  // These draws must match the weapon's in order and in range: the turn over the full range, the
  // roll over half of it. Swapped, or with another draw from this stream in between, both expected
  // values would differ. Seeding again below rewinds the stream for the shot.
  const float yaw = recoil.Range(-0.8f, 0.8f);
  const float roll = recoil.Range(-0.4f, 0.4f);
  recoil.Seed(1234);
  Press();
  host.Step(1);
  EXPECT_FLOAT_EQ(fire->TargetRecoilRotation().y, yaw);
  EXPECT_FLOAT_EQ(fire->TargetRecoilRotation().z, roll);
}

TEST_F(CharacterFireTest, PistolFiresOncePerPressAndASecondPressAtOnce) {
  Build();
  fire->fireRate = 50.0f;
  // A shot takes 100 health in this setup, so a bot with the usual 100 would not outlast the first
  // one. The large value leaves a target for the second.
  bot->health = 1e6f;
  Press();
  host.Step(1);
  EXPECT_EQ(Shots(), 1);
  host.Step(120);  // held for two seconds
  EXPECT_EQ(Shots(), 1);
  // Release and press again within one frame: the press fires regardless of fireRate.
  Release();
  Press();
  host.Step(1);
  EXPECT_EQ(Shots(), 2);
  EXPECT_EQ(Hits(), 2);
  EXPECT_EQ(Gunshots(), 2);
}

// 0.05 s is three frames at 60 per second, but rounding in the summed time can push a shot to the
// fourth. Sixty frames therefore hold between 60 / 4 = 15 shots and 60 / 3 + 1 = 21, the extra one
// being the press itself.
TEST_F(CharacterFireTest, HeldRifleFiresAtMostTwentyShotsPerSecond) {
  Build({.mode = Mode::Strafing});
  fire->fireRate = 0.05f;
  bot->health = 1e6f;
  std::vector<int> shotFrames;
  Press();
  for (int frame = 0; frame < 60; ++frame) {
    const int before = Shots();
    host.Step(1);
    ASSERT_LE(Shots() - before, 1) << "more than one shot in frame " << frame;
    if (Shots() > before) shotFrames.push_back(frame);
  }
  // Press shot plus one every 0.05 s over one second at 60 frames per second.
  EXPECT_GE(shotFrames.size(), 15u);
  EXPECT_LE(shotFrames.size(), 21u);
  for (std::size_t i = 1; i < shotFrames.size(); ++i) EXPECT_GE(shotFrames[i] - shotFrames[i - 1], 3);
}

TEST_F(CharacterFireTest, AtLongFramesTheRifleFiresOncePerFrame) {
  Build({.mode = Mode::Strafing});
  fire->fireRate = 0.05f;
  bot->health = 1e6f;
  // One frame now spans two firing intervals. The weapon does not catch up on the missed one: the
  // press and ten more frames give 11 shots, not 21.
  host.SetFrameTime(0.1f);
  Press();
  host.Step(1);
  EXPECT_EQ(Shots(), 1);
  host.Step(10);
  EXPECT_EQ(Shots(), 11);
}

TEST_F(CharacterFireTest, EitherSourceStartsAndEndsTheHold) {
  Build({.mode = Mode::Strafing});
  fire->fireRate = 0.05f;
  bot->health = 1e6f;
  // The button's handler fires within the call, so the shot is counted before any frame has run.
  fire->OnUIFireDown();
  EXPECT_TRUE(fire->IsFireHeldDown());
  EXPECT_EQ(Shots(), 1);
  host.Step(30);
  const int held = Shots();
  EXPECT_GT(held, 5);
  Release();  // the action's release ends the button's hold
  host.Step(30);
  EXPECT_FALSE(fire->IsFireHeldDown());
  EXPECT_EQ(Shots(), held);

  Press();
  host.Step(1);
  // The reverse of the first half: the action starts the hold and the button ends it. Only the
  // shot of the press is added.
  fire->OnUIFireUp();
  host.Step(30);
  EXPECT_EQ(Shots(), held + 1);
}

TEST_F(CharacterFireTest, TrackingPressTicksAtOnceThenAtMostEveryStatInterval) {
  Build({.mode = Mode::Tracking});
  fire->fireRate = 50.0f;       // no effect on the tracking fire
  // A kick would turn the view away from the bot, and the later checks need a hit at every tick.
  fire->verticalRecoil = 0.0f;  // the aim stays on the bot
  fire->horizontalRecoilRange = 0.0f;
  Press();
  host.Step(1);
  EXPECT_EQ(Shots(), 1);
  EXPECT_EQ(Hits(), 1);
  EXPECT_FLOAT_EQ(fire->LastTrackingStatTime(), engine::Time::time());
  // A new press one frame after that tick still ticks at once.
  Release();
  Press();
  host.Step(1);
  EXPECT_EQ(Shots(), 2);

  // Every frame on the bot scores tracking points; ticks come every third frame.
  std::vector<int> tickFrames;
  // The last tick fell in the frame just before this loop, so the earliest ones here are frames 2,
  // 5, ... 59, which makes 20. With a gap of four frames they are 3, 7, ... 59, which makes 15.
  // That is why the upper bound has no extra shot, unlike the rifle's.
  for (int frame = 0; frame < 60; ++frame) {
    const int scoreBefore = session->CurrentScore();
    const int shotsBefore = Shots();
    host.Step(1);
    // The score has to rise in frames without a tick too, so points do not depend on the shot
    // counter.
    EXPECT_GE(session->CurrentScore() - scoreBefore, 16) << "frame " << frame;
    if (Shots() > shotsBefore) tickFrames.push_back(frame);
  }
  EXPECT_GE(tickFrames.size(), 15u);
  EXPECT_LE(tickFrames.size(), 20u);
  for (std::size_t i = 1; i < tickFrames.size(); ++i) EXPECT_GE(tickFrames[i] - tickFrames[i - 1], 3);
  EXPECT_EQ(Hits(), Shots());
  EXPECT_EQ(Gunshots(), Shots());
  EXPECT_EQ(bot->health, 100.0f);
}

TEST_F(CharacterFireTest, TrackingOffTheBotCountsTicksWithoutHits) {
  Build({.mode = Mode::Tracking});
  // Five units to the side at a distance of ten, the bot is clear of the straight line of fire.
  botRoot->transform().SetPosition({5.0f, 0.0f, 10.0f});
  Press();
  host.Step(30);
  EXPECT_GT(Shots(), 5);
  EXPECT_EQ(Hits(), 0);
  EXPECT_EQ(session->CurrentScore(), 0);
  EXPECT_FALSE(MarkerShown());
}

struct DamageCase {
  Mode mode;
  float damage;
  float bodyHealthLoss;  // what a press does to a body part: the bot rules decide
  // GoogleTest calls this to show the parameter in its messages; without it the struct would be
  // printed as raw bytes.
  friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << "mode " << static_cast<int>(c.mode); }
};

// PlayerTest is a plain fixture, so the parameter has to come from the second base.
class DamageTest : public PlayerTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamageTest, OneShotDealsTheModesDamage) {
  Build({.mode = GetParam().mode});
  // The weapon's damage is read apart from the bot's loss, because the two differ where the bot
  // ignores the hit: in Headshot mode 100 is dealt and 0 lost.
  EXPECT_EQ(fire->DamagePerShot(), GetParam().damage);
  Press();
  host.Step(1);
  EXPECT_EQ(bot->health, 100.0f - GetParam().bodyHealthLoss);
  EXPECT_EQ(Hits(), 1);
}

// Headshot bots ignore body hits and Tracking bots never take damage, yet the weapon's
// damage stays that of every mode but Strafing.
INSTANTIATE_TEST_SUITE_P(Modes, DamageTest,
                         ::testing::Values(DamageCase{Mode::Flicking, 100.0f, 100.0f},
                                           DamageCase{Mode::Switching, 100.0f, 100.0f},
                                           DamageCase{Mode::Headshot, 100.0f, 0.0f},
                                           DamageCase{Mode::Tracking, 100.0f, 0.0f},
                                           DamageCase{Mode::Strafing, 10.0f, 10.0f}));

TEST_F(CharacterFireTest, HeadshotModeBodyHitCountsAndShowsTheMarker) {
  Build({.mode = Mode::Headshot});
  Press();
  host.Step(1);
  EXPECT_EQ(Shots(), 1);
  EXPECT_EQ(Hits(), 1);
  EXPECT_TRUE(MarkerShown());
  EXPECT_EQ(bot->health, 100.0f);  // the bot ignores a body hit
}

struct RayCase {
  const char* name;
  Vec3 botPosition;
  int botLayer;
  bool wallInFront;
  bool hit;
  friend void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }
};

class LineOfFireTest : public PlayerTest, public ::testing::WithParamInterface<RayCase> {};

// The shot is counted in all of these cases; only the hit and the marker depend on what the ray
// meets first. The cases at 99.4 and 101 stand on either side of the reach.
TEST_P(LineOfFireTest, AShotHitsTheNearestBotPartAheadWithinAHundredUnits) {
  const RayCase& c = GetParam();
  Build();
  botRoot->transform().SetPosition(c.botPosition);
  botPart->SetLayer(c.botLayer);
  if (c.wallInFront) {
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    // Halfway to the bot at 10 and wide enough to cover the line of fire. The ray ends at the
    // wall, which is no bot part, so nothing counts as hit.
    wall->transform().SetPosition({0, EYE_HEIGHT, 5});
    wall->AddComponent<engine::BoxCollider>()->size = {4, 4, 0.2f};
  }
  Press();
  host.Step(1);
  EXPECT_EQ(Shots(), 1);
  EXPECT_EQ(Hits(), c.hit ? 1 : 0);
  EXPECT_EQ(MarkerShown(), c.hit);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineOfFireTest,
    ::testing::Values(RayCase{"Ahead", {0, EYE_HEIGHT, 10}, ENEMY_LAYER, false, true},
                      RayCase{"JustWithinReach", {0, EYE_HEIGHT, 99.4f}, ENEMY_LAYER, false, true},
                      RayCase{"BeyondReach", {0, EYE_HEIGHT, 101}, ENEMY_LAYER, false, false},
                      RayCase{"IgnoredByRays", {0, EYE_HEIGHT, 10}, engine::Layers::IgnoreRaycast, false, false},
                      RayCase{"BehindAWall", {0, EYE_HEIGHT, 10}, ENEMY_LAYER, true, false},
                      RayCase{"OffToTheSide", {3, EYE_HEIGHT, 10}, ENEMY_LAYER, false, false}),
    [](const ::testing::TestParamInfo<RayCase>& info) { return std::string(info.param.name); });

TEST_F(CharacterFireTest, TheLineOfFireTurnsWithTheView) {
  // A yaw of 90 degrees turns the view from +z to +x, where the bot is moved. A ray fixed to +z
  // would miss it.
  Build({.bodyEuler = {0, 90, 0}});
  botRoot->transform().SetPosition({10, EYE_HEIGHT, 0});
  Press();
  host.Step(1);
  EXPECT_EQ(Hits(), 1);
}

TEST_F(CharacterFireTest, WithoutALookSetItTakesItsOwnElseTheMainCamerasOne) {
  Build();
  EXPECT_EQ(fire->characterLook.get(), look);
  engine::GameObject* bare = engine::GameObject::Create("BareGun");
  aimwell::CharacterFire* bareFire = bare->AddComponent<aimwell::CharacterFire>();
  engine::GameObject* own = engine::GameObject::Create("GunWithLook");
  // The look goes on before the weapon, so it is there whenever the weapon searches. Its own look
  // must win although the main camera has one as well.
  aimwell::CharacterLook* ownLook = own->AddComponent<aimwell::CharacterLook>();
  aimwell::CharacterFire* ownFire = own->AddComponent<aimwell::CharacterFire>();
  host.Step(1);
  EXPECT_EQ(bareFire->characterLook.get(), look);  // the view is the main camera
  EXPECT_EQ(ownFire->characterLook.get(), ownLook);
}

TEST_F(CharacterFireTest, MuzzleFlashPlaysTheFireEffectOfTheWeaponInHand) {
  Build();
  // The rifle is in hand. Below it: an untagged effect first, then the tagged one on a
  // hidden object, which still counts.
  pistol->SetActive(false);
  rifle->SetActive(true);
  engine::ParticleSystem* smoke = rifle->AddComponent<engine::ParticleSystem>();
  rifleFlash->gameObject()->SetActive(false);
  engine::GameObject* spark = engine::GameObject::Create("Spark", rifleFlash->gameObject());
  engine::ParticleSystem* sparkEffect = spark->AddComponent<engine::ParticleSystem>();
  // Set to a value the shot must overwrite. It has to do so before the effect plays, or the
  // particles checked below would carry 3.0 instead of 0.1.
  rifleFlash->startLifetime = 3.0f;

  Press();
  host.Step(1);
  EXPECT_EQ(rifleFlash->playCount(), 1);
  EXPECT_EQ(rifleFlash->startLifetime, aimwell::CharacterFire::MUZZLE_FLASH_LIFETIME);
  EXPECT_EQ(sparkEffect->playCount(), 1);  // the effects below it play along
  EXPECT_EQ(pistolFlash->playCount(), 0);
  EXPECT_EQ(smoke->playCount(), 0);
  ASSERT_GT(rifleFlash->particleCount(), 0);
  EXPECT_EQ(rifleFlash->particles()[0].lifetime, 0.1f);

  // The next shot clears the old particles before the new burst.
  const int burst = rifleFlash->particleCount();
  Release();
  Press();
  host.Step(1);
  EXPECT_EQ(rifleFlash->playCount(), 2);
  EXPECT_EQ(rifleFlash->particleCount(), burst);
}

TEST_F(CharacterFireTest, WithoutWeaponsParentTheOwnChildrenAreSearched) {
  // Both weapons' effects exist, but the search below the weapon object itself settles on the
  // pistol's.
  Build({.withWeaponsParent = false});
  Press();
  host.Step(1);
  EXPECT_EQ(pistolFlash->playCount(), 1);
  EXPECT_EQ(rifleFlash->playCount(), 0);
}

TEST_F(CharacterFireTest, GunshotFallsBackToTheSourcesOwnClip) {
  Build();
  // Without a clip of its own the weapon plays the source directly, so playCount rises and not the
  // count of one-shots.
  fire->gunshotClip = nullptr;
  Press();
  host.Step(1);
  EXPECT_EQ(audio->oneShotCount(), 0);
  EXPECT_EQ(audio->playCount(), 1);
}

TEST_F(CharacterFireTest, MissingOptionalPartsOnlySkipTheirEffects) {
  Build();
  engine::LogCapture log;
  fire->characterLook = nullptr;
  fire->crosshairHitImage = nullptr;
  engine::Destroy(audio);
  engine::Destroy(weapons);
  // This frame makes sure both destroyed objects are gone before the shot. It also shows that a
  // look cleared after the start is not searched for again: the recoil offset stays zero below.
  host.Step(1);
  Press();
  host.Step(3);
  EXPECT_EQ(Shots(), 1);
  EXPECT_EQ(Hits(), 1);
  EXPECT_LT(fire->CurrentRecoilRotation().x, 0.0f);  // computed, not applied
  EXPECT_EQ(look->RecoilOffset(), Vec3(0.0f));
  EXPECT_FALSE(MarkerShown());
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(CharacterFireTest, HitMarkerFadesOutThenHides) {
  Build();
  bot->health = 1e6f;
  Press();
  host.Step(1);
  ASSERT_TRUE(MarkerShown());
  // Shown at 0.5 and fading linearly over 0.5 s; its colour is kept.
  EXPECT_NEAR(marker->color.a, 0.5f * (1.0f - 1.0f / 30.0f), 1e-4f);
  EXPECT_EQ(marker->color.r, 1.0f);
  EXPECT_EQ(marker->color.g, 0.2f);
  host.Step(14);
  EXPECT_NEAR(marker->color.a, 0.25f, 1e-3f);
  EXPECT_TRUE(fire->IsCrosshairFading());
  host.Step(17);
  EXPECT_FALSE(MarkerShown());
  EXPECT_FALSE(fire->IsCrosshairFading());
  EXPECT_EQ(marker->color.a, 0.5f);  // ready for the next hit
}

TEST_F(CharacterFireTest, ASecondHitRestartsTheFadeAtFullAlpha) {
  Build();
  bot->health = 1e6f;
  Press();
  host.Step(1);
  Release();
  // With the frame of the hit this makes 21 of 30 fade frames, so alpha is down to 0.5 x 9/30 =
  // 0.15.
  host.Step(20);
  ASSERT_LT(marker->color.a, 0.25f);
  Press();
  host.Step(1);
  EXPECT_NEAR(marker->color.a, 0.5f * (1.0f - 1.0f / 30.0f), 1e-4f);
  // The second fade is now at its own frame 21 and still visible, while the first would have ended
  // at its frame 30. If the old fade were left running, it would hide the marker too early.
  host.Step(20);  // past where the first fade would have ended
  EXPECT_TRUE(MarkerShown());
  EXPECT_GT(marker->color.a, 0.0f);
  host.Step(20);
  EXPECT_FALSE(MarkerShown());
}

// A decay time of zero or less leaves no fade running: the marker is hidden again by the end of
// the frame, with its alpha back at 0.5 for the next hit.
TEST_F(CharacterFireTest, NoDecayTimeHidesTheMarkerWithinTheHit) {
  Build();
  bot->health = 1e6f;
  // Each hit behaves the same, the later ones also finding no stale fade to stop.
  int hits = 0;
  for (const float decay : {0.0f, 0.0f, -0.5f}) {
    SCOPED_TRACE(decay);
    fire->crosshairDecayTime = decay;
    Release();
    Press();
    host.Step(1);
    EXPECT_EQ(Hits(), ++hits);
    EXPECT_FALSE(MarkerShown());
    EXPECT_FALSE(fire->IsCrosshairFading());
    EXPECT_EQ(marker->color.a, 0.5f);
  }
}

TEST_F(CharacterFireTest, AtTimeScaleZeroAPressFiresButNothingElseMoves) {
  Build({.mode = Mode::Strafing});
  fire->fireRate = 0.05f;
  bot->health = 1e6f;
  engine::Time::SetTimeScale(0.0f);
  Press();
  host.Step(1);
  EXPECT_EQ(Shots(), 1);
  const Vec3 target = fire->TargetRecoilRotation();
  const Vec3 applied = fire->CurrentRecoilRotation();
  const float alpha = marker->color.a;
  // Exactly 0.5 and not 0.4833, because the fade step of this frame covers no time.
  EXPECT_EQ(alpha, 0.5f);
  // Scaled time stands still, so the next shot of the hold never comes due, and the recoil and
  // fade steps change nothing.
  host.Step(30);
  EXPECT_EQ(Shots(), 1);  // the hold does not repeat
  EXPECT_EQ(fire->TargetRecoilRotation(), target);
  EXPECT_EQ(fire->CurrentRecoilRotation(), applied);
  EXPECT_EQ(marker->color.a, alpha);
  EXPECT_TRUE(MarkerShown());
}

struct DisabledCase {
  Mode mode;
  int effects;  // flashes and gunshots of the press
  friend void PrintTo(const DisabledCase& c, std::ostream* os) { *os << "mode " << static_cast<int>(c.mode); }
};

class DisabledFireTest : public PlayerTest, public ::testing::WithParamInterface<DisabledCase> {};

// As after the results: the session is over and the weapon switched off. Only the
// tracking fire still runs its one step, and nothing is counted.
TEST_P(DisabledFireTest, APressFiresNoShotAndAHoldNothing) {
  const DisabledCase& c = GetParam();
  Build({.mode = c.mode, .startSession = false});
  // Twenty frames are a third of a second, long enough for several repeats at this rate if the
  // hold still ran.
  fire->fireRate = 0.05f;
  // Switching the component off stops its per-frame work but not the press, which still reaches
  // it: in Tracking mode it causes one flash and one gunshot.
  fire->SetEnabled(false);
  const Vec3 offset = look->RecoilOffset();
  Press();
  host.Step(20);
  EXPECT_EQ(pistolFlash->playCount(), c.effects);
  EXPECT_EQ(Gunshots(), c.effects);
  EXPECT_EQ(Shots(), 0);
  EXPECT_EQ(session->CurrentScore(), 0);
  EXPECT_EQ(bot->health, 100.0f);
  EXPECT_EQ(look->RecoilOffset(), offset);  // no recoil step either
}

// Zero effects for the modes that fire shots, with or without a repeating hold, and one for
// Tracking, where a second would mean that the hold went on.
INSTANTIATE_TEST_SUITE_P(Modes, DisabledFireTest,
                         ::testing::Values(DisabledCase{Mode::Flicking, 0}, DisabledCase{Mode::Strafing, 0},
                                           DisabledCase{Mode::Tracking, 1}));

// Here the weapon stays enabled and only the session is missing. The ray still finds the bot, as
// the marker shows, but neither the counters nor its health change.
TEST_F(CharacterFireTest, OutsidePlayingShotsStillKickFlashAndMark) {
  Build({.startSession = false});
  Press();
  host.Step(1);
  EXPECT_LT(fire->TargetRecoilRotation().x, 0.0f);
  EXPECT_EQ(pistolFlash->playCount(), 1);
  EXPECT_EQ(Gunshots(), 1);
  EXPECT_TRUE(MarkerShown());
  EXPECT_EQ(Shots(), 0);
  EXPECT_EQ(Hits(), 0);
  EXPECT_EQ(bot->health, 100.0f);
}

}  // namespace
