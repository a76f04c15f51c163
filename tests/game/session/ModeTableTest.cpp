// Every training mode played in the Game scene, against what the mode is: the weapon in
// hand and its fire, the sound, the bots placed and whether they move, what a body and
// a head hit do, whether the player walks, and how the simulated player plays it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Scene.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/player/CharacterFire.h"
#include "game/player/CharacterMovement.h"
#include "game/scenes/GameScene.h"
#include "game/session/ModeRules.h"
#include "game/session/RecordKeys.h"
#include "game/targets/BotDeathMarker.h"
#include "game/targets/BotHealth.h"
#include "game/targets/BotMovement.h"
#include "game/targets/SpawnManager.h"
#include "support/SessionFixture.h"

namespace {

using aimwell::BotHealth;
using aimwell::Gamedatamanager;
using Mode = Gamedatamanager::TrainingMode;

// Holds the expected behaviour of each training mode as one row and plays every row in the real
// game scene. A round loads the mode, checks the weapon, spawns the bots, damages a torso and a
// head, and asks the simulated player how it would play. The same manager serves all the rounds,
// so each ends its session before the next begins. A last test loads a mode number that has no row
// and checks what it falls back to.
struct ModeCase {
  Mode mode;
  const char* name;
  bool rifle;         // the rifle object is shown, not the pistol
  float fireRate;     // set on the weapon
  bool trackingFire;  // held fire is the tracking beam
  float damagePerShot;
  const char* gunshot;      // clip name
  std::size_t botsAtStart;  // with the default switchingBotCount of 4
  bool botsMove;
  float torsoAfterOneShot;  // health of the torso after one shot (100 at first); < 0: the bot died
  bool headShotKills;
  bool playerWalks;     // the movement component stays on
  bool autoAimsAtHead;  // at the default skill of 0.8
  bool autoHoldsFire;
};

// The rows are filled by position, so a new field in the middle of ModeCase moves the values after
// it, and neighbouring bools can swap without an error. In Headshot the torso keeps its 100 health
// while a head hit kills; in Tracking neither hit kills. In Strafing a shot takes 10, leaving 100
// - 10 = 90, yet a single head hit still kills.
const ModeCase CASES[] = {
    {Mode::Flicking, "Flicking", false, 50.0f, false, 100.0f, "Pistol gunshot", 1, false, -1.0f, true, false, true,
     false},
    {Mode::Tracking, "Tracking", true, 0.05f, true, 100.0f, "Rifle gunshot", 1, true, 100.0f, false, false, false,
     true},
    {Mode::Switching, "Switching", false, 50.0f, false, 100.0f, "Pistol gunshot", 4, false, -1.0f, true, false, true,
     false},
    {Mode::Headshot, "Headshot", false, 50.0f, false, 100.0f, "Pistol gunshot", 4, false, 100.0f, true, false, true,
     false},
    {Mode::Strafing, "Strafing", true, 0.05f, false, 10.0f, "Rifle gunshot", 1, true, 90.0f, true, true, false, true},
};

class ModeTableTest : public testsupport::SessionTest {
 protected:
  void SetUp() override {
    manager = LoadInit();
    ASSERT_NE(manager, nullptr);
  }

  // The head is found by its flag alone. For the body the object's name must also be Torso,
  // because other parts without the flag would match as well. Gives null when no part fits.
  static BotHealth* Part(engine::GameObject* root, bool head) {
    for (BotHealth* part : root->GetComponentsInChildren<BotHealth>())
      if (part->isHead == head && (head || part->gameObject()->name() == "Torso")) return part;
    return nullptr;
  }

  // Death is read from the marker on the bot's root, not from the health of a part.
  static bool Dead(engine::GameObject* root) { return root->HasComponent<aimwell::BotDeathMarker>(); }

  Gamedatamanager* manager = nullptr;
};

TEST_F(ModeTableTest, EveryModePlaysByItsRules) {
  // Equal sizes keep a newly added mode from going untested. The rows are looked up by mode, so
  // their order need not follow the table.
  ASSERT_EQ(std::size(CASES), aimwell::MODE_TABLE.size()) << "a mode without a case here";
  for (const ModeCase& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(aimwell::TrainingModeName(c.mode), c.name);
    EXPECT_EQ(aimwell::TrainingModeFromName(c.name), c.mode);
    EXPECT_STRNE(aimwell::RulesFor(c.mode).description, "") << "the menu has a line for it";

    manager->LoadGameMode(static_cast<int>(c.mode));
    // The scene has to be loaded and set up before its references and the weapon's settings can be
    // read.
    host.Step(2);
    aimwell::GameSceneRefs refs = aimwell::FindGameSceneRefs();
    ASSERT_TRUE(refs.spawnManager && refs.fire && refs.pistol && refs.rifle);
    EXPECT_EQ(refs.rifle->activeSelf(), c.rifle);
    EXPECT_EQ(refs.pistol->activeSelf(), !c.rifle);
    EXPECT_FLOAT_EQ(refs.fire->fireRate, c.fireRate);
    EXPECT_EQ(refs.fire->InTrackingMode(), c.trackingFire);
    EXPECT_FLOAT_EQ(refs.fire->DamagePerShot(), c.damagePerShot);
    ASSERT_TRUE(refs.fire->gunshotClip);
    EXPECT_EQ(refs.fire->gunshotClip->name, c.gunshot);

    refs.spawnManager->StartSession();
    host.Step(1);
    auto* movement = engine::FindObjectOfType<aimwell::CharacterMovement>(true);
    ASSERT_NE(movement, nullptr);
    EXPECT_EQ(movement->enabled(), c.playerWalks);

    const auto& bots = refs.spawnManager->activeBots();
    ASSERT_EQ(bots.size(), c.botsAtStart);
    // The movement component is present on standing bots as well; only its enabled flag differs.
    for (const auto& bot : bots) EXPECT_EQ(bot->GetComponent<aimwell::BotMovement>()->enabled(), c.botsMove);

    // The object is held directly, so the checks after the damage do not depend on the list, which
    // a kill may change.
    engine::GameObject* first = bots[0].get();
    BotHealth* torso = Part(first, false);
    ASSERT_NE(torso, nullptr);
    torso->TakeDamage(refs.fire->DamagePerShot());
    // A negative value stands for a bot killed by the one shot, so there is no health to compare.
    if (c.torsoAfterOneShot < 0.0f) {
      EXPECT_TRUE(Dead(first));
    } else {
      EXPECT_FALSE(Dead(first));
      EXPECT_FLOAT_EQ(torso->health, c.torsoAfterOneShot);
    }
    // The head is tried on a new bot, because the first is already dead in modes such as Flicking
    // and down to 90 in Strafing.
    engine::GameObject* fresh = engine::Instantiate(refs.spawnManager->botTemplate, engine::Vec3{0.0f, 0.0f, 5.0f},
                                                    engine::Rotation::Identity());
    Part(fresh, true)->TakeDamage(refs.fire->DamagePerShot());
    EXPECT_EQ(Dead(fresh), c.headShotKills);

    // Created once the mode is loaded, since its choices are compared with those of the current
    // mode.
    auto* autoPlayer = engine::GameObject::Create("AutoPlayer")->AddComponent<aimwell::AutoPlayer>();
    EXPECT_EQ(autoPlayer->WantsHead(), c.autoAimsAtHead);
    EXPECT_EQ(autoPlayer->HoldsFire(), c.autoHoldsFire);
    // The manager outlives the scene, and loading the game scene keeps a running session, so it is
    // ended before the next mode is loaded.
    manager->EndGame();
    host.Step(2);
  }
}

TEST_F(ModeTableTest, AModeNumberWithoutARowPlaysWithThePistolAndOneStandingBot) {
  // The number is cast to the mode type without being refused, so the code that looks up a row has
  // to cope with finding none.
  manager->LoadGameMode(7);
  host.Step(2);
  aimwell::GameSceneRefs refs = aimwell::FindGameSceneRefs();
  ASSERT_TRUE(refs.spawnManager && refs.fire);
  EXPECT_TRUE(refs.pistol->activeSelf());
  EXPECT_FLOAT_EQ(refs.fire->fireRate, 50.0f);
  EXPECT_FLOAT_EQ(refs.fire->DamagePerShot(), 100.0f);
  refs.spawnManager->StartSession();
  host.Step(1);
  ASSERT_EQ(refs.spawnManager->activeBots().size(), 1u);
  EXPECT_FALSE(refs.spawnManager->activeBots()[0]->GetComponent<aimwell::BotMovement>()->enabled());
  // Without a row there is no name, and the number itself is used as text.
  EXPECT_EQ(aimwell::TrainingModeName(static_cast<Mode>(7)), "7");
}

}  // namespace
