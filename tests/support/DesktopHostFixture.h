/*
 * Drives a real DesktopHost without a screen: the tests put synthetic SDL events into the queue,
 * run a frame, and look at what reached the player's component. SetUp creates the host, binds
 * device controls to four action names, and binds those names to the methods of a Recorder, which
 * keeps each value in order of arrival. Pushing only queues an event, so a test has to call Frame
 * before it reads the recorder.
 */
#pragma once
// A hidden desktop window on the offscreen video driver with a component bound to the
// player's actions, and helpers that push SDL events into its queue.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PlayerInput.h"
#include "engine/platform/DesktopHost.h"
#include "support/EngineFixture.h"

namespace testsupport {
using engine::CursorLockMode;
using engine::InputSystem;
using engine::InputValue;
using engine::Vec2;

constexpr int WIDTH = 640;
constexpr int HEIGHT = 360;
constexpr float FRAME = 1.0f / 60.0f;

struct Received {
  std::string action;
  InputValue value;
};

class Recorder : public engine::Component {
 public:
  std::vector<Received> got;
  void OnFire(const InputValue& v) { got.push_back({"Fire", v}); }
  void OnAds(const InputValue& v) { got.push_back({"Ads", v}); }
  void OnLook(const InputValue& v) { got.push_back({"Look", v}); }
  void OnMove(const InputValue& v) { got.push_back({"Move", v}); }

  std::vector<InputValue> Of(const std::string& action) const {
    std::vector<InputValue> out;
    for (const Received& r : got)
      if (r.action == action) out.push_back(r.value);
    return out;
  }
};

// The final 0 of setenv keeps a value that is already set, so the caller's choice of driver wins.
inline void PrepareEnvironment() {
  // CTest sets these; a direct run of the binary gets the same headless setup.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (!std::getenv("XDG_RUNTIME_DIR")) {
    // mkdtemp writes the chosen name into this array, so it cannot be a string literal. Once the
    // variable is set, later calls skip this block and the process keeps one directory.
    static char dir[] = "/tmp/aimwell-host-XXXXXX";
    if (mkdtemp(dir)) setenv("XDG_RUNTIME_DIR", dir, 0);
  }
}

class DesktopHostTest : public EngineTest {
 protected:
  void SetUp() override {
    PrepareEnvironment();
    engine::DesktopHostOptions o;
    o.width = WIDTH;
    o.height = HEIGHT;
    o.hidden = true;
    o.audio = false;
    auto created = engine::DesktopHost::Create(engine, o);
    ASSERT_TRUE(created.ok()) << created.error();
    host = std::move(created.value());
    // Drops what creating the window put in the queue, so that the tests start with only events of
    // their own.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    // The same controls the game hands the input system for its player.
    using engine::DeviceControl;
    In().SetBindings({{DeviceControl::PointerPrimary, "Fire"},
                      {DeviceControl::RightTrigger, "Fire"},
                      {DeviceControl::PointerSecondary, "Ads"},
                      {DeviceControl::LeftTrigger, "Ads"},
                      {DeviceControl::PointerMotion, "Look"},
                      {DeviceControl::RightStick, "Look"},
                      {DeviceControl::DirectionKeys, "Move"},
                      {DeviceControl::LeftStick, "Move"}});
    engine::GameObject* player = engine::GameObject::Create("Player");
    recorder = player->AddComponent<Recorder>();
    auto* input = player->AddComponent<engine::PlayerInput>();
    input->Bind("Fire", recorder, &Recorder::OnFire);
    input->Bind("Ads", recorder, &Recorder::OnAds);
    input->Bind("Look", recorder, &Recorder::OnLook);
    input->Bind("Move", recorder, &Recorder::OnMove);
    // One frame runs before the test, and whatever it delivered is forgotten, so each test starts
    // with an empty record.
    host->RunOneFrame(FRAME);
    recorder->got.clear();
  }
  void TearDown() override { host.reset(); }

  InputSystem& In() { return InputSystem::Get(); }
  void Lock() {
    In().SetCursorLockState(CursorLockMode::Locked);
    In().SetCursorVisible(false);
  }
  void Frame() { host->RunOneFrame(FRAME); }

  // xrel and yrel are independent of x and y here, so a test can move the mouse without the
  // position changing, as under a locked cursor.
  static void PushMotion(int xrel, int yrel, int x = 100, int y = 100) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = 0;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = xrel;
    e.motion.yrel = yrel;
    SDL_PushEvent(&e);
  }
  static void PushButton(Uint8 button, bool down, int x = 100, int y = 100) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = 0;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  // Only the scancode is filled in; the keycode stays 0, so code that reads keysym.sym sees no
  // key.
  static void PushKey(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    SDL_PushEvent(&e);
  }
  // SDL gives finger positions as fractions of the window: 0.5, 0.5 is the centre, pixel 320, 180
  // at this size. type is one of the SDL_FINGER events.
  static void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  }

  std::unique_ptr<engine::DesktopHost> host;
  Recorder* recorder = nullptr;
};

}  // namespace testsupport

/// The names the desktop host's tests use.
namespace desktoptest {
using engine::CursorLockMode;
using engine::InputSystem;
using engine::InputValue;
using engine::Vec2;
using testsupport::DesktopHostTest;
using testsupport::FRAME;
using testsupport::HEIGHT;
using testsupport::PrepareEnvironment;
using testsupport::WIDTH;
}  // namespace desktoptest
