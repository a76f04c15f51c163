// The desktop host: its window size, the presses it reports, fullscreen, stopping, and
// refusing to start without a display.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/DesktopHost.h"
#include "support/DesktopHostFixture.h"

// Mesa's EGL keeps a small allocation past SDL_Quit that cannot be suppressed by name.
extern "C" __attribute__((used)) const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {
using namespace desktoptest;

TEST_F(DesktopHostTest, ScreenSizeAndPresses) {
  std::vector<engine::HostPress> presses;
  host->pressed().Add([&](engine::HostPress p) { presses.push_back(p); });
  // The release in between must add nothing: two keys go down, so two presses are reported, in the
  // order they were pushed.
  PushKey(SDL_SCANCODE_RETURN, true);
  PushKey(SDL_SCANCODE_RETURN, false);
  PushKey(SDL_SCANCODE_ESCAPE, true);
  Frame();
  EXPECT_EQ(presses, (std::vector<engine::HostPress>{engine::HostPress::Enter, engine::HostPress::Escape}));
  EXPECT_EQ(In().screenWidth(), host->drawableWidth());
  EXPECT_EQ(In().screenHeight(), host->drawableHeight());
  EXPECT_EQ(host->drawableWidth(), WIDTH);
  EXPECT_EQ(host->drawableHeight(), HEIGHT);
}

TEST_F(DesktopHostTest, F11TogglesFullscreenAndIsNotPassedOn) {
  std::vector<engine::HostPress> presses;
  host->pressed().Add([&](engine::HostPress p) { presses.push_back(p); });
  ASSERT_FALSE(host->fullscreen());
  PushKey(SDL_SCANCODE_F11, true);
  Frame();
  EXPECT_TRUE(host->fullscreen());
  // Only a key going down toggles. If the release did too, it would leave fullscreen and the
  // second press would enter it again.
  PushKey(SDL_SCANCODE_F11, false);
  PushKey(SDL_SCANCODE_F11, true);
  Frame();
  EXPECT_FALSE(host->fullscreen());
  EXPECT_TRUE(presses.empty());
}

// A size change whose window event never arrives (a fullscreen switch on some window
// managers) still reaches the screens in the frame that follows it.
TEST_F(DesktopHostTest, ASizeChangeWithoutItsEventIsTakenInTheNextFrame) {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  ASSERT_NE(window, nullptr);
  SDL_SetWindowSize(window, 800, 600);
  SDL_PumpEvents();
  // Pumping first brings the size event into the queue, where it can be dropped; otherwise it
  // might arrive during the frame and hide what is tested. The host then has to notice the new
  // size by itself.
  SDL_FlushEvent(SDL_WINDOWEVENT);  // the event is lost
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window, &w, &h);
  if (w != 800) GTEST_SKIP() << "this video driver does not resize its windows";
  Frame();
  EXPECT_EQ(host->drawableWidth(), 800);
  EXPECT_EQ(host->drawableHeight(), 600);
  EXPECT_EQ(In().screenWidth(), 800);
  EXPECT_EQ(In().screenHeight(), 600);
}

TEST_F(DesktopHostTest, StopsOnWindowCloseOrEngineQuit) {
  EXPECT_TRUE(host->running());
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  // Pumping alone takes in the quit event; no frame has to run for the host to stop.
  host->PumpEvents();
  EXPECT_FALSE(host->running());
  // Would hang the test if Run did not look at the running state before it waits or loops.
  host->Run();  // returns at once
}

TEST(DesktopHostAlone, EngineQuitEndsTheLoop) {
  PrepareEnvironment();
  // Declared before the host that is created with it, so it is destroyed after the host.
  engine::Engine engine;
  engine::DesktopHostOptions o;
  o.hidden = true;
  o.audio = false;
  o.fpsCap = 120;
  auto created = engine::DesktopHost::Create(engine, o);
  ASSERT_TRUE(created.ok()) << created.error();
  // Refers into the result, which therefore has to live until the loop is over.
  auto& host = *created.value();
  int frames = 0;
  host.beforeFrame = [&](float dt) {
    EXPECT_GE(dt, 0.0f);
    EXPECT_LE(dt, engine::DesktopHost::MAX_FRAME_TIME);
    // Quitting before the third frame does not cancel it: that frame is still run and counted, and
    // no fourth begins.
    if (++frames == 3) engine.Quit();
  };
  host.Run();
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(host.framesRun(), 3);
}

// The first window fits the display's usable area, keeping its shape; one that fits
// already keeps its size.
TEST(DesktopHostAlone, AWindowTooLargeForTheDisplayIsShrunkToFit) {
  PrepareEnvironment();
  struct Case {
    int width, height;
    bool shrinks;
  };
  // Both sizes are 16:9, the large one far beyond common displays and the small one within them.
  for (const Case c : {Case{8000, 4500, true}, Case{640, 360, false}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    engine::Engine engine;
    engine::DesktopHostOptions o;
    o.hidden = true;
    o.audio = false;
    o.width = c.width;
    o.height = c.height;
    o.fitToDisplay = true;
    auto created = engine::DesktopHost::Create(engine, o);
    ASSERT_TRUE(created.ok()) << created.error();
    SDL_Rect usable{};
    // Asked after Create, because SDL knows its displays only once video has started.
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    // The small case expects an unchanged window, which makes sense only on a display wider than
    // that.
    ASSERT_LT(640, usable.w);
    int w = 0, h = 0;
    SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &w, &h);
    // The window's frame (a title bar on Windows; none on the offscreen driver) fits too.
    int top = 0, left = 0, bottom = 0, right = 0;
    // A non-zero result means that the driver cannot tell the borders, so they count as none.
    if (SDL_GetWindowBordersSize(SDL_GL_GetCurrentWindow(), &top, &left, &bottom, &right) != 0)
      top = left = bottom = right = 0;
    const int roomW = usable.w - left - right;
    const int roomH = usable.h - top - bottom;
    if (c.shrinks) {
      EXPECT_LE(w, roomW);
      EXPECT_LE(h, roomH);
      // Only the tighter side can fill its room. With room for 1920x1040, a 16:9 window is about
      // 1848x1040: 96 percent of the width but 100 of the height. The 2 percent of slack allow for
      // rounding.
      EXPECT_GE(std::max(w * 100 / roomW, h * 100 / roomH), 98) << "as large as fits";
      EXPECT_NEAR(static_cast<double>(w) / h, 16.0 / 9.0, 0.01);
    } else {
      EXPECT_EQ(w, c.width);
      EXPECT_EQ(h, c.height);
    }
  }
}

TEST(DesktopHostAlone, NoDisplayIsAnErrorNotACrash) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows always has its own video driver: there is no display to take away";
#endif
  PrepareEnvironment();
  // Copied into a string, since the pointer from getenv may not stay valid once the environment
  // changes.
  const std::string previousDriver = std::getenv("SDL_VIDEODRIVER");
  const char* display = std::getenv("DISPLAY");
  const std::string previousDisplay = display ? display : "";
  // With a display still named here, SDL could open a real window when no driver is set, and the
  // second case would not fail.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  const struct {
    const char* driver;  // nullptr: not set
    const char* why;
  } cases[] = {
      {"no-such-driver", "SDL cannot start video"},
      {nullptr, "SDL would fall back to a driver that shows nothing"},
  };
  for (const auto& c : cases) {
    if (c.driver)
      setenv("SDL_VIDEODRIVER", c.driver, 1);
    else
      unsetenv("SDL_VIDEODRIVER");
    engine::Engine engine;
    engine::DesktopHostOptions o;
    o.hidden = true;
    o.audio = false;
    auto created = engine::DesktopHost::Create(engine, o);
    // EXPECT rather than ASSERT, so that a failure still reaches the lines that put the
    // environment back.
    EXPECT_FALSE(created.ok()) << c.why;
    if (!created.ok()) {
      EXPECT_FALSE(created.error().empty());
    }
  }
  // The environment belongs to the whole process, and tests that run later need this driver to
  // open their windows.
  setenv("SDL_VIDEODRIVER", previousDriver.c_str(), 1);
  if (!previousDisplay.empty()) setenv("DISPLAY", previousDisplay.c_str(), 1);
}

}  // namespace
