// The desktop host's input mapping, driven by events pushed into SDL's queue and a
// virtual game controller, read back through a component bound like the player's.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyMap.h"
#include "engine/input/Touch.h"
#include "support/DesktopHostFixture.h"

// Mesa's EGL keeps a small allocation past SDL_Quit that cannot be suppressed by name.
extern "C" __attribute__((used)) const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {
using namespace desktoptest;

TEST_F(DesktopHostTest, LockedMouseMotionIsLookInPixelsWithUpPositive) {
  Lock();
  Frame();
  recorder->got.clear();

  PushMotion(12, -5);  // right and up on the screen
  PushMotion(3, -2);
  Frame();
  auto look = recorder->Of("Look");
  ASSERT_EQ(look.size(), 1u) << "motion of one frame is summed into one value";
  EXPECT_EQ(look[0].vector, Vec2(15.0f, 7.0f));

  Frame();  // no motion: the view must stop turning
  look = recorder->Of("Look");
  ASSERT_EQ(look.size(), 2u);
  EXPECT_EQ(look[1].vector, Vec2(0.0f));

  Frame();  // still none: nothing new to say
  EXPECT_EQ(recorder->Of("Look").size(), 2u);
}

TEST_F(DesktopHostTest, EveryMouseCountIsAPointerMovementInTheFrameItArrives) {
  // Slow aiming: single-pixel moves a few frames apart each arrive at once, marked as
  // a pointer movement so that no reader takes them for a stick deflection.
  Lock();
  Frame();
  recorder->got.clear();
  for (int move = 0; move < 3; ++move) {
    PushMotion(1, 0);
    Frame();
    auto look = recorder->Of("Look");
    ASSERT_EQ(look.size(), static_cast<std::size_t>(2 * move + 1)) << "move " << move;
    EXPECT_EQ(look.back().vector, Vec2(1.0f, 0.0f));
    EXPECT_EQ(look.back().source, engine::ValueSource::Pointer);
    EXPECT_TRUE(look.back().IsMovement());
    Frame();  // no motion: the view stops
    look = recorder->Of("Look");
    ASSERT_EQ(look.size(), static_cast<std::size_t>(2 * move + 2));
    EXPECT_EQ(look.back().vector, Vec2(0.0f));
    Frame();
  }
}

TEST_F(DesktopHostTest, MouseMotionWithoutLockDoesNotLook) {
  PushMotion(40, 40);
  Frame();
  EXPECT_TRUE(recorder->Of("Look").empty());
  // The free pointer goes to the UI instead, from the bottom-left corner.
  EXPECT_EQ(In().pointerPosition(), Vec2(100.0f, static_cast<float>(HEIGHT - 100)));
}

TEST_F(DesktopHostTest, MouseButtonsAreFireAndAds) {
  Lock();
  PushButton(SDL_BUTTON_LEFT, true);
  PushButton(SDL_BUTTON_RIGHT, true);
  Frame();
  PushButton(SDL_BUTTON_LEFT, false);
  PushButton(SDL_BUTTON_RIGHT, false);
  Frame();
  auto fire = recorder->Of("Fire");
  auto ads = recorder->Of("Ads");
  ASSERT_EQ(fire.size(), 2u);
  EXPECT_TRUE(fire[0].isPressed);
  EXPECT_FALSE(fire[1].isPressed);
  ASSERT_EQ(ads.size(), 2u);
  EXPECT_TRUE(ads[0].isPressed);
  EXPECT_FALSE(ads[1].isPressed);
}

TEST_F(DesktopHostTest, ClickShorterThanAFrameStillFires) {
  Lock();
  PushButton(SDL_BUTTON_LEFT, true);
  PushButton(SDL_BUTTON_LEFT, false);
  Frame();
  auto fire = recorder->Of("Fire");
  ASSERT_EQ(fire.size(), 2u);
  EXPECT_TRUE(fire[0].isPressed);
  EXPECT_FALSE(fire[1].isPressed);
}

TEST_F(DesktopHostTest, PressTakenByTheUiIsNotFire) {
  std::vector<engine::HostPress> presses;
  host->pressed().Add([&](engine::HostPress p) { presses.push_back(p); });

  In().SetPointerOverUI(true);  // the pointer is over a widget
  PushButton(SDL_BUTTON_LEFT, true, 200, 60);
  Frame();
  EXPECT_TRUE(recorder->Of("Fire").empty());
  EXPECT_TRUE(presses.empty());
  EXPECT_TRUE(In().pointerDown()) << "the UI still sees its press";
  EXPECT_EQ(In().pointerPosition(), Vec2(200.0f, static_cast<float>(HEIGHT - 60)));
  PushButton(SDL_BUTTON_LEFT, false, 200, 60);
  Frame();
  EXPECT_TRUE(recorder->Of("Fire").empty());

  // Off the widgets, with the pointer free (menus, results, before START): still
  // the UI's, never a shot.
  In().SetPointerOverUI(false);
  PushButton(SDL_BUTTON_LEFT, true);
  Frame();
  EXPECT_TRUE(recorder->Of("Fire").empty());
  EXPECT_TRUE(presses.empty());
  PushButton(SDL_BUTTON_LEFT, false);
  Frame();

  // While the game holds the pointer every press shoots, whatever lies at the centre.
  Lock();
  In().SetPointerOverUI(true);
  PushButton(SDL_BUTTON_LEFT, true);
  Frame();
  auto fire = recorder->Of("Fire");
  ASSERT_EQ(fire.size(), 1u);
  EXPECT_TRUE(fire[0].isPressed);
  EXPECT_FALSE(In().pointerDown());
}

struct MoveCase {
  const char* name;
  std::vector<SDL_Scancode> keys;
  Vec2 expected;
};

TEST_F(DesktopHostTest, KeysMakeMoveAndReleaseStopsIt) {
  const float d = std::sqrt(0.5f);
  const std::vector<MoveCase> cases = {
      {"W forward", {SDL_SCANCODE_W}, Vec2(0.0f, 1.0f)},
      {"S back", {SDL_SCANCODE_S}, Vec2(0.0f, -1.0f)},
      {"A left", {SDL_SCANCODE_A}, Vec2(-1.0f, 0.0f)},
      {"D right", {SDL_SCANCODE_D}, Vec2(1.0f, 0.0f)},
      {"arrow up", {SDL_SCANCODE_UP}, Vec2(0.0f, 1.0f)},
      {"arrow left", {SDL_SCANCODE_LEFT}, Vec2(-1.0f, 0.0f)},
      {"W+D diagonal is not faster", {SDL_SCANCODE_W, SDL_SCANCODE_D}, Vec2(d, d)},
      {"A+D cancel", {SDL_SCANCODE_A, SDL_SCANCODE_D}, Vec2(0.0f)},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    recorder->got.clear();
    for (SDL_Scancode k : c.keys) PushKey(k, true);
    Frame();
    auto move = recorder->Of("Move");
    if (c.expected == Vec2(0.0f)) {
      EXPECT_TRUE(move.empty());
    } else {
      ASSERT_EQ(move.size(), 1u);
      EXPECT_NEAR(move[0].vector.x, c.expected.x, 1e-5f);
      EXPECT_NEAR(move[0].vector.y, c.expected.y, 1e-5f);
    }
    for (SDL_Scancode k : c.keys) PushKey(k, false);
    Frame();
    move = recorder->Of("Move");
    if (c.expected != Vec2(0.0f)) {
      ASSERT_EQ(move.size(), 2u);
      EXPECT_EQ(move[1].vector, Vec2(0.0f));
    }
  }
}

TEST_F(DesktopHostTest, LosingFocusReleasesHeldInput) {
  Lock();
  PushKey(SDL_SCANCODE_W, true);
  PushButton(SDL_BUTTON_LEFT, true);
  Frame();
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
  Frame();
  EXPECT_FALSE(recorder->Of("Fire").back().isPressed);
  EXPECT_EQ(recorder->Of("Move").back().vector, Vec2(0.0f));
}

TEST_F(DesktopHostTest, VirtualControllerSticksAndTriggers) {
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  // The hidden test window never has focus, and SDL drops controller input of
  // unfocused applications by default.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  SDL_Joystick* pad = SDL_JoystickOpen(index);
  ASSERT_NE(pad, nullptr);
  Frame();  // the hot-plug event opens it
  recorder->got.clear();

  // Right stick full up-right, left stick half left.
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, 32767);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY, -32768);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -16384);
  Frame();
  auto look = recorder->Of("Look");
  ASSERT_EQ(look.size(), 1u);
  const Vec2 l = look[0].vector;
  EXPECT_GT(l.x, 0.6f);
  EXPECT_NEAR(l.x, l.y, 1e-4f) << "up is positive y, like the mouse";
  EXPECT_LE(l.x * l.x + l.y * l.y, 1.0f) << "a stick must never read as a pointer movement";
  EXPECT_GT(l.x * l.x + l.y * l.y, 0.99f);
  EXPECT_EQ(look[0].source, engine::ValueSource::Stick);
  auto move = recorder->Of("Move");
  ASSERT_EQ(move.size(), 1u);
  EXPECT_LT(move[0].vector.x, -0.3f);
  EXPECT_GT(move[0].vector.x, -0.5f);
  EXPECT_FLOAT_EQ(move[0].vector.y, 0.0f);

  // Inside the dead zone the stick is at rest.
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, 3000);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY, -3000);
  Frame();
  EXPECT_EQ(recorder->Of("Look").back().vector, Vec2(0.0f));

  // The right trigger presses above half travel and lets go only well below it. A
  // trigger's raw axis spans the whole -32768..32767 range from rest to full.
  auto triggerRaw = [](float travel) { return static_cast<Sint16>(-32768.0f + travel * 65535.0f); };
  const struct {
    float travel;
    bool held;
  } trigger[] = {{0.4f, false}, {0.6f, true}, {0.4f, true}, {0.25f, false}, {0.55f, true}};
  for (const auto& t : trigger) {
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, triggerRaw(t.travel));
    Frame();
    auto fire = recorder->Of("Fire");
    const bool held = !fire.empty() && fire.back().isPressed;
    EXPECT_EQ(held, t.held) << "trigger at " << t.travel;
  }
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
  Frame();
  ASSERT_FALSE(recorder->Of("Ads").empty());
  EXPECT_TRUE(recorder->Of("Ads").back().isPressed);

  // Unplugged: everything it held lets go.
  SDL_JoystickClose(pad);
  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
  Frame();
  EXPECT_FALSE(recorder->Of("Fire").back().isPressed);
  EXPECT_FALSE(recorder->Of("Ads").back().isPressed);
  EXPECT_EQ(recorder->Of("Move").back().vector, Vec2(0.0f));
}

TEST_F(DesktopHostTest, FingerBecomesTouchFromTheBottomLeft) {
  In().EnableEnhancedTouch();
  PushFinger(SDL_FINGERDOWN, 7, 0.25f, 0.25f);
  Frame();
  ASSERT_NE(In().touchscreen(), nullptr) << "a finger event shows there is a touchscreen";
  auto touches = In().activeTouches();
  ASSERT_EQ(touches.size(), 1u);
  EXPECT_EQ(touches[0].phase, engine::TouchPhase::Began);
  EXPECT_EQ(touches[0].screenPosition, Vec2(0.25f * WIDTH, 0.75f * HEIGHT));

  PushFinger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
  Frame();
  touches = In().activeTouches();
  ASSERT_EQ(touches.size(), 1u);
  EXPECT_EQ(touches[0].phase, engine::TouchPhase::Moved);
  EXPECT_EQ(touches[0].screenPosition, Vec2(0.5f * WIDTH, 0.5f * HEIGHT));

  PushFinger(SDL_FINGERUP, 7, 0.5f, 0.5f);
  Frame();
  touches = In().activeTouches();
  ASSERT_EQ(touches.size(), 1u);
  EXPECT_EQ(touches[0].phase, engine::TouchPhase::Ended);
  EXPECT_TRUE(recorder->Of("Fire").empty()) << "a touch is not a mouse click";
  In().DisableEnhancedTouch();
}

TEST_F(DesktopHostTest, EscapeFeedsItsBoundActionAndFocusChangesAreDelivered) {
  using engine::DeviceControl;
  In().SetBindings({{DeviceControl::EscapeKey, "Cancel"}});
  std::vector<bool> presses;
  recorder->gameObject()->GetComponent<engine::PlayerInput>()->BindFn(
      "Cancel", recorder, [&presses](const InputValue& v) { presses.push_back(v.isPressed); });
  PushKey(SDL_SCANCODE_ESCAPE, true);
  Frame();
  PushKey(SDL_SCANCODE_ESCAPE, false);
  Frame();
  EXPECT_EQ(presses, (std::vector<bool>{true, false}));

  std::vector<bool> focus;
  In().focusChanged().Add([&focus](bool focused) { focus.push_back(focused); });
  for (auto event : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(event);
    SDL_PushEvent(&e);
    Frame();
  }
  EXPECT_EQ(focus, (std::vector<bool>{false, true}));
}

TEST_F(DesktopHostTest, BindingsAreTheGamesDataAndAChangeReleasesWhatWasHeld) {
  std::vector<bool> shoot;
  In().Bind("Shoot", recorder, [&](const InputValue& v) { shoot.push_back(v.isPressed); });
  Lock();  // the game holds the pointer: a press is the primary action
  Frame();
  recorder->got.clear();
  PushButton(SDL_BUTTON_LEFT, true);
  Frame();
  ASSERT_EQ(recorder->Of("Fire").size(), 1u);
  EXPECT_TRUE(recorder->Of("Fire")[0].isPressed);

  // Rebound while held: the old action lets go, the new one only sees new presses.
  In().SetBindings({{engine::DeviceControl::PointerPrimary, "Shoot"}});
  PushButton(SDL_BUTTON_LEFT, false);
  PushButton(SDL_BUTTON_LEFT, true);
  Frame();
  auto fire = recorder->Of("Fire");
  ASSERT_EQ(fire.size(), 2u);
  EXPECT_FALSE(fire[1].isPressed);
  EXPECT_EQ(shoot, std::vector<bool>{true});

  // A control without a binding feeds nothing.
  PushButton(SDL_BUTTON_RIGHT, true);
  PushKey(SDL_SCANCODE_W, true);
  Frame();
  EXPECT_TRUE(recorder->Of("Ads").empty());
  EXPECT_TRUE(recorder->Of("Move").empty());
}

TEST_F(DesktopHostTest, TheDebugKeyIsAButtonForTheActionBoundToIt) {
  engine::InputBindings bindings = In().bindings();
  bindings.push_back({engine::DeviceControl::DebugKey, "DebugDisplay"});
  In().SetBindings(bindings);
  std::vector<bool> presses;
  engine::GameObject::Find("Player")->GetComponent<engine::PlayerInput>()->BindFn(
      "DebugDisplay", recorder, [&](const InputValue& v) { presses.push_back(v.isPressed); });
  PushKey(SDL_SCANCODE_F3, true);
  Frame();
  PushKey(SDL_SCANCODE_F3, false);
  Frame();
  EXPECT_EQ(presses, (std::vector<bool>{true, false}));
  EXPECT_TRUE(recorder->Of("Fire").empty());
}

TEST_F(DesktopHostTest, AKeyMapIsResolvedByNameAndABadOneIsRefusedWithTheReason) {
  using engine::KeyFeed;
  struct Case {
    const char* name;
    engine::KeyMap keys;
    std::string error;  // empty: taken
    SDL_Scancode forward;
  };
  const std::vector<Case> cases = {
      {"names as SDL gives them, any case", {{"keypad 8", KeyFeed::MoveForward}}, "", SDL_SCANCODE_KP_8},
      {"unknown name",
       {{"Up", KeyFeed::MoveForward}, {"Nope", KeyFeed::MoveBack}},
       "Key map refused: unknown key name \"Nope\"",
       SDL_SCANCODE_W},
      {"empty name", {{"", KeyFeed::MoveForward}}, "Key map refused: unknown key name \"\"", SDL_SCANCODE_W},
      {"one key for two controls",
       {{"I", KeyFeed::MoveForward}, {"i", KeyFeed::MoveBack}},
       "Key map refused: key \"i\" is mapped twice",
       SDL_SCANCODE_W},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    In().SetKeyMap(engine::DefaultKeyMap());
    Frame();
    std::vector<std::string> errors;
    auto previous = engine::Log::SetSink([&errors](engine::LogLevel level, std::string_view message) {
      if (level == engine::LogLevel::Error) errors.emplace_back(message);
    });
    In().SetKeyMap(c.keys);
    Frame();
    Frame();  // resolved once: no message again
    engine::Log::SetSink(previous);
    if (c.error.empty()) {
      EXPECT_TRUE(errors.empty());
    } else {
      EXPECT_EQ(errors, std::vector<std::string>{c.error});
    }
    // A refused map leaves the keys as they were.
    recorder->got.clear();
    PushKey(c.forward, true);
    Frame();
    PushKey(c.forward, false);
    Frame();
    const auto move = recorder->Of("Move");
    ASSERT_EQ(move.size(), 2u);
    EXPECT_EQ(move[0].vector, Vec2(0.0f, 1.0f));
  }
}

TEST_F(DesktopHostTest, TheDefaultKeyMapIsTheOneInUseUntilTheGameSetsItsOwn) {
  const engine::KeyMap keys = In().keyMap();
  const engine::KeyMap defaults = engine::DefaultKeyMap();
  ASSERT_EQ(keys.size(), defaults.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(keys[i].key, defaults[i].key);
    EXPECT_EQ(keys[i].feed, defaults[i].feed);
  }

  // Changed while a key is held: the held key lets go, the new keys feed.
  recorder->got.clear();
  PushKey(SDL_SCANCODE_W, true);
  Frame();
  In().SetKeyMap({{"I", engine::KeyFeed::MoveForward}});
  Frame();
  PushKey(SDL_SCANCODE_W, false);
  PushKey(SDL_SCANCODE_I, true);
  Frame();
  const auto move = recorder->Of("Move");
  ASSERT_EQ(move.size(), 3u);
  EXPECT_EQ(move[0].vector, Vec2(0.0f, 1.0f));
  EXPECT_EQ(move[1].vector, Vec2(0.0f));
  EXPECT_EQ(move[2].vector, Vec2(0.0f, 1.0f));
}

}  // namespace
