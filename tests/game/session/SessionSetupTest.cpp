// The setup each stored session was played with (cm/360, field of view, DPI): kept
// under a key of its own in step with the history's trimming to ten, read back, and
// exported as JSON and CSV beside the records.

#include <gtest/gtest.h>

#include <string>

#include "engine/storage/Json.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/scenes/Scenes.h"
#include "game/session/Gamedatamanager.h"
#include "game/session/HistoryJson.h"
#include "game/session/RecordKeys.h"
#include "game/session/SessionSetup.h"
#include "game/session/StatsExport.h"
#include "support/SessionFixture.h"

namespace {

using aimwell::Gamedatamanager;
using aimwell::SessionSetup;
using TrainingMode = Gamedatamanager::TrainingMode;
using engine::PlayerPrefs;

class SessionSetupTest : public testsupport::SessionTest {
 protected:
  void SetUp() override {
    manager = LoadInit();
    ASSERT_NE(manager, nullptr);
    RegisterEmptyScene(aimwell::GAME_SCENE);
  }
  void TearDown() override { aimwell::SetCurrentSessionSetup(std::nullopt); }

  /// A session of `points` with one hit in one shot, played with `cm360`.
  void PlaySession(int points, std::optional<float> cm360) {
    aimwell::SetCurrentSessionSetup(cm360 ? std::optional(SessionSetup{*cm360, 103.0f, 800.0f}) : std::nullopt);
    manager->StartSession();
    manager->AddScore(points);
    manager->RegisterShot();
    manager->RegisterHit();
    manager->EndGame();
  }

  Gamedatamanager* manager = nullptr;
};

TEST_F(SessionSetupTest, SetupsStayInStepWithTheHistoryTrimmedToTen) {
  manager->currentMode = TrainingMode::Switching;
  PlaySession(1, std::nullopt);  // played without a game scene: no setup known
  for (int i = 2; i <= 12; ++i) PlaySession(i, static_cast<float>(i));

  const auto history = Gamedatamanager::LoadHistory(TrainingMode::Switching);
  ASSERT_EQ(history.sessions.size(), 10u);
  const aimwell::SessionSetups setups = aimwell::LoadSessionSetups(TrainingMode::Switching, 10);
  ASSERT_EQ(setups.size(), 10u);
  for (std::size_t i = 0; i < 10; ++i) {
    ASSERT_TRUE(setups[i].has_value()) << i;
    // The record and its setup belong to the same session.
    EXPECT_FLOAT_EQ(setups[i]->cm360, static_cast<float>(history.sessions[i].score)) << i;
    EXPECT_FLOAT_EQ(setups[i]->horizontalFov, 103.0f);
    EXPECT_FLOAT_EQ(setups[i]->dpi, 800.0f);
  }
  // The stored list itself holds ten, and the history's JSON is untouched by it.
  const auto stored = aimwell::ReadSessionSetups(PlayerPrefs::GetString("SessionSetup_Switching"));
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->size(), 10u);
  EXPECT_EQ(PlayerPrefs::GetString("History_Switching"), aimwell::WriteModeHistory(history));
  EXPECT_FALSE(PlayerPrefs::HasKey("SessionSetup_Flicking"));
}

TEST_F(SessionSetupTest, SessionsStoredBeforeSetupsWereKeptReadAsUnknown) {
  manager->currentMode = TrainingMode::Flicking;
  PlaySession(5, std::nullopt);
  PlaySession(6, std::nullopt);
  PlayerPrefs::DeleteKey("SessionSetup_Flicking");  // as an older version left the records
  PlaySession(7, 30.0f);
  const aimwell::SessionSetups setups = aimwell::LoadSessionSetups(TrainingMode::Flicking, 3);
  ASSERT_EQ(setups.size(), 3u);
  EXPECT_FALSE(setups[0].has_value());
  EXPECT_FALSE(setups[1].has_value());
  ASSERT_TRUE(setups[2].has_value());
  EXPECT_FLOAT_EQ(setups[2]->cm360, 30.0f);
  // Unreadable text reads as no setups at all.
  PlayerPrefs::SetString("SessionSetup_Flicking", "{not json");
  EXPECT_EQ(aimwell::LoadSessionSetups(TrainingMode::Flicking, 3), aimwell::SessionSetups(3));
}

TEST_F(SessionSetupTest, CsvHasOneRowPerSessionWithTheDateQuotedWhenItMustBe) {
  manager->currentMode = TrainingMode::Headshot;
  PlaySession(100, 25.98f);
  PlaySession(200, std::nullopt);
  // A locale whose date separators are a comma and a quote (the stored date is text).
  auto history = Gamedatamanager::LoadHistory(TrainingMode::Headshot);
  history.sessions[0].date = "03,07 14\"05";
  PlayerPrefs::SetString("History_Headshot", aimwell::WriteModeHistory(history));

  const std::string csv = aimwell::StatsCsv();
  const std::string expected =
      "mode,date,score,accuracy,cm360,horizontal_fov,dpi\n"
      "Headshot,\"03,07 14\"\"05\",100,100,25.98,103,800\n"
      "Headshot," +
      history.sessions[1].date + ",200,100,,,\n";
  EXPECT_EQ(csv, expected);

  struct FieldCase {
    const char* text;
    const char* field;
  };
  for (FieldCase c : {FieldCase{"03/07 14:05", "03/07 14:05"}, FieldCase{"a,b", "\"a,b\""},
                      FieldCase{"say \"hi\"", "\"say \"\"hi\"\"\""}, FieldCase{"two\nlines", "\"two\nlines\""}})
    EXPECT_EQ(aimwell::CsvField(c.text), c.field) << c.text;
}

TEST_F(SessionSetupTest, JsonExportCarriesTheSetupOfEachSession) {
  manager->currentMode = TrainingMode::Tracking;
  PlaySession(100, 25.98f);
  PlaySession(50, std::nullopt);
  auto parsed = engine::ParseJson(aimwell::StatsJson());
  ASSERT_TRUE(parsed.ok());
  const engine::JsonValue* tracking = parsed.value().Find("modes")->Find("Tracking");
  // The sessions exactly as stored, their setups beside them in the same order.
  ASSERT_EQ(tracking->Find("sessions")->size(), 2u);
  EXPECT_EQ(engine::WriteJson(*tracking->Find("sessions")),
            engine::WriteJson(
                *aimwell::ModeHistoryToJson(Gamedatamanager::LoadHistory(TrainingMode::Tracking)).Find("sessions")));
  const engine::JsonValue* setups = tracking->Find("setups");
  ASSERT_EQ(setups->size(), 2u);
  EXPECT_DOUBLE_EQ((*setups)[0].Find("cm360")->asNumber(), 25.98);
  EXPECT_DOUBLE_EQ((*setups)[0].Find("horizontalFov")->asNumber(), 103.0);
  EXPECT_DOUBLE_EQ((*setups)[0].Find("dpi")->asNumber(), 800.0);
  EXPECT_TRUE((*setups)[1].isNull());
}

}  // namespace
