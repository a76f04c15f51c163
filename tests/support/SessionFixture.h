#pragma once
// A running engine (headless, 60 fps) with the preference store opened in a fresh
// temporary folder, and the start-up scene's session manager on demand. The store is
// closed and the folder removed when the test ends.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/Scenes.h"
#include "game/session/Gamedatamanager.h"
#include "support/EngineFixture.h"
#include "support/Process.h"

namespace testsupport {

/// The screen point at the centre of a UI control (anything with a RectTransform).
template <typename T>
engine::Vec2 Centre(const engine::Ref<T>& control) {
  engine::Vec2 corners[4];
  control->template GetComponent<engine::RectTransform>()->GetScreenCorners(corners);
  return (corners[0] + corners[2]) * 0.5f;
}

class SessionTest : public EngineTest {
 protected:
  SessionTest() { engine::PlayerPrefs::Open(dataDir.path()); }
  ~SessionTest() override { engine::PlayerPrefs::Close(); }

  /// Registers the game's scenes, loads the start-up scene and steps one frame, so the
  /// manager has had its first frame (state Menu). Returns the live instance.
  aimwell::Gamedatamanager* LoadInit() {
    aimwell::RegisterScenes();
    engine.LoadSceneNow(aimwell::INIT_SCENE);
    host.Step(1);
    return aimwell::Gamedatamanager::Instance.get();
  }

  /// A mouse press at `at` in one frame and its release in the next.
  void Click(engine::Vec2 at) {
    engine::InputSystem::Get().SetPointer(at, true);
    host.Step();
    engine::InputSystem::Get().SetPointer(at, false);
    host.Step();
  }

  /// Replaces (or adds) a scene with one that builds nothing, for tests that only care
  /// about the load itself.
  static void RegisterEmptyScene(const std::string& name) {
    engine::SceneManager::RegisterScene(name, [](engine::Scene&) {});
  }

  TempDir dataDir;  // removed after the destructor has closed the store in it
};

}  // namespace testsupport
