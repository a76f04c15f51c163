#pragma once
// A running engine (headless, 60 fps) with the preference store opened in a fresh
// temporary folder, and the start-up scene's session manager on demand. The store is
// closed and the folder removed when the test ends.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/scenes/Scenes.h"
#include "game/session/Gamedatamanager.h"
#include "support/EngineFixture.h"
#include "support/Process.h"

namespace testsupport {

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

  /// Replaces (or adds) a scene with one that builds nothing, for tests that only care
  /// about the load itself.
  static void RegisterEmptyScene(const std::string& name) {
    engine::SceneManager::RegisterScene(name, [](engine::Scene&) {});
  }

  TempDir dataDir;  // removed after the destructor has closed the store in it
};

}  // namespace testsupport
