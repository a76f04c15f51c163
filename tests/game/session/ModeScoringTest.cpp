// The scoring of each mode comes from its row of the mode table: the game scene gives
// the bots and the movement the row's numbers, and the menu's line is made from them.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Scene.h"
#include "game/player/CharacterMovement.h"
#include "game/scenes/GameScene.h"
#include "game/session/ModeRules.h"
#include "game/session/RecordKeys.h"
#include "game/targets/BotHealth.h"
#include "game/targets/SpawnManager.h"
#include "support/SessionFixture.h"

namespace {

using aimwell::TrainingMode;

// Checks that scoring numbers have one source, the mode table, by following them to the places
// that use them. The first test loads each mode's game scene, spawns bots and compares their parts
// and the player's movement with the row; the second compares components built without that scene
// with the shared scoring, and the last checks the menu text.
class ModeScoringTest : public testsupport::SessionTest {};

TEST_F(ModeScoringTest, TheGameSceneGivesTheBotsAndTheMovementTheRowsNumbers) {
  aimwell::Gamedatamanager* manager = LoadInit();
  ASSERT_NE(manager, nullptr);
  // One manager goes through all the rows in turn, so numbers left over from the previous mode
  // would show wherever two rows differ.
  for (const aimwell::ModeRules& rules : aimwell::MODE_TABLE) {
    SCOPED_TRACE(rules.name);
    manager->LoadGameMode(static_cast<int>(rules.mode));
    // The load and the scene's own set-up need these frames, so the references are looked up only
    // afterwards.
    host.Step(2);
    aimwell::GameSceneRefs refs = aimwell::FindGameSceneRefs();
    ASSERT_TRUE(refs.spawnManager && refs.spawnManager->botTemplate);
    refs.spawnManager->StartSession();
    host.Step(1);
    ASSERT_FALSE(refs.spawnManager->activeBots().empty());
    // Looks at every part of the first bot, as a head or a body that missed the row's numbers
    // would score differently from the rest.
    for (aimwell::BotHealth* part : refs.spawnManager->activeBots()[0]->GetComponentsInChildren<aimwell::BotHealth>()) {
      EXPECT_EQ(part->scorePerKill, rules.scoring.scorePerKill);
      EXPECT_EQ(part->headKillBonus, rules.scoring.headKillBonus);
      EXPECT_FLOAT_EQ(part->trackingScorePerSecond, rules.scoring.trackingScorePerSecond);
    }
    auto* movement = engine::FindObjectOfType<aimwell::CharacterMovement>(true);
    ASSERT_NE(movement, nullptr);
    EXPECT_EQ(movement->penaltyAmount, rules.scoring.standingPenalty);
  }
}

TEST_F(ModeScoringTest, TheComponentsDefaultsAreTheTablesScoring) {
  // The components keep their own defaults; a bot or a player built without the game
  // scene scores as the modes do.
  auto* object = engine::GameObject::Create("Part");
  // Nothing is loaded or assigned here, so these are the values the components start with.
  // Changing the shared scoring means changing these defaults too.
  auto* part = object->AddComponent<aimwell::BotHealth>();
  auto* movement = object->AddComponent<aimwell::CharacterMovement>();
  EXPECT_EQ(part->scorePerKill, aimwell::MODE_SCORING.scorePerKill);
  EXPECT_EQ(part->headKillBonus, aimwell::MODE_SCORING.headKillBonus);
  EXPECT_FLOAT_EQ(part->trackingScorePerSecond, aimwell::MODE_SCORING.trackingScorePerSecond);
  EXPECT_EQ(movement->penaltyAmount, aimwell::MODE_SCORING.standingPenalty);
}

TEST(ModeMenuLine, NamesWhatTheModeScoresByWithTheRowsNumbers) {
  // The texts are written out rather than built from the row, so a changed number in the table
  // fails here until the expected line is changed with it.
  const struct {
    TrainingMode mode;
    const char* scoring;
  } cases[] = {
      {TrainingMode::Flicking, "100 per kill, +50 for the head"},
      {TrainingMode::Tracking, "1000 points a second on it"},
      {TrainingMode::Switching, "100 per kill, +50 for the head"},
      {TrainingMode::Headshot, "100 per kill, +50 for the head"},
      {TrainingMode::Strafing, "keep moving: standing still costs 50 a second"},
  };
  for (const auto& c : cases) {
    const aimwell::ModeRules& rules = aimwell::RulesFor(c.mode);
    SCOPED_TRACE(rules.name);
    // The line is the row's description, a middle dot between spaces, and the scoring, such as
    // "100 per kill, +50 for the head" for Flicking.
    EXPECT_EQ(aimwell::ModeMenuLine(rules), std::string(rules.description) + " \u00B7 " + c.scoring);
  }
}

}  // namespace
