#pragma once
// A running engine (headless, 60 fps) with the preference store opened in a fresh
// temporary folder, and the start-up scene's session manager on demand. The store is
// closed and the folder removed when the test ends.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/Scene.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/scenes/Scenes.h"
#include "game/session/Gamedatamanager.h"
#include "support/EngineFixture.h"

namespace testsupport {

/// A folder under /tmp, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "aimwell-test-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) _path = made;
    EXPECT_FALSE(_path.empty()) << "mkdtemp failed";
  }
  ~TempDir() {
    std::error_code ec;
    if (!_path.empty()) std::filesystem::remove_all(_path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return _path; }

 private:
  std::string _path;
};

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
