// A preference file that is not a usable store is moved aside, reported, and replaced by
// an empty store; the game keeps working.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "PrefsFixture.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::PlayerPrefs;

namespace storagetest {
namespace {

void RunSql(const std::string& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// A real store big enough to span many pages, written through PlayerPrefs.
void WriteLargeStore(const std::string& dir) {
  ASSERT_TRUE(PlayerPrefs::Open(dir).ok());
  for (int i = 0; i < 400; ++i) PlayerPrefs::SetString("Key" + std::to_string(i), std::string(200, 'a' + i % 26));
  PlayerPrefs::Close();
  PlayerPrefs::DeleteAll();
}

struct BadFile {
  const char* name;
  std::function<void(const std::string& dir, const std::string& file)> make;
};

class PrefsRecoveryTest : public PrefsTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(PrefsRecoveryTest, BadFileIsMovedAsideReportedAndReplaced) {
  GetParam().make(dir.path(), File());
  const std::string badBytes = ReadFile(File());
  ASSERT_FALSE(badBytes.empty());

  LogCapture log;
  ASSERT_TRUE(PlayerPrefs::Open(dir.path()).ok());
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  const std::string& message = log.lines().back().message;
  EXPECT_NE(message.find("Preference store " + File() + " is unreadable ("), std::string::npos) << message;
  EXPECT_NE(message.find("moved aside to " + File() + ".corrupt-"), std::string::npos) << message;
  EXPECT_NE(message.find("started empty"), std::string::npos) << message;

  // The old file is kept byte for byte, not deleted.
  const auto aside = dir.Matching("prefs.sqlite3.corrupt-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadFile(dir / aside[0]), badBytes);

  // The new store is empty and works across a restart without further complaint.
  EXPECT_FALSE(PlayerPrefs::HasKey("Key1"));
  PlayerPrefs::SetInt("HighScore_Tracking", 42);
  ASSERT_TRUE(PlayerPrefs::Save().ok());
  log.Clear();
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("HighScore_Tracking"), 42);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(dir.Matching("prefs.sqlite3.corrupt-").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrefsRecoveryTest,
    ::testing::Values(
        BadFile{"Garbage",
                [](const std::string&, const std::string& file) {
                  std::string bytes;
                  for (int i = 0; i < 300; ++i) bytes += "not a database \x01\xfe ";
                  WriteFile(file, bytes);
                }},
        BadFile{"TruncatedDatabase",
                [](const std::string& dir, const std::string& file) {
                  WriteLargeStore(dir);
                  std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
                }},
        BadFile{"TruncatedHeader",
                [](const std::string& dir, const std::string& file) {
                  WriteLargeStore(dir);
                  std::filesystem::resize_file(file, 60);
                }},
        BadFile{"ScribbledPages",
                [](const std::string& dir, const std::string& file) {
                  WriteLargeStore(dir);
                  std::string bytes = ReadFile(file);
                  for (std::size_t i = 4096; i < bytes.size(); i += 4096) bytes.replace(i, 64, std::string(64, '\x5a'));
                  WriteFile(file, bytes);
                }},
        BadFile{"AnotherApplicationsDatabase",
                [](const std::string&, const std::string& file) {
                  RunSql(file, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
                }},
        BadFile{"PrefsTableWithOtherColumns",
                [](const std::string&, const std::string& file) {
                  RunSql(file, "CREATE TABLE prefs (name TEXT PRIMARY KEY, data BLOB);");
                }}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

// A killed game leaves its last save in the write-ahead log beside the file. When the
// main file turns out damaged, the log goes aside with it: replayed into the new, empty
// store it would bring back pages of the old one.
TEST_F(PrefsTest, LeftoverLogOfABadFileGoesAsideWithIt) {
  WriteLargeStore(dir.path());
  const std::string data = dir.path();
  Child game("game", data, [](Child& self, const std::string& data) {
    if (!PlayerPrefs::Open(data).ok()) return 1;
    PlayerPrefs::SetString("Key7", "changed");
    if (!PlayerPrefs::Save().ok()) return 2;
    self.Signal();
    self.Wait();
    return 0;
  });
  ASSERT_TRUE(game.WaitForChild());
  ASSERT_TRUE(game.Kill());
  ASSERT_TRUE(std::filesystem::exists(File() + "-wal"));
  std::string bytes = ReadFile(File());
  for (std::size_t i = 4096; i < bytes.size(); i += 4096) bytes.replace(i, 64, std::string(64, '\x5a'));
  WriteFile(File(), bytes);

  LogCapture log;
  Open();
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  const auto aside = dir.Matching("prefs.sqlite3.corrupt-");
  ASSERT_FALSE(aside.empty());
  const std::string moved = dir / *std::min_element(aside.begin(), aside.end());
  EXPECT_EQ(ReadFile(moved), bytes);  // as found: the log was not checkpointed into it
  EXPECT_TRUE(std::filesystem::exists(moved + "-wal"));
  EXPECT_FALSE(PlayerPrefs::HasKey("Key7"));
  PlayerPrefs::SetInt("Fresh", 1);
  log.Clear();
  Restart();
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("Fresh"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("Key7"));
}

// Rows whose type code and value disagree (written by hand or by a damaged copy) are
// skipped with a warning; the rest of the store is still used and nothing is moved.
TEST_F(PrefsTest, RowsWithAMismatchedTypeAreIgnored) {
  Open();
  PlayerPrefs::SetInt("Good", 5);
  PlayerPrefs::Close();
  RunSql(File(),
         "INSERT INTO prefs VALUES ('IntAsText', 0, 'seven'), ('UnknownType', 9, 1), "
         "('TooBig', 0, 99999999999), ('FloatAsInt', 1, 3)");

  LogCapture log;
  Open();
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "ignored 4 entries"));
  EXPECT_EQ(PlayerPrefs::GetInt("Good"), 5);
  for (const char* key : {"IntAsText", "UnknownType", "TooBig", "FloatAsInt"}) EXPECT_FALSE(PlayerPrefs::HasKey(key));
  EXPECT_TRUE(dir.Matching("prefs.sqlite3.corrupt-").empty());
}

TEST_F(PrefsTest, StoreRunsInWalMode) {
  Open();
  PlayerPrefs::SetInt("Key", 1);
  ASSERT_TRUE(PlayerPrefs::Save().ok());
  // WAL is recorded in the file itself; a second connection sees it.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

}  // namespace
}  // namespace storagetest
