#include <ostream>
#include <set>
#include <vector>

#include "TargetsFixture.h"
#include "engine/core/Time.h"
#include "game/player/CharacterFire.h"
#include "game/targets/SpawnManager.h"

namespace targetstest {
namespace {

using aimwell::BotHealth;
using aimwell::BotMovement;
using aimwell::SpawnManager;

class SpawnManagerTest : public TargetsTest {
 protected:
  /// A spawn manager with the test bot, pistol and rifle objects and a weapon, in
  /// `mode`, with spawn points 4 m apart along x (unless given).
  SpawnManager* MakeManager(Mode mode,
                            std::vector<engine::Vec3> points = {
                                {-6, 0, 10}, {-2, 0, 10}, {2, 0, 10}, {6, 0, 10}, {10, 0, 10}, {14, 0, 10}}) {
    session->currentMode = mode;
    engine::BuildScope scope;
    pistol = engine::GameObject::Create("Pistol");
    rifle = engine::GameObject::Create("Rifle");
    fire = engine::GameObject::Create("View")->AddComponent<aimwell::CharacterFire>();
    button = engine::GameObject::Create("StartButton");
    auto* m = engine::GameObject::Create("SpawnManager")->AddComponent<SpawnManager>();
    m->botTemplate = BuildTestBot;
    m->StartButton = button;
    m->Pistol = pistol;
    m->Rifle = rifle;
    m->characterFire = fire;
    for (engine::Vec3 p : points) {
      auto* g = engine::GameObject::Create("SpawnPoint");
      g->transform().SetPosition(p);
      g->transform().SetRotation(engine::Rotation::Euler(0.0f, 180.0f, 0.0f));  // facing -z
      m->spawnPoints.emplace_back(g);
    }
    return m;
  }

  /// Creates the manager, lets it start, and presses the start button.
  SpawnManager* StartSession(Mode mode) {
    SpawnManager* m = MakeManager(mode);
    host.Step(1);
    m->StartSession();
    return m;
  }

  /// Moving bots that are alive (a dying bot keeps walking until it is removed).
  static int MovingBots() {
    int n = 0;
    for (auto* root : BotRoots()) {
      if (root->HasComponent<aimwell::BotDeathMarker>()) continue;
      auto* mv = root->GetComponent<BotMovement>();
      if (mv && mv->enabled()) ++n;
    }
    return n;
  }

  /// Every placed bot stands on a spawn point of its own, facing along the point.
  static void ExpectOnDistinctPoints(const SpawnManager& m) {
    std::set<const engine::GameObject*> taken;
    for (const auto& bot : m.activeBots()) {
      ASSERT_TRUE(bot);
      const engine::GameObject* at = nullptr;
      for (const auto& point : m.spawnPoints)
        if (engine::Vector3::Distance(point->transform().position(), bot->transform().position()) < 1e-4f)
          at = point.get();
      ASSERT_NE(at, nullptr) << "a bot off every spawn point";
      EXPECT_TRUE(taken.insert(at).second) << "two bots on the point at x = " << at->transform().position().x;
      EXPECT_LT(engine::Vector3::Distance(bot->transform().forward(), at->transform().forward()), 1e-4f);
    }
  }

  static void Kill(engine::GameObject* root) {
    for (auto* part : root->GetComponentsInChildren<BotHealth>())
      if (!part->isHead) part->TakeDamage(100.0f);
  }

  engine::GameObject* pistol = nullptr;
  engine::GameObject* rifle = nullptr;
  engine::GameObject* button = nullptr;
  aimwell::CharacterFire* fire = nullptr;
};

struct ModeCase {
  const char* name;
  Mode mode;
  bool rifleShown;
  float fireRate;
  int botsAtStart;
  int movingBots;
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class SpawnManagerModeTest : public SpawnManagerTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(SpawnManagerModeTest, PreparesWeaponAndPlacesTheModesBots) {
  const ModeCase& c = GetParam();
  SpawnManager* m = MakeManager(c.mode);
  m->flickingBotCount = 3;  // only an upper limit: Flicking still starts with one
  host.Step(1);
  EXPECT_EQ(rifle->activeSelf(), c.rifleShown);
  EXPECT_EQ(pistol->activeSelf(), !c.rifleShown);
  EXPECT_FLOAT_EQ(fire->fireRate, c.fireRate);
  EXPECT_TRUE(BotRoots().empty()) << "the arena is empty before the session";

  m->StartSession();
  EXPECT_FALSE(button->activeSelf());
  EXPECT_EQ(session->CurrentState(), State::Playing);
  EXPECT_EQ(static_cast<int>(BotRoots().size()), c.botsAtStart);
  EXPECT_EQ(static_cast<int>(m->activeBots().size()), c.botsAtStart);
  ExpectOnDistinctPoints(*m);
  host.Step(1);
  EXPECT_EQ(MovingBots(), c.movingBots);
}

INSTANTIATE_TEST_SUITE_P(Modes, SpawnManagerModeTest,
                         ::testing::Values(ModeCase{"Flicking", Mode::Flicking, false, 50.0f, 1, 0},
                                           ModeCase{"Tracking", Mode::Tracking, true, 0.05f, 1, 1},
                                           ModeCase{"Switching", Mode::Switching, false, 50.0f, 4, 0},
                                           ModeCase{"Headshot", Mode::Headshot, false, 50.0f, 4, 0},
                                           ModeCase{"Strafing", Mode::Strafing, true, 0.05f, 1, 1}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) { return info.param.name; });

TEST_F(SpawnManagerTest, EachKillIsReplacedOneFrameLater) {
  SpawnManager* m = StartSession(Mode::Switching);
  for (int round = 0; round < 3; ++round) {
    engine::GameObject* victim = m->activeBots().front().get();
    Kill(victim);
    EXPECT_EQ(m->activeBots().size(), 3u);
    host.Step(1);
    EXPECT_EQ(m->activeBots().size(), 4u) << "round " << round;
    host.StepSeconds(0.3f);  // the dead bot goes after its delay
    EXPECT_EQ(BotRoots().size(), 4u);
  }
}

TEST_F(SpawnManagerTest, FlickingReplacesWithOneBotWhateverTheUpperLimit) {
  SpawnManager* m = MakeManager(Mode::Flicking);
  m->flickingBotCount = 3;
  host.Step(1);
  m->StartSession();
  for (int round = 0; round < 3; ++round) {
    Kill(m->activeBots().front().get());
    host.Step(1);
    EXPECT_EQ(m->activeBots().size(), 1u);
    host.StepSeconds(0.3f);
    EXPECT_EQ(BotRoots().size(), 1u);
  }
}

TEST_F(SpawnManagerTest, NeverPlacesASecondMovingBot) {
  SpawnManager* m = MakeManager(Mode::Flicking);
  m->flickingBotCount = 3;  // room for more bots, so only the moving rule decides
  host.Step(1);
  m->SpawnBot(true);
  m->SpawnBot(true);
  EXPECT_EQ(m->activeBots().size(), 1u);
  m->SpawnBot(false);
  EXPECT_EQ(m->activeBots().size(), 2u) << "a standing bot may join the moving one";
  host.Step(1);
  EXPECT_EQ(MovingBots(), 1);
}

TEST_F(SpawnManagerTest, StrafingReplacementMovesAndStaysAlone) {
  SpawnManager* m = StartSession(Mode::Strafing);
  Kill(m->activeBots().front().get());
  host.Step(2);
  ASSERT_EQ(m->activeBots().size(), 1u);
  EXPECT_EQ(MovingBots(), 1);
  m->SpawnBot(true);
  EXPECT_EQ(m->activeBots().size(), 1u);
}

TEST_F(SpawnManagerTest, AvoidsThePlaceOfTheLastDeathForHalfASecond) {
  // P0 is where the bot dies; P1 is 3 m away. Both are free once the dead bot's
  // colliders are off.
  SpawnManager* m = MakeManager(Mode::Flicking, {{0, 0, 0}, {3, 0, 0}});
  host.Step(1);
  StartPlaying(Mode::Flicking);
  TestBot bot = MakeBot({0, 0, 0});
  bot.body->TakeDamage(100.0f);
  // The place of the part that took the fatal hit, not of the bot's feet.
  EXPECT_EQ(m->lastDeadPosition(), bot.body->transform().position());
  EXPECT_EQ(m->lastDeadTime(), engine::Time::time());
  ASSERT_LT(engine::Vector3::Distance(m->lastDeadPosition(), {0, 0, 0}), m->minDistanceFromDead);
  engine::Destroy(bot.root);
  host.Step(1);  // the replacement happened; remove it so both points are free
  m->ClearAllBots();
  host.Step(1);

  for (int i = 0; i < 50; ++i) {
    engine::GameObject* p = m->GetFreeSpawnPoint();
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->transform().position().x, 3.0f) << "picked near the last death";
  }
  host.StepSeconds(0.5f);
  int nearDeath = 0;
  for (int i = 0; i < 50; ++i) nearDeath += m->GetFreeSpawnPoint()->transform().position().x == 0.0f ? 1 : 0;
  EXPECT_GT(nearDeath, 0) << "the place of the death stays avoided after 0.5 s";
}

TEST_F(SpawnManagerTest, FallsBackToTheFirstFreePointEvenNearTheDeath) {
  // P1 is occupied by a standing bot; P0 is the only free point and is where the
  // bot died: after 20 random picks the first free point in list order is used.
  SpawnManager* m = MakeManager(Mode::Flicking, {{0, 0, 0}, {5, 0, 0}});
  host.Step(1);
  StartPlaying(Mode::Flicking);
  MakeBot({5, 0, 0});
  TestBot victim = MakeBot({0, 0, 0});
  victim.body->TakeDamage(100.0f);
  host.Step(1);
  engine::GameObject* p = m->GetFreeSpawnPoint();
  ASSERT_NE(p, nullptr);
  EXPECT_FLOAT_EQ(p->transform().position().x, 0.0f);
}

TEST_F(SpawnManagerTest, WithEveryPointOccupiedTheFirstIsUsedAndWithNoneNothing) {
  SpawnManager* m = MakeManager(Mode::Flicking, {{0, 0, 0}, {5, 0, 0}});
  host.Step(1);
  MakeBot({0, 0, 0});
  MakeBot({5, 0, 0});
  host.Step(1);
  ASSERT_NE(m->GetFreeSpawnPoint(), nullptr);
  EXPECT_EQ(m->GetFreeSpawnPoint(), m->spawnPoints.front().get());

  m->spawnPoints.clear();
  EXPECT_EQ(m->GetFreeSpawnPoint(), nullptr);
  StartPlaying(Mode::Flicking);
  EXPECT_TRUE(m->activeBots().empty());
}

TEST_F(SpawnManagerTest, SessionEndClearsEveryBotAndNothingReplacesThem) {
  SpawnManager* m = StartSession(Mode::Switching);
  MakeBot({30, 0, 30});                 // not placed by the manager: it goes too
  Kill(m->activeBots().front().get());  // its replacement is pending
  session->EndGame();
  EXPECT_TRUE(m->activeBots().empty());
  host.Step(1);
  EXPECT_TRUE(BotRoots().empty());
  host.StepSeconds(1.0f);
  EXPECT_TRUE(BotRoots().empty());
}

TEST_F(SpawnManagerTest, DeathOutsidePlayingIsRecordedButNotReplaced) {
  SpawnManager* m = StartSession(Mode::Flicking);
  engine::GameObject* bot = m->activeBots().front().get();
  session->EndGame();  // GameOver; the bot is destroyed at the end of the frame
  m->HandleBotDeath(bot->GetComponentInChildren<BotHealth>());
  EXPECT_GT(m->lastDeadTime(), 0.0f);
  host.Step(3);
  EXPECT_TRUE(BotRoots().empty());
}

TEST_F(SpawnManagerTest, ANewSessionClearsThePreviousBotsFirst) {
  SpawnManager* m = StartSession(Mode::Switching);
  Kill(m->activeBots().front().get());  // dying, still in the scene
  host.Step(1);
  m->StartSession();
  // The old bots are still in the scene this frame, but they are on their way out:
  // their points count as free for the new ones.
  ExpectOnDistinctPoints(*m);
  host.Step(1);
  EXPECT_EQ(BotRoots().size(), 4u);
  EXPECT_EQ(m->activeBots().size(), 4u);
  host.StepSeconds(0.5f);
  EXPECT_EQ(BotRoots().size(), 4u);
}

TEST_F(SpawnManagerTest, RemovesItsHandlersWhenDestroyed) {
  SpawnManager* m = StartSession(Mode::Switching);
  const std::size_t deathHandlers = BotHealth::OnBotDeath.Count();
  const std::size_t startHandlers = session->OnGameStarted.Count();
  engine::Destroy(m->gameObject());
  host.Step(1);
  EXPECT_EQ(BotHealth::OnBotDeath.Count(), deathHandlers - 1);
  EXPECT_EQ(session->OnGameStarted.Count(), startHandlers - 1);
  // The session goes on without it: a kill and a new start reach no dead handler.
  session->StartSession();
  TestBot bot = MakeBot();
  bot.body->TakeDamage(100.0f);
  session->EndGame();
  host.Step(1);
}

}  // namespace
}  // namespace targetstest
