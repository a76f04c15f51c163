// The program binary cache: the first start compiles and writes one file per program,
// the next loads them without compiling, and a file that is corrupt, truncated or from
// another driver is ignored, compiled anew and rewritten. A loaded program draws what
// the compiled one drew (its uniform blocks are bound again after the load).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProgramCache.h"
#include "support/OffscreenRenderer.h"
#include "support/Process.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}
std::vector<fs::path> CacheFiles(const std::string& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) files.push_back(entry.path());
  return files;
}

// How many programs one frame of a lit mesh behind a camera compiled and loaded, in a
// fresh context and renderer; `drew` is false where the machine has no GL.
struct Start {
  bool drew = false;
  int compiled = 0;
  int loaded = 0;
  bool hasBinaries = false;
  testsupport::Picture picture;
};
Start RunOnce(bool gles) {
  [[maybe_unused]] testsupport::IgnoreLeaksHere ignore;
  testsupport::OffscreenRenderer r(64, 48, gles);
  Start start;
  if (!r.renderer()) return start;
  GameObject* camera = GameObject::Create("Camera");
  camera->SetTag("MainCamera");
  camera->transform().SetPosition(Vec3(0.0f, 0.0f, -4.0f));  // looking at the cube
  camera->AddComponent<Camera>();
  GameObject::Create("Light")->AddComponent<Light>();
  GameObject::Create("Mesh")->AddComponent<MeshRenderer>()->mesh = PrimitiveType::Cube;
  const ProgramBuildCounts before = ProgramBuilds();
  start.picture = r.RenderFrame();
  const ProgramBuildCounts after = ProgramBuilds();
  start.drew = true;
  start.compiled = after.compiled - before.compiled;
  start.loaded = after.loaded - before.loaded;
  start.hasBinaries = ProgramBinariesAvailable();
  return start;
}

class ProgramCacheTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { setenv("AIMWELL_SHADER_CACHE", dir.path().c_str(), 1); }
  void TearDown() override { setenv("AIMWELL_SHADER_CACHE", "off", 1); }
  testsupport::TempDir dir;
};

TEST_P(ProgramCacheTest, SecondStartLoadsWhatTheFirstWrote) {
  const Start first = RunOnce(GetParam());
  if (!first.drew) GTEST_SKIP() << "no GL context on this machine";
  if (!first.hasBinaries) GTEST_SKIP() << "the context offers no program binary format";
  ASSERT_GT(first.compiled, 0);
  EXPECT_EQ(first.loaded, 0);
  const auto files = CacheFiles(dir.path());
  EXPECT_EQ(static_cast<int>(files.size()), first.compiled);  // one file a program, no temporary left
  for (const auto& f : files) EXPECT_EQ(f.extension(), ".bin") << f;

  const Start second = RunOnce(GetParam());
  EXPECT_EQ(second.compiled, 0);
  EXPECT_EQ(second.loaded, first.compiled);
  // The same picture, with the cube in it (its middle is not the background).
  ASSERT_EQ(second.picture.rgba.size(), first.picture.rgba.size());
  EXPECT_TRUE(second.picture.rgba == first.picture.rgba);
  const auto middle = static_cast<std::size_t>((24 * 64 + 32) * 4);
  const auto corner = std::size_t{0};
  EXPECT_NE(first.picture.rgba[middle], first.picture.rgba[corner]);
}

// Each case spoils every cache file its own way; the next start must compile them all,
// write good files again, and the start after must load them all.
TEST_P(ProgramCacheTest, SpoiltFilesAreRebuiltAndRewritten) {
  struct Case {
    const char* name;
    std::function<std::string(std::string)> spoil;
  };
  const Case cases[] = {
      {"truncated", [](std::string b) { return b.substr(0, b.size() / 2); }},
      {"empty", [](const std::string&) { return std::string(); }},
      {"binary corrupted",
       [](std::string b) {
         for (std::size_t i = b.size() - 64; i < b.size(); ++i) b[i] = static_cast<char>(b[i] ^ 0x5a);
         return b;
       }},
      {"a binary format the driver does not know",
       [](std::string b) {
         // checksum still right: the driver's own refusal (GL_LINK_STATUS) must be seen
         std::size_t i = 0;
         for (int lines = 0; lines < 4 && i < b.size(); ++i)  // the magic and the three driver lines
           if (b[i] == '\n') ++lines;
         for (std::size_t k = i; k < i + 4 && k < b.size(); ++k) b[k] = '\x7f';
         return b;
       }},
      {"another driver",
       [](std::string b) {
         std::size_t i = 0;  // the vendor line follows the magic line
         while (i < b.size() && b[i] != '\n') ++i;
         for (++i; i < b.size() && b[i] != '\n'; ++i) b[i] = 'X';
         return b;
       }},
  };
  const Start first = RunOnce(GetParam());
  if (!first.drew) GTEST_SKIP() << "no GL context on this machine";
  if (!first.hasBinaries) GTEST_SKIP() << "the context offers no program binary format";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& f : CacheFiles(dir.path())) WriteAll(f, c.spoil(ReadAll(f)));
    const Start spoilt = RunOnce(GetParam());
    EXPECT_EQ(spoilt.compiled, first.compiled);
    EXPECT_EQ(spoilt.loaded, 0);
    EXPECT_EQ(static_cast<int>(CacheFiles(dir.path()).size()), first.compiled);
    const Start after = RunOnce(GetParam());
    EXPECT_EQ(after.compiled, 0);
    EXPECT_EQ(after.loaded, first.compiled);
  }
}

TEST_P(ProgramCacheTest, OffWritesNothing) {
  setenv("AIMWELL_SHADER_CACHE", "off", 1);
  const Start start = RunOnce(GetParam());
  if (!start.drew) GTEST_SKIP() << "no GL context on this machine";
  EXPECT_EQ(start.loaded, 0);
  EXPECT_TRUE(CacheFiles(dir.path()).empty());
}

INSTANTIATE_TEST_SUITE_P(Contexts, ProgramCacheTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Gles" : "DesktopGl"; });

}  // namespace
