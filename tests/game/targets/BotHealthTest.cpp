/*
 * Checks what hits do to a bot's head and body parts in the different game modes, and what follows
 * a death. A typical test starts a session, builds a bot, hits one part and then reads the part,
 * the session's score and kills, and the deaths recorded from the shared OnBotDeath event. Damage,
 * scoring and the announcement happen inside the call that delivers the hit, so they are checked
 * at once. Fading, sinking and removal take time, so those tests step the host by frames or
 * seconds first.
 */
#include <ostream>
#include <vector>

#include "TargetsFixture.h"
#include "engine/core/Time.h"
#include "game/targets/BotHealth.h"

namespace targetstest {
namespace {

using aimwell::BotDeathMarker;
using aimwell::BotHealth;

// OnBotDeath is shared by all bots, so this fixture hears every death while a test runs. The
// handler captures the fixture, so TearDown has to remove it: left in place, a death in a later
// test would call into a destroyed object.
class BotHealthTest : public TargetsTest {
 protected:
  void SetUp() override {
    TargetsTest::SetUp();
    deathHandler = BotHealth::OnBotDeath.Add([this](BotHealth* part) {
      deaths.push_back(part);
      // Reading the score inside the handler fixes the order of events. A check after TakeDamage
      // returns could not tell whether the kill was scored before or after the announcement.
      scoreAtDeath.push_back(session->CurrentScore());
    });
  }
  void TearDown() override { BotHealth::OnBotDeath.Remove(deathHandler); }

  std::vector<BotHealth*> deaths;
  std::vector<int> scoreAtDeath;  // what the handlers see: the kill is scored first
  engine::HandlerId deathHandler = 0;
};

// One row of the damage table: the mode, the part to hit, how hard and how often, and the state
// expected afterwards.
struct DamageCase {
  const char* name;
  Mode mode;
  bool head;
  float damage;
  int hits;
  bool dies;
  int score;
  float healthLeft;  // of the part that was hit (when it lives)
  bool flashes;
};
// GoogleTest finds this overload by argument lookup and prints the row's name in failures instead
// of its raw bytes.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class BotHealthDamageTest : public BotHealthTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(BotHealthDamageTest, AppliesTheModesDamageAndScoring) {
  const DamageCase& c = GetParam();
  StartPlaying(c.mode);
  TestBot bot = MakeBot();
  BotHealth* part = c.head ? bot.head : bot.body;
  // No frame runs between the hits or before the checks, so a killed bot is still in the scene and
  // `part` stays valid.
  for (int i = 0; i < c.hits; ++i) part->TakeDamage(c.damage);

  EXPECT_EQ(bot.root->HasComponent<BotDeathMarker>(), c.dies);
  EXPECT_EQ(session->TotalKills(), c.dies ? 1 : 0);
  EXPECT_EQ(session->CurrentScore(), c.score);
  EXPECT_EQ(deaths.size(), c.dies ? 1u : 0u);
  // Health is compared only for survivors, so the 0.0f in the fatal rows is a filler that nothing
  // checks.
  if (!c.dies) {
    EXPECT_FLOAT_EQ(part->health, c.healthLeft);
  }
  EXPECT_EQ(part->isFlashing(), c.flashes);
}

// A part starts at 100 health. In Strafing nine body hits of 10 leave 100 - 90 = 10, and the tenth
// kills, yet a single hit of 10 on the head is fatal. A body kill scores 100 and a head kill 150.
// Headshot ignores body hits altogether, without even a flash, while Tracking flashes but leaves
// health at 100.
INSTANTIATE_TEST_SUITE_P(
    Modes, BotHealthDamageTest,
    ::testing::Values(
        DamageCase{"FlickingBodyOneShot", Mode::Flicking, false, 100.0f, 1, true, 100, 0.0f, true},
        DamageCase{"SwitchingHeadScoresBonus", Mode::Switching, true, 100.0f, 1, true, 150, 0.0f, true},
        DamageCase{"StrafingNineBodyHitsLeaveIt", Mode::Strafing, false, 10.0f, 9, false, 0, 10.0f, true},
        DamageCase{"StrafingTenBodyHitsKill", Mode::Strafing, false, 10.0f, 10, true, 100, 0.0f, true},
        DamageCase{"StrafingHeadTakesFullDamage", Mode::Strafing, true, 10.0f, 1, true, 150, 0.0f, true},
        DamageCase{"HeadshotBodyHitsDoNothing", Mode::Headshot, false, 100.0f, 3, false, 0, 100.0f, false},
        DamageCase{"HeadshotHeadKills", Mode::Headshot, true, 100.0f, 1, true, 150, 0.0f, true},
        DamageCase{"TrackingNeverKillsButFlashes", Mode::Tracking, false, 100.0f, 5, false, 0, 100.0f, true},
        DamageCase{"TrackingHeadNeverKills", Mode::Tracking, true, 100.0f, 2, false, 0, 100.0f, true}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

// The same hit kills in the Flicking row of the table, so the session state alone makes the
// difference here.
TEST_F(BotHealthTest, OutsidePlayingDamageDoesNothing) {
  session->currentMode = Mode::Flicking;  // state is Menu: no session started
  TestBot bot = MakeBot();
  bot.body->TakeDamage(100.0f);
  EXPECT_FLOAT_EQ(bot.body->health, 100.0f);
  EXPECT_FALSE(bot.body->isFlashing());
  EXPECT_FALSE(bot.root->HasComponent<BotDeathMarker>());
  EXPECT_TRUE(deaths.empty());
}

TEST_F(BotHealthTest, DiesOnceWithCollidersOffAndIsRemovedAfterTheDelay) {
  StartPlaying(Mode::Flicking);
  TestBot bot = MakeBot();
  // The Ref turns false once the object is destroyed, which lets the test ask about removal
  // without touching a dangling pointer.
  engine::Ref<engine::GameObject> root = bot.root;

  bot.body->TakeDamage(100.0f);
  ASSERT_EQ(deaths.size(), 1u);
  EXPECT_EQ(deaths[0], bot.body);
  EXPECT_EQ(scoreAtDeath[0], 100) << "the kill is scored before the death is announced";
  for (auto* c : bot.root->GetComponentsInChildren<engine::Collider>()) EXPECT_FALSE(c->enabled());
  // A second part reaching 0 before the removal neither scores nor announces again.
  bot.head->TakeDamage(100.0f);
  // The head still loses its health after the bot has died. What happens only once per bot is the
  // death itself: the score, the kill count and the announcement.
  EXPECT_LE(bot.head->health, 0.0f);
  EXPECT_EQ(deaths.size(), 1u);
  EXPECT_EQ(session->TotalKills(), 1);
  EXPECT_EQ(session->CurrentScore(), 100);

  // The bot must outlive the first 0.2 s and be gone by 0.3 s, so the delay has to end between the
  // two.
  host.StepSeconds(0.2f);
  EXPECT_TRUE(root) << "removed before deathDelay";
  host.StepSeconds(0.1f);
  EXPECT_FALSE(root) << "still there after deathDelay";
}

TEST_F(BotHealthTest, ADeadBotSinksOutOfSightDuringItsDelay) {
  StartPlaying(Mode::Flicking);
  TestBot bot = MakeBot({2.0f, 0.0f, 5.0f});
  engine::Ref<engine::GameObject> root = bot.root;
  bot.body->TakeDamage(100.0f);
  // One frame lets the sinking begin; the position must still be close to the floor, which rules
  // out a jump at the moment of death.
  host.Step();
  EXPECT_NEAR(root->transform().position().y, 0.0f, 0.05f) << "starts where it stood";
  host.StepSeconds(0.1f);
  ASSERT_TRUE(root);
  const engine::Vec3 half = root->transform().position();
  EXPECT_LT(half.y, -0.2f);
  EXPECT_GT(half.y, -1.0f);
  // Only the height may change: x and z keep the values the bot was created with.
  EXPECT_FLOAT_EQ(half.x, 2.0f);
  EXPECT_FLOAT_EQ(half.z, 5.0f);
  EXPECT_LT(root->transform().localScale().y, 1.0f);
  host.StepSeconds(0.1f);
  ASSERT_TRUE(root) << "the removal keeps its own time";
  EXPECT_LT(root->transform().position().y, -1.0f) << "mostly under the floor before it goes";
  // One frame plus 0.1 s and 0.1 s is about 0.217 s, when the bot still exists; this step brings
  // it to about 0.267 s, when it must be gone.
  host.StepSeconds(0.05f);
  EXPECT_FALSE(root);
}

TEST_F(BotHealthTest, RemovalOfAnAlreadyDestroyedBotIsHarmless) {
  StartPlaying(Mode::Flicking);
  TestBot bot = MakeBot();
  bot.body->TakeDamage(100.0f);
  engine::Destroy(bot.root);
  host.StepSeconds(0.5f);
  // A count of zero shows that the routines started by the death have ended as well, and none is
  // left waiting on the destroyed bot.
  EXPECT_EQ(engine.runningCoroutineCount(), 0u);
}

TEST_F(BotHealthTest, PartWithoutRenderersDiesWithoutFlashing) {
  StartPlaying(Mode::Flicking);
  // This bot is a single object whose health part sits on the root itself and which has no
  // renderer to colour. Death and scoring must not depend on a flash being possible.
  engine::GameObject* root = engine::Instantiate(
      [] {
        auto* r = engine::GameObject::Create("Bare");
        r->AddComponent<engine::BoxCollider>();
        r->AddComponent<BotHealth>();
        return r;
      },
      engine::Vec3{0.0f}, engine::Rotation::Identity());
  auto* part = root->GetComponent<BotHealth>();
  part->TakeDamage(100.0f);
  EXPECT_FALSE(part->isFlashing());
  EXPECT_TRUE(root->HasComponent<BotDeathMarker>());
  EXPECT_EQ(session->TotalKills(), 1);
}

// At 1000 points per second a frame is worth 16.67. The first hit pays 16 and keeps 0.67; the
// second reaches 17.33, pays 17 and keeps 0.33. Three frames come to about 50 points.
TEST_F(BotHealthTest, TrackingHitsGive16Or17PointsPerFrameAt60Fps) {
  StartPlaying(Mode::Tracking);
  TestBot bot = MakeBot();
  host.Step(1);  // a frame has run, so the frame time is 1/60
  int last = session->CurrentScore();
  for (int frame = 0; frame < 60; ++frame) {
    bot.body->TakeTrackingHit();
    const int gained = session->CurrentScore() - last;
    last = session->CurrentScore();
    EXPECT_TRUE(gained == 16 || gained == 17) << "frame " << frame << " gave " << gained;
    // What is left after paying out whole points is always a fraction, so it stays at or above 0
    // and below 1.
    EXPECT_GE(bot.body->trackingScoreAccumulator(), 0.0f);
    EXPECT_LT(bot.body->trackingScoreAccumulator(), 1.0f);
    host.Step(1);
  }
  // The fraction carries over: one second on target is worth 1000 points.
  EXPECT_NEAR(session->CurrentScore(), 1000, 1);
  // Each part keeps its own accumulator.
  EXPECT_FLOAT_EQ(bot.head->trackingScoreAccumulator(), 0.0f);
}

TEST_F(BotHealthTest, TrackingHitsOutsidePlayingStillUseUpWholePoints) {
  session->currentMode = Mode::Tracking;  // Menu
  TestBot bot = MakeBot();
  host.Step(1);
  for (int frame = 0; frame < 5; ++frame) {
    bot.body->TakeTrackingHit();
    // Five frames are worth about 83 points. If they were kept while the session refuses them,
    // they could all be paid at once when play starts.
    EXPECT_LT(bot.body->trackingScoreAccumulator(), 1.0f);
  }
  EXPECT_EQ(session->CurrentScore(), 0);
}

TEST_F(BotHealthTest, FlashStartsAtTheFlashColourAndFadesLinearly) {
  StartPlaying(Mode::Tracking);  // flashes without dying
  TestBot bot = MakeBot();
  host.Step(1);
  auto* renderer = bot.body->GetComponent<engine::MeshRenderer>();
  auto* headRenderer = bot.head->GetComponent<engine::MeshRenderer>();
  const engine::Color flash = bot.body->damageFlashColor;
  const float dt = 1.0f / 60.0f;

  // A hit of zero damage is enough to start the flash, so the test needs no particular health.
  bot.body->TakeDamage(0.0f);
  // The routine's first step runs at once and has already advanced by one frame time.
  for (int frame = 0; frame <= 10; ++frame) {
    // The fade is a straight line from the flash colour to the part's own colour, capped at 1 so
    // that frames past the end expect the plain colour. Frame 0 already expects one dt of fading,
    // hence frame + 1.
    const float fraction = std::min(1.0f, static_cast<float>(frame + 1) * dt / bot.body->damageFlashDuration);
    const engine::Color expected = engine::Color::Lerp(flash, PART_COLOR, fraction);
    EXPECT_NEAR(renderer->color().g, expected.g, 1e-4f) << "frame " << frame;
    EXPECT_NEAR(renderer->color().r, expected.r, 1e-4f);
    EXPECT_EQ(headRenderer->color(), PART_COLOR) << "only the part that was hit flashes";
    host.Step(1);
  }
  // With the 11 steps of the loop this makes 14 frames after the hit, by which time the flash must
  // be over and the colour exactly restored.
  host.Step(3);
  EXPECT_EQ(renderer->color(), PART_COLOR);
  EXPECT_FALSE(bot.body->isFlashing());
}

TEST_F(BotHealthTest, ANewHitRestartsTheFlash) {
  StartPlaying(Mode::Tracking);
  TestBot bot = MakeBot();
  host.Step(1);
  auto* renderer = bot.body->GetComponent<engine::MeshRenderer>();
  bot.body->TakeDamage(0.0f);
  // Eight frames leave the first flash partly faded, so a restart can be seen as a step back in
  // colour.
  host.Step(8);
  const float fadedGreen = renderer->color().g;
  bot.body->TakeDamage(0.0f);
  // Green rises as the flash fades towards the part's colour, so a lower value means the colour
  // went back towards the flash.
  EXPECT_LT(renderer->color().g, fadedGreen);
  // The first hit is now 16 frames old, past the 14 in which a flash ends, but the second is only
  // 8 old. Six more frames bring the second to 14 as well.
  host.Step(8);
  EXPECT_TRUE(bot.body->isFlashing()) << "the first flash's end must not cut the second short";
  host.Step(6);
  EXPECT_EQ(renderer->color(), PART_COLOR);
  EXPECT_FALSE(bot.body->isFlashing());
}

}  // namespace
}  // namespace targetstest
