// The local analytics service: one JSON line per event in the data folder, a bounded
// file, and the log line of every event.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "engine/storage/Json.h"
#include "support/EngineFixture.h"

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
