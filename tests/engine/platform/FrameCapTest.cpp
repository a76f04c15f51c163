// The frame cap the desktop loop paces itself to: a refused vsync falls back to the
// display's refresh rate (60 when unknown), and still screens never outrun the display.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/DesktopHost.h"
#include "support/EngineFixture.h"

namespace {

struct CapCase {
  const char* what;
  int fpsCap;
  bool vsyncAsked;
  bool vsyncAccepted;
  int displayHz;
  bool stillScreen;
  int expected;
};

TEST(FrameCap, FollowsVsyncTheAskedCapAndStillScreens) {
  const CapCase cases[] = {
      {"vsync working: the swap paces, no cap of our own", 0, true, true, 144, false, 0},
      {"vsync working, still screen: still left to the swap", 0, true, true, 144, true, 0},
      {"vsync working with an asked cap: the cap stays", 100, true, true, 144, false, 100},
      {"vsync refused: the display's rate", 0, true, false, 144, false, 144},
      {"vsync refused, rate unknown: 60", 0, true, false, 0, false, 60},
      {"vsync refused, a lower asked cap is kept", 30, true, false, 144, false, 30},
      {"vsync refused, a higher asked cap is lowered to the display", 240, true, false, 144, false, 144},
      {"vsync off, playing: uncapped", 0, false, true, 144, false, 0},
      {"vsync off, playing with a cap: the cap", 300, false, true, 144, false, 300},
      {"vsync off, still screen: the display's rate", 0, false, true, 75, true, 75},
      {"vsync off, still screen, rate unknown: 60", 0, false, false, 0, true, 60},
      {"vsync off, still screen, a higher cap is lowered", 500, false, true, 144, true, 144},
      {"a negative cap counts as none", -5, false, true, 144, false, 0},
  };
  for (const CapCase& c : cases)
    EXPECT_EQ(engine::ChooseFrameCap(c.fpsCap, c.vsyncAsked, c.vsyncAccepted, c.displayHz, c.stillScreen), c.expected)
        << c.what;
}

class HostFrameCapTest : public testsupport::EngineTest {};

TEST_F(HostFrameCapTest, HostAppliesTheRuleToItsWindow) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::DesktopHostOptions o;
  o.width = 160;
  o.height = 90;
  o.hidden = true;
  o.audio = false;
  o.vsync = false;
  auto created = engine::DesktopHost::Create(engine, o);
  ASSERT_TRUE(created.ok()) << created.error();
  engine::DesktopHost& window = *created.value();
  const int display = window.displayRefreshRate() > 0 ? window.displayRefreshRate() : 60;
  EXPECT_EQ(window.CurrentFrameCap(), 0) << "no still-screen question: uncapped";
  bool still = true;
  window.stillScreen = [&still] { return still; };
  EXPECT_EQ(window.CurrentFrameCap(), display);
  still = false;
  EXPECT_EQ(window.CurrentFrameCap(), 0);
}

}  // namespace
