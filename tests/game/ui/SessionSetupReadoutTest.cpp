// The statistics screen shows, under its graph, the setup of the stored session whose
// dot is under the pointer, and a hint elsewhere.

#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scenes/MainMenuScene.h"
#include "game/session/HistoryJson.h"
#include "game/session/RecordKeys.h"
#include "game/session/SessionSetup.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/SessionSetupReadout.h"
#include "game/ui/WindowGraph.h"
#include "support/SessionFixture.h"

namespace {

using aimwell::Gamedatamanager;
using aimwell::SessionSetup;
using aimwell::SessionSetupReadout;
using engine::PlayerPrefs;
using Mode = Gamedatamanager::TrainingMode;

// Fixes the screen at 1280 x 720 before the menu scene loads, so the dot centres found by Dot and
// the points given to PointAt are in the same pixels. ASSERT_TRUE on the readout's text stops a
// test early when the menu has none.
class SessionSetupReadoutTest : public testsupport::SessionTest {
 protected:
  void SetUp() override {
    engine::InputSystem::Get().SetScreenSize(1280, 720);
    ASSERT_NE(LoadInit(), nullptr);
    host.Step();
    menu = aimwell::FindMainMenuRefs();
    ASSERT_TRUE(menu.sessionSetupText);
  }

  /// The screen centre of the i-th dot of the graph.
  engine::Vec2 Dot(int i) const {
    // Counts live objects named "circle" and passes over the rest, so i is the session's index in
    // the stored history. For i = 1 the first circle moves k from 0 to 1 and the second is taken.
    int k = 0;
    for (const auto& object : menu.graph->graphObjects) {
      if (!object || object->name() != "circle") continue;
      if (k++ != i) continue;
      engine::Vec2 c[4];
      object->GetComponent<engine::RectTransform>()->GetScreenCorners(c);
      return (c[0] + c[2]) * 0.5f;
    }
    // ADD_FAILURE records the failure without returning; an ASSERT cannot be used in a function
    // that returns a value.
    ADD_FAILURE() << "no dot " << i;
    return {};
  }

  void PointAt(engine::Vec2 p) {
    // The readout reacts to the pointer during a frame, so a step must follow before its text is
    // read.
    engine::InputSystem::Get().SetPointer(p, false);
    host.Step();
  }

  aimwell::MainMenuRefs menu;
};

TEST_F(SessionSetupReadoutTest, ThePointedSessionsSetupShowsUnderTheGraph) {
  Gamedatamanager::ModeHistory history;
  history.sessions = {{100, 50.0f, "01/02 03:04"}, {200, 60.0f, "01/02 03:10"}, {300, 70.0f, "01/03 09:00"}};
  PlayerPrefs::SetString(aimwell::HistoryKey(Mode::Switching), aimwell::WriteModeHistory(history));
  // Setups are matched to sessions by position, under a key of their own. The leading nullopt
  // leaves session 0 without a setup, which the check on Dot(0) relies on.
  PlayerPrefs::SetString(aimwell::SessionSetupKey(Mode::Switching),
                         aimwell::WriteSessionSetups({std::nullopt, SessionSetup{25.98f, 103.0f, 800.0f},
                                                      SessionSetup{34.64f, 91.5f, 1600.0f}}));
  menu.controller->ToggleStatisticsPanel(menu.statisticsPanel.get());
  host.Step();
  menu.modeDropdown->SetValue(static_cast<int>(Mode::Switching));
  host.Step();
  EXPECT_EQ(menu.sessionSetupText->text, SessionSetupReadout::HINT);

  PointAt(Dot(1));
  EXPECT_EQ(menu.sessionSetupText->text, "01/02 03:10   25.98 cm/360   FOV 103.0\xC2\xB0   800 DPI");
  // The offset (4, -3) lies 5 pixels from the dot's centre, so the readout must accept a pointer
  // that is off centre.
  PointAt(Dot(2) + engine::Vec2(4.0f, -3.0f));  // near enough
  EXPECT_EQ(menu.sessionSetupText->text, "01/03 09:00   34.64 cm/360   FOV 91.5\xC2\xB0   1600 DPI");
  PointAt(Dot(0));
  EXPECT_EQ(menu.sessionSetupText->text, "01/02 03:04   no setup stored for this session");
  PointAt({5.0f, 5.0f});
  EXPECT_EQ(menu.sessionSetupText->text, SessionSetupReadout::HINT);

  // Another mode, with no sessions: nothing to point at, and the hint says nothing
  // (the empty graph tells the player what to do instead).
  menu.modeDropdown->SetValue(static_cast<int>(Mode::Tracking));
  host.Step();
  EXPECT_EQ(menu.sessionSetupText->text, "");
  EXPECT_TRUE(menu.emptyGraphText->gameObject()->activeInHierarchy());
  EXPECT_EQ(menu.emptyGraphText->text, "No sessions yet - play a Tracking session");
}

}  // namespace
