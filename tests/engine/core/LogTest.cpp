// The log: levels, the form of a line, thread names, and the rotated log file.

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/LogFile.h"

namespace {

using engine::Log;
using engine::LogLevel;

// Reads the whole file unchanged, since binary mode does no newline translation. A missing file
// gives an empty string, just as an empty file does.
std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Owns a fresh directory for one test and deletes it with everything inside when the test ends,
// also when an ASSERT returns early.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "aimwell-log-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so it needs the writable buffer of pattern, which holds
    // the real name afterwards. On failure path stays empty.
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    // The error_code overload reports a failure instead of throwing, which matters in a
    // destructor.
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

// Sets the minimum level for one test and puts the previous one back.
class LevelScope {
 public:
  // _old is initialised before the body runs, so it holds the level from before the change.
  explicit LevelScope(LogLevel level) : _old(Log::minimumLevel()) { Log::SetMinimumLevel(level); }
  ~LevelScope() { Log::SetMinimumLevel(_old); }

 private:
  LogLevel _old;
};

TEST(LogTest, LineCarriesUtcTimeLevelAndThread) {
  struct Case {
    long long ms;
    LogLevel level;
    std::string expected;
  };
  // The time is passed in as milliseconds since the Unix epoch, so the results don't depend on the
  // clock. The cases cover a leap day in a century year and both sides of a year's end. For -1 the
  // division must round down: second -1 and millisecond 999, not second 0 and millisecond -1.
  const std::vector<Case> cases = {
      {0, LogLevel::Info, "1970-01-01T00:00:00.000Z [info] [main] hello"},
      {951782400123, LogLevel::Warning, "2000-02-29T00:00:00.123Z [warning] [main] hello"},
      {1798761599999, LogLevel::Error, "2026-12-31T23:59:59.999Z [error] [main] hello"},
      {1798761600000, LogLevel::Debug, "2027-01-01T00:00:00.000Z [debug] [main] hello"},
      {-1, LogLevel::Info, "1969-12-31T23:59:59.999Z [info] [main] hello"},
  };
  for (const Case& c : cases) EXPECT_EQ(Log::FormatLine(c.level, "hello", "main", c.ms), c.expected);
}

TEST(LogTest, LevelsParseInAnyCaseAndFilter) {
  EXPECT_EQ(engine::ParseLogLevel("debug"), LogLevel::Debug);
  EXPECT_EQ(engine::ParseLogLevel("INFO"), LogLevel::Info);
  EXPECT_EQ(engine::ParseLogLevel("Warn"), LogLevel::Warning);
  EXPECT_EQ(engine::ParseLogLevel("warning"), LogLevel::Warning);
  EXPECT_EQ(engine::ParseLogLevel("error"), LogLevel::Error);
  EXPECT_EQ(engine::ParseLogLevel(""), std::nullopt);
  EXPECT_EQ(engine::ParseLogLevel("verbose"), std::nullopt);

  // With Warning as the minimum, the first two messages below are dropped, so the capture holds
  // two lines and "w" is at index 0.
  LevelScope warning(LogLevel::Warning);
  engine::LogCapture log;
  Log::Debug("d");
  Log::Info("i");
  Log::Warning("w");
  Log::Error("e");
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0].message, "w");
  // Lowering the level again affects messages logged from here on. The scope above still restores
  // the level that was set before the test.
  Log::SetMinimumLevel(LogLevel::Debug);
  Log::Debug("d");
  EXPECT_TRUE(log.Contains(LogLevel::Debug, "d"));
}

TEST(LogTest, ThreadsAreNamedOrNumbered) {
  std::string named, unnamed, again;
  // The name belongs to the thread that sets it, so each case runs in a thread of its own. join()
  // makes the captured strings safe to read afterwards.
  std::thread([&] {
    Log::SetThreadName("prefs");
    named = Log::threadName();
  }).join();
  std::thread([&] {
    // No name was set in this thread, so a generated one is returned. Asking twice checks that it
    // is kept rather than numbered anew on each call.
    unnamed = Log::threadName();
    again = Log::threadName();
  }).join();
  EXPECT_EQ(named, "prefs");
  // rfind with position 0 can only match at the start, so this is a prefix test.
  EXPECT_EQ(unnamed.rfind("thread-", 0), 0u) << unnamed;
  EXPECT_EQ(unnamed, again);
}

TEST(LogTest, FileGetsWholeLinesAndIsRotatedBySize) {
  ScratchDir dir;
  const std::filesystem::path path = dir.path / "state" / "aimwell.log";
  // A file bigger than the limit from an earlier run is rotated when opened.
  {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << std::string(200, 'x') << "\n";
  }
  // The limits are 100 bytes per file and two rotated files kept.
  auto opened = engine::LogFile::Open(path.string(), {100, 2});
  ASSERT_TRUE(opened.ok()) << opened.error();
  EXPECT_EQ(engine::LogFile::path(), path.string());
  // 200 characters and the newline: the old content moved to .1 whole, without being cut to the
  // limit.
  EXPECT_EQ(Read(path.string() + ".1").size(), 201u);
  EXPECT_EQ(Read(path), "");

  const std::string line = std::string(39, 'a') + "\n";  // 40 bytes: two fit in 100
  for (int i = 0; i < 7; ++i) engine::LogFile::Append(line);
  engine::LogFile::Close();
  // 7 lines: 2 in each of the current file, .1 and .2; the oldest (and the file from
  // before) were dropped, since two rotated files are kept.
  EXPECT_EQ(Read(path), line);
  EXPECT_EQ(Read(path.string() + ".1"), line + line);
  EXPECT_EQ(Read(path.string() + ".2"), line + line);
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".3"));
  EXPECT_EQ(engine::LogFile::path(), "");
  // Closed: nothing more is written.
  engine::LogFile::Append(line);
  EXPECT_EQ(Read(path), line);
}

TEST(LogTest, DefaultSinkWritesFormattedLinesToTheFile) {
  ScratchDir dir;
  const std::filesystem::path path = dir.path / "aimwell.log";
  ASSERT_TRUE(engine::LogFile::Open(path.string()).ok());
  LevelScope info(LogLevel::Info);
  Log::SetThreadName("main");
  Log::Info("offline: no server configured");
  // The second thread logs under its own name into the same file. It is joined before Close,
  // because a line appended after closing would not be written.
  std::thread([] {
    Log::SetThreadName("http");
    Log::Warning("slow answer");
  }).join();
  engine::LogFile::Close();
  const std::string text = Read(path);
  // The line was stamped with the real time, so the search starts at the Z that ends the
  // timestamp.
  EXPECT_NE(text.find("Z [info] [main] offline: no server configured\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Z [warning] [http] slow answer\n"), std::string::npos) << text;
}

TEST(LogTest, FileThatCannotBeOpenedSaysWhy) {
  ScratchDir dir;
  // A regular file stands where the log's directory would have to be, so opening fails whatever
  // the user's permissions are.
  std::ofstream(dir.path / "file") << "x";
  auto opened = engine::LogFile::Open((dir.path / "file" / "aimwell.log").string());
  EXPECT_FALSE(opened.ok());
  EXPECT_NE(opened.error().find("log"), std::string::npos) << opened.error();
  EXPECT_EQ(engine::LogFile::path(), "");
}

// An absolute XDG_STATE_HOME holds the log; one that is not absolute is invalid by the
// base-directory rules and the system's default is used (on Windows the records'
// folder, %LOCALAPPDATA%\Aimwell, where a path without a drive is not absolute).
TEST(LogTest, DefaultPathFollowsXdgStateHome) {
  const char* old = std::getenv("XDG_STATE_HOME");
  // The value is copied because setenv may invalidate the pointer from getenv. After that, old
  // serves only to tell whether the variable was set.
  const std::string saved = old ? old : "";
#ifdef _WIN32
  const std::string absolute = "C:/var/tmp/state";
  const char* local = std::getenv("LOCALAPPDATA");
  const std::string fallback =
      local ? std::filesystem::path(local).generic_string() + "/Aimwell/aimwell.log" : std::string();
  const std::vector<std::string> ignored = {"relative/state", "/var/tmp/state"};
#else
  const std::string absolute = "/var/tmp/state";
  const char* home = std::getenv("HOME");
  const std::string fallback = home ? std::string(home) + "/.local/state/aimwell/aimwell.log" : std::string();
  const std::vector<std::string> ignored = {"relative/state"};
#endif
  setenv("XDG_STATE_HOME", absolute.c_str(), 1);
  EXPECT_EQ(engine::DefaultLogFilePath(), absolute + "/aimwell/aimwell.log");
  for (const std::string& value : ignored) {
    setenv("XDG_STATE_HOME", value.c_str(), 1);
    // Without a home directory in the environment there is no known default to compare with, so
    // the check is skipped.
    if (!fallback.empty()) {
      EXPECT_EQ(engine::DefaultLogFilePath(), fallback) << value;
    }
  }
  // An unset variable is removed again rather than set to an empty string, so later tests see the
  // environment as it was.
  if (old)
    setenv("XDG_STATE_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_STATE_HOME");
}

}  // namespace
