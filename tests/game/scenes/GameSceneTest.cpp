// The "Game" scene as built: where its bots stand, whether the player can reach
// their heads from the start, and whether the bot reads as a person.

#include <gtest/gtest.h>

#include <set>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "game/player/ActionBindings.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/Scenes.h"
#include "game/targets/BotHealth.h"
#include "game/targets/BotMovement.h"
#include "game/targets/SpawnManager.h"
#include "support/SessionFixture.h"

namespace {

using aimwell::BotHealth;
using aimwell::Gamedatamanager;
using engine::Vec3;

// Picks a training mode through the session manager, as the menu would, and inspects the game
// scene that results: its key map, where the bots stand, what a ray from the player's eye meets,
// the bot's proportions and the muzzle flash. EnterGame turns a mode into the scene's references,
// while PartsOf and FirstPartHit split a bot into its hit parts and tell which one a ray reaches.
// Tests get their bots either by starting a session or by instantiating the bot template
// themselves. The references describe the scene just loaded, so each load needs a new lookup.
class GameSceneTest : public testsupport::SessionTest {
 protected:
  void SetUp() override {
    manager = LoadInit();
    // A fatal failure here makes gtest skip the test body, so EnterGame can use the manager
    // without checking it again.
    ASSERT_NE(manager, nullptr);
  }

  /// Chooses the mode as the menu does and lets the scene's components start.
  aimwell::GameSceneRefs EnterGame(Gamedatamanager::TrainingMode mode) {
    manager->LoadGameMode(static_cast<int>(mode));
    host.Step(2);
    return aimwell::FindGameSceneRefs();
  }

  // Borrowed pointers into one bot, valid only while that bot lives. A part that was not found
  // stays null, so callers assert before using it.
  struct Parts {
    BotHealth* head = nullptr;
    BotHealth* torso = nullptr;
  };
  static Parts PartsOf(engine::GameObject* root) {
    Parts p;
    for (BotHealth* part : root->GetComponentsInChildren<BotHealth>()) {
      // The head is known by its flag and the torso by its object's name; other parts are passed
      // over, and if several match, the last one wins.
      if (part->isHead) p.head = part;
      if (part->gameObject()->name() == "Torso") p.torso = part;
    }
    return p;
  }

  /// The part that the ray from the eye toward `part` meets first.
  static BotHealth* FirstPartHit(Vec3 eye, const BotHealth* part) {
    engine::RaycastHit hit;
    const Vec3 towards = part->transform().position() - eye;
    if (!engine::Physics::Raycast(eye, towards, hit, 100.0f)) return nullptr;
    // Null stands for a miss as well as for a hit on something without BotHealth, such as cover,
    // so comparing the result with the wanted part fails in both cases.
    return hit.gameObject() ? hit.gameObject()->GetComponent<BotHealth>() : nullptr;
  }

  Gamedatamanager* manager = nullptr;
};

TEST_F(GameSceneTest, TheGameSceneUsesTheGamesDesktopKeys) {
  engine::InputSystem::Get().SetKeyMap({});  // so that only the scene can set them
  EnterGame(Gamedatamanager::TrainingMode::Switching);
  const engine::KeyMap used = engine::InputSystem::Get().keyMap();
  const engine::KeyMap game = aimwell::DesktopKeys();
  // Has to be fatal: the loop below indexes both maps by the size of the first.
  ASSERT_EQ(used.size(), game.size());
  for (std::size_t i = 0; i < used.size(); ++i) {
    EXPECT_EQ(used[i].key, game[i].key);
    EXPECT_EQ(used[i].feed, game[i].feed);
  }
}

TEST_F(GameSceneTest, SwitchingStartsWithFourBotsOnTheirOwnPointsFacingThePlayer) {
  aimwell::GameSceneRefs refs = EnterGame(Gamedatamanager::TrainingMode::Switching);
  ASSERT_TRUE(refs.spawnManager);
  refs.spawnManager->StartSession();

  const Vec3 eye = refs.view->transform().position();
  // A set, so bots that share a point count once: four bots on three points give a size of 3. A
  // bot standing on no point adds nothing and fails the count too.
  std::set<engine::GameObject*> points;
  ASSERT_EQ(refs.spawnManager->activeBots().size(), 4u);
  for (const auto& bot : refs.spawnManager->activeBots()) {
    for (const auto& point : refs.spawnManager->spawnPoints)
      if (engine::Vector3::Distance(point->transform().position(), bot->transform().position()) < 1e-4f)
        points.insert(point.get());
    Vec3 toEye = eye - bot->transform().position();
    // Only the heading counts; left in, the height difference between the eye and the bot's root
    // would add to the angle.
    toEye.y = 0.0f;
    EXPECT_LT(engine::Vector3::Angle(bot->transform().forward(), toEye), 1.0f);
    EXPECT_FALSE(bot->GetComponent<aimwell::BotMovement>()->enabled());
  }
  EXPECT_EQ(points.size(), 4u) << "two bots share a spawn point";
}

TEST_F(GameSceneTest, FromTheStartEveryPointsBotCanBeShotInTheHeadAndTheBody) {
  aimwell::GameSceneRefs refs = EnterGame(Gamedatamanager::TrainingMode::Flicking);
  ASSERT_TRUE(refs.spawnManager);
  const Vec3 eye = refs.view->transform().position();

  // One bot at a time on each point, so that only the arena's cover can be in the way.
  for (const auto& point : refs.spawnManager->spawnPoints) {
    // The same checks repeat for each point, so the point's x tells which one failed.
    SCOPED_TRACE(point->transform().position().x);
    const engine::Transform& at = point->transform();
    // The bot takes over the point's position and facing, without a session being started.
    engine::GameObject* bot = engine::Instantiate(refs.spawnManager->botTemplate, at.position(),
                                                  engine::Rotation::LookRotation(at.forward()));
    Parts parts = PartsOf(bot);
    ASSERT_NE(parts.head, nullptr);
    ASSERT_NE(parts.torso, nullptr);
    // The first thing met must be the aimed part itself, so another part of the same bot in front
    // of it fails as cover would.
    EXPECT_EQ(FirstPartHit(eye, parts.head), parts.head);
    EXPECT_EQ(FirstPartHit(eye, parts.torso), parts.torso);
    engine::Destroy(bot);
    // Gives the destruction a frame to take effect, so that the old bot cannot stand in the next
    // one's line of fire.
    host.Step(1);
  }
}

TEST_F(GameSceneTest, TheBotIsAPersonsHeightWithAHeadSizedHead) {
  aimwell::GameSceneRefs refs = EnterGame(Gamedatamanager::TrainingMode::Flicking);
  ASSERT_TRUE(refs.spawnManager);
  // At the origin and unrotated, the world heights below read directly as heights above the bot's
  // root.
  engine::GameObject* bot =
      engine::Instantiate(refs.spawnManager->botTemplate, Vec3{0.0f}, engine::Rotation::Identity());
  Parts parts = PartsOf(bot);
  ASSERT_NE(parts.head, nullptr);

  auto* sphere = parts.head->GetComponent<engine::SphereCollider>();
  ASSERT_NE(sphere, nullptr);
  // The collider's radius is in local units, so the world scale turns it into a real size: a
  // radius of 0.5 at scale 0.27 gives 0.27 across, within the limits.
  const float across = 2.0f * sphere->radius * parts.head->transform().lossyScale().x;
  EXPECT_GE(across, 0.25f);
  EXPECT_LE(across, 0.30f);
  const float top = parts.head->transform().position().y + across * 0.5f;
  EXPECT_GE(top, 1.7f);
  EXPECT_LE(top, 1.9f);
  for (BotHealth* part : bot->GetComponentsInChildren<BotHealth>()) {
    // Not a strict comparison, because the loop visits the head as well and compares it with
    // itself.
    EXPECT_LE(part->transform().position().y, parts.head->transform().position().y) << "the head is on top";
    EXPECT_EQ(part->gameObject()->layer(), aimwell::ENEMY_LAYER) << part->gameObject()->name();
  }
}

}  // namespace

namespace {

// The weapons' muzzle flashes stay at the barrel while the player turns and walks.
TEST_F(GameSceneTest, TheMuzzleFlashFollowsTheMuzzle) {
  for (const auto mode : {Gamedatamanager::TrainingMode::Flicking, Gamedatamanager::TrainingMode::Strafing}) {
    SCOPED_TRACE(static_cast<int>(mode));
    aimwell::GameSceneRefs refs = EnterGame(mode);
    ASSERT_TRUE(refs.player && refs.spawnManager);
    refs.spawnManager->StartSession();
    host.Step(1);
    // The press needs a frame between the two calls to be seen; letting go afterwards keeps the
    // trigger from being held through the later steps.
    engine::InputSystem::Get().SetButton("Fire", true);
    host.Step(1);
    engine::InputSystem::Get().SetButton("Fire", false);

    engine::ParticleSystem* flash = nullptr;
    // Looks through the particle systems of all the weapons; the one that is playing with live
    // particles belongs to the weapon that fired.
    for (auto* ps : refs.weaponsParent->GetComponentsInChildren<engine::ParticleSystem>())
      if (ps->isPlaying() && ps->particleCount() > 0) flash = ps;
    ASSERT_NE(flash, nullptr) << "the shot played a flash";

    // A quarter turn and a step aside within the flash's 0.1 s life.
    engine::Transform& body = refs.player->transform();
    body.SetRotation(engine::Rotation::Euler(0.0f, 90.0f, 0.0f) * body.rotation());
    // The step is five times the 0.3 that a particle may fly, so a flash left behind in the world
    // would stand out.
    body.SetPosition(body.position() + Vec3(1.5f, 0.0f, 0.0f));
    host.Step(1);
    // Without live particles the loop below would check nothing and pass.
    ASSERT_GT(flash->particleCount(), 0);
    const Vec3 muzzle = flash->transform().position();
    for (const auto& p : flash->particles())
      EXPECT_LT(engine::Vector3::Distance(flash->WorldPosition(p), muzzle), 3.0f * 0.1f + 1e-3f)
          << "no farther than it flew (speed 3 for at most 0.1 s)";
    // Leaves the game scene, so that the next mode gets one built afresh.
    engine::SceneManager::LoadScene(aimwell::INIT_SCENE);
    host.Step(2);
  }
}

}  // namespace
