// The mouse hook and its debug display on the desktop, where no Android call is made.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/JavaBridge.h"
#include "engine/ui/Text.h"
#include "game/player/AndroidMouseHook.h"
#include "game/player/MouseDeltaDisplay.h"
#include "game/scenes/Scenes.h"
#include "support/EngineFixture.h"
#include "support/SessionFixture.h"

namespace aimwell {
namespace {

// Adds nothing to the engine fixture and only gives these tests their own suite. The host that
// runs the frames comes from the base class.
class AndroidMouseHookTest : public testsupport::EngineTest {};

TEST_F(AndroidMouseHookTest, OnTheDesktopTheHookMakesNoAndroidCallAndStaysAtZero) {
  ASSERT_EQ(engine::Application::platform(), engine::RuntimePlatform::LinuxPlayer);
  // The capture is opened before the hook exists, so an error logged while the component is added
  // counts as well as one from the three frames.
  engine::LogCapture log;
  AndroidMouseHook* hook = engine::GameObject::Create("Hook")->AddComponent<AndroidMouseHook>();
  host.Step(3);
  EXPECT_EQ(AndroidMouseHook::Instance.get(), hook);
  EXPECT_FALSE(hook->enginePlayerClass);
  EXPECT_FALSE(hook->activity);
  EXPECT_FALSE(hook->view);
  EXPECT_EQ(hook->proxy, nullptr);
  EXPECT_FALSE(hook->setUpPosted());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);  // a call would have failed: no VM here
  EXPECT_EQ(hook->RawMouseDelta(), engine::Vec2(0.0f, 0.0f));
}

TEST_F(AndroidMouseHookTest, ANativeEventLastsUntilTheEndOfTheFrame) {
  AndroidMouseHook* hook = engine::GameObject::Create("Hook")->AddComponent<AndroidMouseHook>();
  // Two events arrive within one frame and the second wins. A hook that summed them would report
  // (3.5, -2.0) instead.
  hook->OnNativeMouseEvent(3.5f, -2.0f);
  hook->OnNativeMouseEvent(-0.0f, 1e-30f);  // replaces, bit for bit
  EXPECT_EQ(hook->RawMouseDelta(), engine::Vec2(-0.0f, 1e-30f));
  // -0.0f == 0.0f is true, so the comparison above would also pass with the sign lost. Adding to a
  // cleared delta would lose it, since 0.0f + -0.0f gives +0.0f; the sign bit shows that the value
  // was stored as it came.
  EXPECT_TRUE(std::signbit(hook->RawMouseDelta().x));
  // No event comes during this frame. If the delta outlived it, the same movement would be read
  // again in later frames.
  host.Step(1);
  EXPECT_EQ(hook->RawMouseDelta(), engine::Vec2(0.0f, 0.0f));
}

TEST_F(AndroidMouseHookTest, TheDisplayShowsTheDeltaAndThePointer) {
  engine::GameObject::Create("Hook")->AddComponent<AndroidMouseHook>();
  auto* label = engine::GameObject::Create("Label")->AddComponent<engine::Text>();
  auto* display = engine::GameObject::Create("Display")->AddComponent<MouseDeltaDisplay>();
  display->debugText = label;
  // Locked and visible is the opposite of what the display must leave behind, so the checks after
  // the step cannot pass on the starting state.
  engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
  engine::Cursor::SetVisible(true);
  host.Step(1);
  // Before its first frame it hid the pointer and freed it.
  EXPECT_FALSE(engine::Cursor::visible());
  EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::None);
  EXPECT_EQ(label->text, "Raw Mouse Delta:\nX: 0.00\nY: 0.00\nPointer visible: False\nPointer lock mode: None");
  // The display takes over the pointer once, at its start. Settings made after its first frame
  // survive the next one, and the label follows them.
  engine::Cursor::SetLockState(engine::CursorLockMode::Confined);
  engine::Cursor::SetVisible(true);
  host.Step(1);
  EXPECT_EQ(label->text, "Raw Mouse Delta:\nX: 0.00\nY: 0.00\nPointer visible: True\nPointer lock mode: Confined");
}

TEST_F(AndroidMouseHookTest, ADisplayWithoutItsLabelLogsAndDisablesItselfButStillFreesThePointer) {
  engine::LogCapture log;
  engine::GameObject::Create("Hook")->AddComponent<AndroidMouseHook>();
  auto* display = engine::GameObject::Create("Display")->AddComponent<MouseDeltaDisplay>();
  engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
  // Two frames but one error: a display that stayed enabled would have a second chance to
  // complain.
  host.Step(2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "debug text label is not assigned"));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_FALSE(display->enabled());
  EXPECT_FALSE(engine::Cursor::visible());
  EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::None);
}

TEST_F(AndroidMouseHookTest, WithoutAHookTheDisplayWritesNothing) {
  auto* label = engine::GameObject::Create("Label")->AddComponent<engine::Text>();
  // A text the display does not produce, so that even a report of zeros would show as a change.
  label->text = "before";
  auto* display = engine::GameObject::Create("Display")->AddComponent<MouseDeltaDisplay>();
  display->debugText = label;
  host.Step(2);
  EXPECT_EQ(label->text, "before");
}

class GameSceneDebugDisplayTest : public testsupport::SessionTest {};

TEST_F(GameSceneDebugDisplayTest, IsOffUntilTheDebugKeyAndShowsZerosWhileTheMouseIsStill) {
  Gamedatamanager* manager = LoadInit();
  ASSERT_NE(manager, nullptr);
  manager->LoadGameMode(static_cast<int>(Gamedatamanager::TrainingMode::Flicking));
  // The objects of the mode are looked up after these frames, not straight after the request to
  // load it.
  host.Step(2);
  engine::GameObject* canvas = engine::GameObject::Find("DebugCanvas");
  ASSERT_NE(canvas, nullptr);
  // The display starts inactive, yet its parent's transform still finds it by name.
  engine::Transform* child = canvas->transform().Find("MouseDeltaDisplay");
  ASSERT_NE(child, nullptr);
  engine::GameObject* display = child->gameObject();
  EXPECT_FALSE(display->activeSelf());
  ASSERT_TRUE(AndroidMouseHook::Instance);

  auto& input = engine::InputSystem::Get();
  // A press is one frame down, then a release. Without the release the later SetButton(true) would
  // be no new press and the display would stay open. The frame after the release also gives the
  // opened display time to write its label.
  input.SetButton("DebugDisplay", true);
  host.Step(1);
  input.SetButton("DebugDisplay", false);
  host.Step(1);
  EXPECT_TRUE(display->activeSelf());
  auto* label = display->GetComponentInChildren<engine::Text>();
  ASSERT_NE(label, nullptr);
  // rfind from position 0 can match only at the start, so this compares a prefix and leaves the
  // pointer lines out.
  EXPECT_EQ(label->text.rfind("Raw Mouse Delta:\nX: 0.00\nY: 0.00\n", 0), 0u) << label->text;

  input.SetButton("DebugDisplay", true);
  host.Step(1);
  EXPECT_FALSE(display->activeSelf());
}

// Opened in the middle of a session the display leaves the pointer locked, and says so.
TEST_F(GameSceneDebugDisplayTest, OpenedInASessionItKeepsThePointerLockedAndReportsIt) {
  Gamedatamanager* manager = LoadInit();
  ASSERT_NE(manager, nullptr);
  manager->LoadGameMode(static_cast<int>(Gamedatamanager::TrainingMode::Flicking));
  host.Step(2);
  manager->StartSession();
  host.Step(1);
  // The session has to lock the pointer first, or finding it locked after the display opens would
  // prove nothing.
  ASSERT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Locked);
  auto& input = engine::InputSystem::Get();
  input.SetButton("DebugDisplay", true);
  host.Step(1);
  input.SetButton("DebugDisplay", false);
  // The display has run by the end of these frames and the lock still holds, unlike in the tests
  // above, where a display without a session frees the pointer.
  host.Step(2);
  EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Locked);
  engine::GameObject* canvas = engine::GameObject::Find("DebugCanvas");
  ASSERT_NE(canvas, nullptr);
  auto* label = canvas->GetComponentInChildren<engine::Text>();
  ASSERT_NE(label, nullptr);
  EXPECT_NE(label->text.find("Pointer lock mode: Locked"), std::string::npos) << label->text;
}

}  // namespace
}  // namespace aimwell
