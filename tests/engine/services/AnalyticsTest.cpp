// The local analytics service: one JSON line per event in the data folder, a bounded
// file, and the log line of every event.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "engine/storage/Json.h"
#include "support/Child.h"
#include "support/EngineFixture.h"
#include "support/Process.h"

namespace {

namespace fs = std::filesystem;

struct Silent : engine::AnalyticsService {
  engine::Status LogEvent(std::string_view, std::string_view, float) override { return {}; }
};

class AnalyticsTest : public testsupport::EngineTest {
 protected:
  AnalyticsTest() {
    engine::Log::SetMinimumLevel(engine::LogLevel::Info);  // the information lines are checked here
    std::string pattern = (fs::temp_directory_path() / "aimwell-analytics-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) dir = made;
  }
  ~AnalyticsTest() override {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  std::vector<std::string> Lines(const std::string& name = engine::ANALYTICS_FILE_NAME) const {
    std::ifstream in(fs::path(dir) / name);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }

  std::string dir;
};

TEST_F(AnalyticsTest, EachEventIsOneJsonLineAndOneInformationLogLine) {
  engine::LogCapture log;
  {
    auto service = engine::CreateFileAnalytics(dir);
    service->LogEvent("menu_mode_flicking", "FTUE", 100.0f);
    service->LogEvent("name with \"quotes\"", "FTUE", 100.0f);
  }  // the queue is written before the service goes
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  auto first = engine::ParseJson(lines[0]);
  ASSERT_TRUE(first.ok()) << lines[0];
  EXPECT_EQ(first.value().Find("event")->asString(), "menu_mode_flicking");
  EXPECT_EQ(first.value().Find("params")->Find("FTUE")->asNumber(), 100.0);
  EXPECT_EQ(first.value().Find("time")->asString().size(), 20u);  // 2026-01-31T12:00:00Z
  auto second = engine::ParseJson(lines[1]);
  ASSERT_TRUE(second.ok()) << lines[1];
  EXPECT_EQ(second.value().Find("event")->asString(), "name with \"quotes\"");
  EXPECT_EQ(log.Count(engine::LogLevel::Info), 2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Analytics event: menu_mode_flicking (FTUE = 100)"));
}

TEST_F(AnalyticsTest, TheFileIsRotatedSoTheTwoFilesStayBounded) {
  constexpr std::uintmax_t LIMIT = 400;
  {
    auto service = engine::CreateFileAnalytics(dir, LIMIT);
    for (int i = 0; i < 40; ++i) service->LogEvent("event_" + std::to_string(i), "FTUE", 100.0f);
  }
  const fs::path current = fs::path(dir) / engine::ANALYTICS_FILE_NAME;
  const fs::path old = fs::path(dir) / (std::string(engine::ANALYTICS_FILE_NAME) + ".1");
  EXPECT_LE(fs::file_size(current), LIMIT);
  EXPECT_LE(fs::file_size(old), LIMIT);
  // The newest event is kept.
  const std::vector<std::string> lines = Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("event_39"), std::string::npos);
}

// Every line of the file reads as one event; the last is `last`.
void ExpectWholeLines(const std::vector<std::string>& lines, const std::string& last) {
  ASSERT_FALSE(lines.empty());
  for (const std::string& line : lines) EXPECT_TRUE(engine::ParseJson(line).ok()) << "a cut line: " << line;
  EXPECT_NE(lines.back().find(last), std::string::npos) << lines.back();
}

// A write that fails part way (the file may grow no further, as on a full disk) is
// cut back off the file and reported to a confirmed event; the next event then starts
// a line of its own.
TEST_F(AnalyticsTest, AFailedWriteLeavesOnlyWholeLines) {
#ifdef _WIN32
  GTEST_SKIP() << "needs a file-size limit (RLIMIT_FSIZE); Windows has none";
#else
  const fs::path file = fs::path(dir) / engine::ANALYTICS_FILE_NAME;
  {
    auto service = engine::CreateFileAnalytics(dir);
    service->LogEvent("before", "FTUE", 100.0f);
  }
  const std::uintmax_t before = fs::file_size(file);
  // The limit holds for a whole process: the service runs in a second one, this test
  // program run again, whose own engine completes the task.
  testsupport::Child full("full", dir, [this](testsupport::Child&, const std::string& dir) {
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
    const auto size = static_cast<rlim_t>(fs::file_size(fs::path(dir) / engine::ANALYTICS_FILE_NAME));
    const rlimit limit{size + 20, size + 20};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
    auto service = engine::CreateFileAnalytics(dir);
    engine::Task<engine::Status> written = service->LogEventConfirmed("completed_all_modes", "FTUE", 100.0f);
    for (int i = 0; i < 500 && !written.IsCompleted(); ++i) {
      host.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!written.IsCompleted()) return 11;
    return written.result().ok() ? 12 : 0;
  });
  ASSERT_EQ(full.Join(), 0);
  EXPECT_EQ(fs::file_size(file), before);  // nothing of the failed line is left
  {
    auto service = engine::CreateFileAnalytics(dir);
    service->LogEvent("after", "FTUE", 100.0f);
  }
  ExpectWholeLines(Lines(), "after");
  EXPECT_EQ(Lines().size(), 2u);

  // A line cut by a kill in the middle of a write: the next event is not glued to it.
  {
    std::ofstream cut(file, std::ios::app | std::ios::binary);
    cut << R"({"event":"cut","par)";
  }
  {
    auto service = engine::CreateFileAnalytics(dir);
    service->LogEvent("next", "FTUE", 100.0f);
  }
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2], R"({"event":"cut","par)");
  EXPECT_TRUE(engine::ParseJson(lines[3]).ok()) << lines[3];
#endif
}

// Rotation keeps the two files within their bound whatever it finds: a file already
// far over it is not kept, and something in the way of ".1" empties the file instead.
TEST_F(AnalyticsTest, RotationKeepsTheBoundWhateverIsInTheWay) {
  constexpr std::uintmax_t LIMIT = 400;
  const fs::path current = fs::path(dir) / engine::ANALYTICS_FILE_NAME;
  const fs::path old = fs::path(dir) / (std::string(engine::ANALYTICS_FILE_NAME) + ".1");
  struct Case {
    const char* name;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"AFileOfThreeGigabytes", [&] { std::ofstream(current).close(), fs::resize_file(current, 3ull << 30); }},
      {"AFolderInPlaceOfTheOldFile",
       [&] {
         fs::create_directories(old / "inside");
         std::ofstream(current) << std::string(LIMIT - 10, 'x') << "\n";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.make();
    {
      // One event while the log is captured (the capture is for one thread at a time)...
      engine::LogCapture log;
      { engine::CreateFileAnalytics(dir, LIMIT)->LogEvent("event_0", "FTUE", 100.0f); }
      EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "was emptied"));
    }
    {
      // ...and more, the bound holding all the while.
      auto service = engine::CreateFileAnalytics(dir, LIMIT);
      for (int i = 1; i < 20; ++i) service->LogEvent("event_" + std::to_string(i), "FTUE", 100.0f);
    }
    EXPECT_LE(fs::file_size(current), LIMIT);
    if (fs::is_regular_file(old)) {
      EXPECT_LE(fs::file_size(old), LIMIT);
    }
    ExpectWholeLines(Lines(), "event_19");
    std::error_code ec;
    fs::remove_all(old, ec);
    fs::remove(current, ec);
  }
  EXPECT_FALSE(fs::exists(old));
}

TEST_F(AnalyticsTest, AnUnwritableFolderIsAWarningNotAFailure) {
  engine::LogCapture log;
  {
    auto service = engine::CreateFileAnalytics((fs::path(dir) / "missing" / "deeper").string());
    service->LogEvent("lost", "FTUE", 100.0f);
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Info), 1);
}

TEST_F(AnalyticsTest, TheFacadeUsesTheInstalledServiceOrOnlyLogs) {
  {
    engine::LogCapture log;
    engine::Analytics::LogEvent("no_service", "FTUE", 100.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Info), 1);
  }
  engine.InstallService<engine::AnalyticsService>(engine::CreateFileAnalytics(dir));
  engine::Analytics::LogEvent("with_service", "FTUE", 100.0f);
  engine.InstallService<engine::AnalyticsService>(std::make_unique<Silent>());  // the file one written and gone
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("with_service"), std::string::npos);
}

}  // namespace
