// The frame cap the desktop loop paces itself to: a refused vsync falls back to the
// display's refresh rate (60 when unknown), and still screens never outrun the display;
// nor does a frame after one that was not swapped, nor swaps seen not to wait.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/platform/DesktopHost.h"
#include "engine/render/Camera.h"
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

// A small hidden window on the offscreen driver, with or without vsync.
class HostFrameCapTest : public testsupport::EngineTest {
 protected:
  void OpenWindow(bool vsync) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::DesktopHostOptions o;
    o.width = 160;
    o.height = 90;
    o.hidden = true;
    o.audio = false;
    o.vsync = vsync;
    auto created = engine::DesktopHost::Create(engine, o);
    ASSERT_TRUE(created.ok()) << created.error();
    window = std::move(created.value());
    display = window->displayRefreshRate() > 0 ? window->displayRefreshRate() : 60;
  }
  void TearDown() override {
    window.reset();
    testsupport::EngineTest::TearDown();
  }

  std::unique_ptr<engine::DesktopHost> window;
  int display = 60;
};

TEST_F(HostFrameCapTest, HostAppliesTheRuleToItsWindow) {
  OpenWindow(false);
  EXPECT_EQ(window->CurrentFrameCap(), 0) << "no still-screen question: uncapped";
  bool still = true;
  window->stillScreen = [&still] { return still; };
  EXPECT_EQ(window->CurrentFrameCap(), display);
  still = false;
  EXPECT_EQ(window->CurrentFrameCap(), 0);
}

// With vsync the swap is what waits for the display. A frame whose picture had not
// changed is not swapped, so it waited for nothing: without a cap of its own the loop
// would spin through menus and the results as fast as the CPU allows.
class VsyncHostTest : public HostFrameCapTest {
 protected:
  void SetUp() override {
    HostFrameCapTest::SetUp();
    OpenWindow(true);
    if (HasFatalFailure()) return;
    if (!window->swapIntervalAccepted()) GTEST_SKIP() << "this driver refuses vsync";
    camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
  }

  engine::Camera* camera = nullptr;
};

TEST_F(VsyncHostTest, AFrameThatWasNotSwappedIsFollowedByAPacedOne) {
  window->RunOneFrame(1.0f / 60.0f);
  EXPECT_EQ(window->CurrentFrameCap(), 0) << "a swapped frame: the swap paces";
  window->RunOneFrame(1.0f / 60.0f);  // the same picture: not drawn, not swapped
  EXPECT_EQ(window->CurrentFrameCap(), display);
  camera->backgroundColor = engine::Color(0.9f, 0.1f, 0.1f, 1.0f);
  window->RunOneFrame(1.0f / 60.0f);
  if (window->swapsWait()) {
    EXPECT_EQ(window->CurrentFrameCap(), 0) << "a changed picture is swapped again";
  }
}

TEST_F(VsyncHostTest, SwapsThatDoNotWaitAreCappedAtTheDisplay) {
  // The offscreen driver accepts the interval, but its swaps wait for nothing.
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  for (int i = 0; i < engine::DesktopHost::SWAP_RUN; ++i) {
    camera->backgroundColor = engine::Color(static_cast<float>(i % 2), 0.2f, 0.3f, 1.0f);  // every frame is new
    window->RunOneFrame(1.0f / 60.0f);
  }
  const double fps = (engine::DesktopHost::SWAP_RUN - 1) / std::chrono::duration<double>(Clock::now() - start).count();
  // Far enough from the line on either side for the two clocks to agree.
  if (fps > 1.5 * engine::DesktopHost::NOT_WAITING_FPS) {
    EXPECT_FALSE(window->swapsWait());
    EXPECT_EQ(window->CurrentFrameCap(), display);
    EXPECT_EQ(window->PresentModeText(), "vsync not waited on, cap " + std::to_string(display) + " fps");
  } else if (fps < 0.7 * engine::DesktopHost::NOT_WAITING_FPS) {
    EXPECT_TRUE(window->swapsWait()) << fps << " fps is a rate a display could have";
  }
}

}  // namespace

namespace {

class Waiter : public engine::Component {
 public:
  bool resumed = false;
  engine::Coroutine After(float seconds) {
    co_await engine::WaitForSecondsRealtime{seconds};
    resumed = true;
  }
};

// A still screen whose picture did not change waits for an event or a deadline rather
// than running frames at the display's rate; a timed routine still resumes, and an
// event or posted work is answered by a frame.
TEST_F(HostFrameCapTest, AStillScreenSleepsUntilAnEventOrADeadline) {
  OpenWindow(false);
  engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
  auto* waiter = engine::GameObject::Create("Waiter")->AddComponent<Waiter>();
  window->stillScreen = [] { return true; };
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  long long eventFrame = 0;
  bool posted = false, postedRan = false;
  window->afterFrame = [&] {
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (window->framesRun() == 2) waiter->StartCoroutine(waiter->After(0.25f));
    if (seconds >= 0.5 && eventFrame == 0) {
      SDL_Event e{};
      e.type = SDL_USEREVENT;
      SDL_PushEvent(&e);
      eventFrame = window->framesRun();
    } else if (eventFrame != 0 && !posted) {
      EXPECT_EQ(window->framesRun(), eventFrame + 1);
      posted = true;
      std::thread([this, &postedRan] { engine.PostToMainThread([&postedRan] { postedRan = true; }); }).join();
    } else if (postedRan) {
      window->RequestClose();
    }
  };
  window->Run();
  EXPECT_TRUE(waiter->resumed) << "the routine's deadline woke a frame";
  EXPECT_TRUE(postedRan);
  // At the display's rate half a second would be 30 frames or more; a wait that wakes
  // for the routine and otherwise every STILL_WAKE_SECONDS runs about 4.
  EXPECT_LE(eventFrame, 10);
}

}  // namespace
