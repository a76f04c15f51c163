/*
 * Checks how the data folder is chosen and created: a given folder comes first, then
 * XDG_DATA_HOME, then the system's own place. A table of cases runs through one parameterised
 * test, which builds the environment below a temporary folder, resolves the folder and opens the
 * preference store in it. Separate tests cover the failures, where the error has to name the
 * missing variable or the path. The environment belongs to the whole process, so the changes are
 * made through ScopedEnv.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "StorageTestSupport.h"
#include "engine/storage/PlayerPrefs.h"

namespace storagetest {
namespace {

namespace fs = std::filesystem;

// Without XDG_DATA_HOME the system's own place: ~/.local/share/aimwell from HOME on
// Linux, %LOCALAPPDATA%\Aimwell on Windows.
#ifdef _WIN32
constexpr const char* SYSTEM_VAR = "LOCALAPPDATA";
constexpr const char* SYSTEM_DEFAULT = "/home/Aimwell";
#else
constexpr const char* SYSTEM_VAR = "HOME";
// It begins with /home because the cases set the variable to that folder. The temporary path is
// put in front before comparing.
constexpr const char* SYSTEM_DEFAULT = "/home/.local/share/aimwell";
#endif

// Paths in a case are relative to the test's temporary folder; "@" stands for "unset";
// `home` is the value of SYSTEM_VAR, and an empty `expected` is SYSTEM_DEFAULT.
struct DataDirCase {
  const char* name;
  const char* overrideDir;
  const char* xdgDataHome;
  const char* home;
  const char* expected;
};

class ResolveDataDirTest : public ::testing::TestWithParam<DataDirCase> {};

// Keeps unset and empty apart: "@" gives no value, "" gives an empty one. "/xdg" becomes a folder
// below the temporary one, while "relative/xdg" stays as it is.
std::optional<std::string> Under(const TempDir& tmp, const char* relative) {
  if (std::string(relative) == "@") return std::nullopt;
  if (std::string(relative).empty()) return std::string();
  if (relative[0] != '/') return std::string(relative);  // kept relative on purpose
  return tmp.path() + relative;
}

TEST_P(ResolveDataDirTest, PicksAndCreatesTheFolder) {
  const DataDirCase& c = GetParam();
  TempDir tmp;
  const auto xdg = Under(tmp, c.xdgDataHome);
  const auto home = Under(tmp, c.home);
  ScopedEnv xdgEnv("XDG_DATA_HOME", xdg ? xdg->c_str() : nullptr);
  ScopedEnv homeEnv(SYSTEM_VAR, home ? home->c_str() : nullptr);

  const std::string overrideDir = c.overrideDir[0] ? tmp.path() + c.overrideDir : "";
  engine::Result<std::string> dir = engine::ResolveDataDir(overrideDir);
  ASSERT_TRUE(dir.ok()) << dir.error();
  const std::string expected = tmp.path() + (c.expected[0] ? c.expected : SYSTEM_DEFAULT);
  // Normalising removes doubled slashes, so the case with "/xdg/" does not depend on how the parts
  // were joined.
  EXPECT_EQ(fs::path(dir.value()).lexically_normal(), fs::path(expected).lexically_normal());
  EXPECT_TRUE(fs::is_directory(expected));
  // The folder is usable as a store location.
  EXPECT_TRUE(engine::PlayerPrefs::Open(dir.value()).ok());
  engine::PlayerPrefs::Close();
  engine::PlayerPrefs::DeleteAll();
  EXPECT_TRUE(fs::exists(expected + "/prefs.sqlite3"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResolveDataDirTest,
    ::testing::Values(DataDirCase{"OverrideWinsAndGetsItsParents", "/given/a/b", "/xdg", "/home", "/given/a/b"},
                      DataDirCase{"XdgDataHome", "", "/xdg", "/home", "/xdg/aimwell"},
                      DataDirCase{"XdgWithTrailingSlash", "", "/xdg/", "/home", "/xdg/aimwell"},
                      DataDirCase{"RelativeXdgIsIgnored", "", "relative/xdg", "/home", ""},
                      DataDirCase{"EmptyXdgFallsBackToHome", "", "", "/home", ""},
                      DataDirCase{"NoXdgFallsBackToHome", "", "@", "/home", ""}),
    [](const ::testing::TestParamInfo<DataDirCase>& info) { return std::string(info.param.name); });

// The variables of both platforms are cleared, so the same test leaves no place to fall back to on
// either.
TEST(ResolveDataDirErrors, NoHomeAndNoXdgIsAnError) {
  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  ScopedEnv home("HOME", nullptr);
  ScopedEnv local("LOCALAPPDATA", nullptr);
  ScopedEnv profile("USERPROFILE", nullptr);
  engine::Result<std::string> dir = engine::ResolveDataDir("");
  EXPECT_FALSE(dir.ok());
  EXPECT_NE(dir.error().find(SYSTEM_VAR), std::string::npos) << dir.error();
}

TEST(ResolveDataDirErrors, AFolderThatCannotBeCreatedIsAnError) {
  TempDir tmp;
  WriteFile(tmp / "file", "x");
  // The first path is a regular file itself, the second would need that file as its parent folder.
  for (const std::string& bad : {tmp / "file", tmp / "file/below"}) {
    engine::Result<std::string> dir = engine::ResolveDataDir(bad);
    EXPECT_FALSE(dir.ok()) << bad;
    EXPECT_NE(dir.error().find(bad), std::string::npos) << dir.error();
  }
  // A usable form of XDG_DATA_HOME that cannot hold a folder is an error, with no silent move to
  // the system's own place.
  ScopedEnv xdg("XDG_DATA_HOME", (tmp / "file").c_str());
  EXPECT_FALSE(engine::ResolveDataDir("").ok());
}

}  // namespace
}  // namespace storagetest
