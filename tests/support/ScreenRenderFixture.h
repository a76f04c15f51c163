#pragma once
// The game's screens through the GL renderer in a hidden offscreen context at the
// test's window size (its parameter), with the input system told that size and the
// preference store opened in a fresh temporary folder. A machine without a GL context
// skips the test.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "engine/input/Input.h"
#include "engine/render/Screenshot.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/scenes/Scenes.h"
#include "support/OffscreenRenderer.h"
#include "support/Picture.h"
#include "support/Process.h"

namespace testsupport {

struct WindowSize {
  int width;
  int height;
};
inline void PrintTo(const WindowSize& s, std::ostream* os) { *os << s.width << "x" << s.height; }
inline std::string SizeText(const WindowSize& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }
/// Names each instance by its size ("1280x720").
inline std::string WindowSizeName(const ::testing::TestParamInfo<WindowSize>& info) { return SizeText(info.param); }

// The leak exemption is constructed before the context and ends after it, so it
// covers the context's whole life.
class ScreenRenderTest : public ::testing::TestWithParam<WindowSize>,
                         private IgnoreLeaksHere,
                         public OffscreenRenderer {
 protected:
  ScreenRenderTest() : OffscreenRenderer(GetParam().width, GetParam().height), size(GetParam()) {
    if (!renderer()) return;
    engine::InputSystem::Get().SetScreenSize(size.width, size.height);
    engine::PlayerPrefs::Open(dataDir.path());
  }
  // The store closes and the engine goes before the folder is removed.
  ~ScreenRenderTest() override {
    engine::PlayerPrefs::Close();
    ShutDown();
  }

  void SetUp() override {
    if (!renderer()) GTEST_SKIP() << "no GL context on this machine";
  }

  /// Registers the game's scenes, loads the start-up scene and runs `frames` frames.
  void LoadInitScene(int frames = 1) {
    aimwell::RegisterScenes();
    engine->LoadSceneNow(aimwell::INIT_SCENE);
    host->Step(frames);
  }

  /// After a failure, writes the picture to <name>.actual.png in the working folder.
  void KeepOnFailure(const Picture& p, const std::string& name) const {
    if (!HasFailure()) return;
    (void)engine::WritePng(name + ".actual.png", p.rgba, p.width, p.height);
  }

  /// <AIMWELL_SCREENSHOT_DIR>/<stem>-<width>x<height>.png, where pictures are written
  /// to be looked at; empty when that variable is unset.
  std::string ScreenshotPath(const std::string& stem) const {
    const char* dir = std::getenv("AIMWELL_SCREENSHOT_DIR");
    if (!dir) return {};
    return std::string(dir) + "/" + stem + "-" + SizeText(size) + ".png";
  }

  WindowSize size;
  TempDir dataDir;
};

}  // namespace testsupport
