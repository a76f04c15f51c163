// Starting a session in the window: only the START button (clicked, or Enter) starts
// it, and the press that starts it never reaches the weapon. Driven through the
// desktop host with events pushed into SDL's queue, as a player's mouse and keyboard
// deliver them.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>

#include "engine/input/Input.h"
#include "engine/platform/DesktopHost.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/GameHud.h"
#include "game/scenes/Scenes.h"
#include "support/SessionFixture.h"

// Mesa's EGL keeps a small allocation past SDL_Quit that cannot be suppressed by name.
extern "C" __attribute__((used)) const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

using aimwell::Gamedatamanager;
using GameState = Gamedatamanager::GameState;

// Queues SDL mouse and key events for a hidden desktop host and checks, case by case, whether the
// session starts and that no press comes through as fire. The fixture loads the game scene through
// the host and adds its own listener to the "Fire" action. The one test hands each case the START
// button's centre and a way to run frames, lets the case act, runs some more frames and compares
// the manager's state with what the case expects. Queued events take effect as frames run, so
// where a case runs its frames decides which inputs arrive together.
constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
// A fixed step handed to each frame, so ten frames are a sixth of a second of game time however
// fast the machine is.
constexpr float FRAME = 1.0f / 60.0f;

// Listens to "Fire" beside the weapon: every press that becomes a shot passes here.
class FireListener : public engine::Component {
 public:
  int presses = 0;
  void OnFire(const engine::InputValue& v) {
    // Values without isPressed, such as a release, are not counted.
    if (v.isPressed) ++presses;
  }
};

struct Point {
  int x, y;  // window pixels, top-left origin
};

// One way of pressing: the name labels the test, act performs the presses, and starts tells
// whether a session should be running afterwards.
struct StartCase {
  const char* name;
  // The frame runner is passed in because the cases are built outside the fixture and cannot call
  // its Frames.
  std::function<void(Point start, const std::function<void(int)>& frames)> act;
  bool starts;
};
// gtest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

// SDL copies the event into its queue, so the local one may go out of scope. The zeroed start
// leaves the fields not set here, such as the window's id, at 0.
void PushButton(bool down, Point at) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = at.x;
  e.button.y = at.y;
  SDL_PushEvent(&e);
}
// The relative fields stay zero, so the event carries a position but no distance moved.
void PushMotion(Point at) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = at.x;
  e.motion.y = at.y;
  SDL_PushEvent(&e);
}
// Only the scancode, the key's physical place, is filled in; keysym.sym stays 0, so code that went
// by the symbol would see no key.
void PushKey(SDL_Scancode code, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = code;
  SDL_PushEvent(&e);
}

// Takes its parameter through WithParamInterface because SessionTest is already a gtest fixture;
// TestWithParam would bring in a second Test base.
class StartPressTest : public testsupport::SessionTest, public ::testing::WithParamInterface<StartCase> {
 protected:
  void SetUp() override {
    // Has to come before the host is created, since SDL picks its video driver when video starts.
    // The final 0 keeps a driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    manager = LoadInit();
    ASSERT_NE(manager, nullptr);
    engine::DesktopHostOptions o;
    o.width = WIDTH;
    o.height = HEIGHT;
    o.hidden = true;
    o.audio = false;
    auto created = engine::DesktopHost::Create(engine, o);
    // Stops here on failure, before a value is taken from a result that holds only an error.
    ASSERT_TRUE(created.ok()) << created.error();
    desktop = std::move(created.value());
    // Drops whatever creating the window put in the queue, so that the cases start with their own
    // events alone.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    manager->LoadGameMode(static_cast<int>(Gamedatamanager::TrainingMode::Flicking));
    Frames(3);

    engine::GameObject* ear = engine::GameObject::Create("FireListener");
    listener = ear->AddComponent<FireListener>();
    ear->AddComponent<engine::PlayerInput>()->Bind("Fire", listener, &FireListener::OnFire);
    // Gives the listener a frame to start before a case pushes any input.
    Frames(1);
  }
  // Runs even if SetUp failed early, when there is no host and the reset does nothing. Otherwise
  // the host goes before the base fixture, which holds the engine it was created with.
  void TearDown() override { desktop.reset(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) desktop->RunOneFrame(FRAME);
  }
  // The START button's centre in window pixels.
  Point StartCentre() {
    aimwell::GameHudRefs hud = aimwell::FindGameHudRefs();
    EXPECT_TRUE(hud.startButton);
    // The function returns a value, so a fatal ASSERT cannot be used in it; the failure is
    // recorded above and this return avoids using the missing button.
    if (!hud.startButton) return {0, 0};
    engine::Vec2 corners[4];
    hud.startButton->gameObject()->GetComponent<engine::RectTransform>()->GetScreenCorners(corners);
    // Corners 0 and 2 are opposite each other, so their midpoint is the centre.
    const engine::Vec2 centre = (corners[0] + corners[2]) * 0.5f;
    // The drawable can have more pixels than the window: at 2560 across, the factor is 1280 / 2560
    // = 0.5. The one factor serves both axes.
    const float toWindow = static_cast<float>(WIDTH) / static_cast<float>(desktop->drawableWidth());
    // Screen corners count y from the bottom and window pixels from the top, so y is flipped
    // before scaling. With a 2560 by 1440 drawable, a centre at (1280, 460) becomes (640, (1440 -
    // 460) * 0.5) = (640, 490).
    return {static_cast<int>(centre.x * toWindow),
            static_cast<int>((static_cast<float>(desktop->drawableHeight()) - centre.y) * toWindow)};
  }

  Gamedatamanager* manager = nullptr;
  FireListener* listener = nullptr;
  std::unique_ptr<engine::DesktopHost> desktop;
};

TEST_P(StartPressTest, OnlyStartStartsAndItsPressIsNoShot) {
  const StartCase& c = GetParam();
  // Being in the game scene does not start a session: the state is still Menu, which the cases
  // that must not start are held to afterwards.
  ASSERT_EQ(manager->CurrentState(), GameState::Menu);
  c.act(StartCentre(), [this](int n) { Frames(n); });
  // Some cases push their last events without running a frame; these frames deliver them and give
  // a late shot time to show up.
  Frames(10);
  EXPECT_EQ(manager->CurrentState(), c.starts ? GameState::Playing : GameState::Menu);
  EXPECT_EQ(listener->presses, 0) << "the starting press reached the weapon";
  // Checks the manager's own count as well, beside the presses heard on the input action.
  EXPECT_EQ(manager->TotalShots(), 0);
}

INSTANTIATE_TEST_SUITE_P(Presses, StartPressTest,
                         ::testing::Values(StartCase{"ClickOnStart",
                                                     [](Point start, const auto&) {
                                                       // Both events wait in the queue with no frame
                                                       // between them, so a click shorter than a frame has
                                                       // to work too.
                                                       PushButton(true, start);
                                                       PushButton(false, start);
                                                     },
                                                     true},
                                           StartCase{"ClickOnStartHeldOverFrames",
                                                     [](Point start, const auto& frames) {
                                                       PushMotion(start);
                                                       frames(1);
                                                       PushButton(true, start);
                                                       // The button stays down for three frames, so a
                                                       // session that starts during the press would have
                                                       // the weapon meet a button still held.
                                                       frames(3);
                                                       PushButton(false, start);
                                                     },
                                                     true},
                                           StartCase{"ClickBesideStart",
                                                     [](Point start, const auto&) {
                                                       // Window y grows downward, so this is 300 pixels
                                                       // above the button's centre.
                                                       PushButton(true, {start.x, start.y - 300});
                                                       PushButton(false, {start.x, start.y - 300});
                                                     },
                                                     false},
                                           StartCase{"ClickInTheCorner",
                                                     [](Point, const auto&) {
                                                       PushButton(true, {5, 5});
                                                       PushButton(false, {5, 5});
                                                     },
                                                     false},
                                           StartCase{"Enter",
                                                     [](Point, const auto&) {
                                                       PushKey(SDL_SCANCODE_RETURN, true);
                                                       PushKey(SDL_SCANCODE_RETURN, false);
                                                     },
                                                     true},
                                           // The settings panel opened with Esc before the session
                                           // covers START: Enter must not start the session under it.
                                           StartCase{"EnterUnderTheSettingsPanel",
                                                     [](Point, const auto& frames) {
                                                       PushKey(SDL_SCANCODE_ESCAPE, true);
                                                       PushKey(SDL_SCANCODE_ESCAPE, false);
                                                       // Lets the panel open first; without these frames
                                                       // Enter would arrive together with Escape.
                                                       frames(3);
                                                       PushKey(SDL_SCANCODE_RETURN, true);
                                                       PushKey(SDL_SCANCODE_RETURN, false);
                                                     },
                                                     false},
                                           StartCase{"EnterAfterTheSettingsPanelClosed",
                                                     [](Point, const auto& frames) {
                                                       // The first round opens the panel and the second
                                                       // closes it; the frames in each round keep the two
                                                       // Escapes apart.
                                                       for (int i = 0; i < 2; ++i) {
                                                         PushKey(SDL_SCANCODE_ESCAPE, true);
                                                         PushKey(SDL_SCANCODE_ESCAPE, false);
                                                         frames(3);
                                                       }
                                                       PushKey(SDL_SCANCODE_RETURN, true);
                                                       PushKey(SDL_SCANCODE_RETURN, false);
                                                     },
                                                     true},
                                           StartCase{"KeypadEnter",
                                                     [](Point, const auto&) {
                                                       // The keypad's Enter has a scancode of its own, so
                                                       // handling only the main one would miss it.
                                                       PushKey(SDL_SCANCODE_KP_ENTER, true);
                                                       PushKey(SDL_SCANCODE_KP_ENTER, false);
                                                     },
                                                     true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
