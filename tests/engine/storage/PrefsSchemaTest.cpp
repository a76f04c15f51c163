// Stores this game did not lay out itself: a prefs table with more columns or its
// columns in another order is used as it is; a store written by a newer game, or one
// that cannot be written here, is read and shown but never written or moved aside.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <pwd.h>
#endif
#include <sqlite3.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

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

void RunSql(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << sql;
  sqlite3_free(error);
  sqlite3_close(db);
}

// The first column of the first row of `sql`, as text.
std::string QueryText(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  std::string out = "(no row)";
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    out = text ? text : "(null)";
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return out;
}

// A store with records, written by this game and closed.
void WriteRecords(const std::string& dir) {
  ASSERT_TRUE(PlayerPrefs::Open(dir).ok());
  PlayerPrefs::SetInt("HighScore_Flicking", 900);
  PlayerPrefs::SetString("History_Flicking", R"({"sessions":[]})");
  PlayerPrefs::SetFloat("MasterSensitivity", 0.5f);
  ASSERT_TRUE(PlayerPrefs::Close().ok());
  PlayerPrefs::DeleteAll();
}

struct LayoutCase {
  const char* name;
  std::function<void(const std::string& dir, const std::string& file)> make;
};

class PrefsLayoutTest : public PrefsTest, public ::testing::WithParamInterface<LayoutCase> {};

// Every record is kept and the store is written as usual; a row's other columns keep
// their values when this game rewrites the row.
TEST_P(PrefsLayoutTest, ATableWithTheThreeColumnsIsUsedAsItIs) {
  GetParam().make(dir.path(), File());
  LogCapture log;
  ASSERT_TRUE(PlayerPrefs::Open(dir.path()).ok()) << PlayerPrefs::openError();
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_TRUE(dir.Matching("prefs.sqlite3.corrupt").empty());
  EXPECT_EQ(PlayerPrefs::GetInt("HighScore_Flicking"), 900);
  EXPECT_EQ(PlayerPrefs::GetString("History_Flicking"), R"({"sessions":[]})");
  EXPECT_EQ(PlayerPrefs::GetFloat("MasterSensitivity"), 0.5f);

  PlayerPrefs::SetInt("HighScore_Flicking", 950);
  PlayerPrefs::SetInt("HighScore_Tracking", 10);
  ASSERT_TRUE(PlayerPrefs::Save().ok());
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("HighScore_Flicking"), 950);
  EXPECT_EQ(PlayerPrefs::GetInt("HighScore_Tracking"), 10);
  EXPECT_EQ(PlayerPrefs::GetFloat("MasterSensitivity"), 0.5f);
  PlayerPrefs::Close();
  EXPECT_EQ(QueryText(File(), "SELECT note FROM prefs WHERE key = 'HighScore_Flicking'"), "kept");
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PrefsLayoutTest,
    ::testing::Values(LayoutCase{"ExtraColumn",
                                 [](const std::string& dir, const std::string& file) {
                                   WriteRecords(dir);
                                   RunSql(file,
                                          "ALTER TABLE prefs ADD COLUMN updated_at INTEGER; "
                                          "ALTER TABLE prefs ADD COLUMN note TEXT NOT NULL DEFAULT 'kept'");
                                 }},
                      LayoutCase{"ColumnsInAnotherOrder",
                                 [](const std::string&, const std::string& file) {
                                   RunSql(file,
                                          "CREATE TABLE prefs (note TEXT DEFAULT 'kept', value, "
                                          "type INTEGER NOT NULL, key TEXT PRIMARY KEY NOT NULL); "
                                          "INSERT INTO prefs (key, type, value) VALUES ('HighScore_Flicking', 0, 900), "
                                          "('History_Flicking', 2, '{\"sessions\":[]}'), "
                                          "('MasterSensitivity', 1, 0.5)");
                                 }}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST_F(PrefsTest, OpeningMarksTheStoreWithItsVersion) {
  Open();
  PlayerPrefs::Close();
  EXPECT_EQ(QueryText(File(), "PRAGMA user_version"), "1");
}

struct ReadOnlyCase {
  const char* name;
  std::function<void(const std::string& file)> make;  // from a store with records
  const char* reason;                                 // in the message
  bool shown = true;                                  // false: nothing this game can read in it
};

class PrefsReadOnlyTest : public PrefsTest, public ::testing::WithParamInterface<ReadOnlyCase> {};

// The records are shown; what the game writes stays in memory, every commit says why
// it was not kept, and the file is left exactly as it was.
TEST_P(PrefsReadOnlyTest, IsReadAndShownButNeverWrittenOrMovedAside) {
  WriteRecords(dir.path());
  GetParam().make(File());
  const std::string before = ReadFile(File());

  {
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::Open(dir.path()).ok());
    EXPECT_TRUE(PlayerPrefs::readOnly());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is read-only")) << PlayerPrefs::openError();
    EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().reason)) << PlayerPrefs::openError();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "new ones are not kept"));
  }
  EXPECT_EQ(PlayerPrefs::GetInt("HighScore_Flicking"), GetParam().shown ? 900 : 0);
  EXPECT_EQ(PlayerPrefs::GetFloat("MasterSensitivity"), GetParam().shown ? 0.5f : 0.0f);

  std::optional<engine::Status> outcome;
  PlayerPrefs::Update([](engine::PrefsEdit& edit) { edit.SetInt("HighScore_Flicking", 1000); },
                      [&](const engine::Status& s) { outcome = s; });
  EXPECT_EQ(PlayerPrefs::GetInt("HighScore_Flicking"), 1000);  // the session goes on in memory
  PlayerPrefs::DeliverCompletions();
  ASSERT_TRUE(outcome.has_value());
  EXPECT_FALSE(outcome->ok());
  EXPECT_NE(outcome->error().find("read-only"), std::string::npos) << outcome->error();
  PlayerPrefs::Close();

  EXPECT_TRUE(dir.Matching("prefs.sqlite3.corrupt").empty());
  EXPECT_EQ(ReadFile(File()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, PrefsReadOnlyTest,
    ::testing::Values(
        ReadOnlyCase{"WrittenByANewerGame", [](const std::string& file) { RunSql(file, "PRAGMA user_version = 7"); },
                     "newer version"},
        ReadOnlyCase{"NewerGameWithAnotherTableLayout",
                     [](const std::string& file) {
                       RunSql(file,
                              "PRAGMA user_version = 7; ALTER TABLE prefs RENAME COLUMN value TO v; "
                              "CREATE TABLE sessions (id INTEGER PRIMARY KEY)");
                     },
                     "newer version", false},
        ReadOnlyCase{"KeyIsNotUnique",
                     [](const std::string& file) {
                       RunSql(file,
                              "CREATE TABLE copy (key TEXT, type INTEGER, value); INSERT INTO copy SELECT key, type, "
                              "value FROM prefs; DROP TABLE prefs; ALTER TABLE copy RENAME TO prefs");
                     },
                     "no unique key"}),
    [](const ::testing::TestParamInfo<ReadOnlyCase>& info) { return std::string(info.param.name); });

// Another process holds the store under an exclusive lock: its records, checkpointed
// into the file, are still shown.
TEST_F(PrefsTest, AStoreLockedByAnotherProcessIsReadAsItIs) {
  WriteRecords(dir.path());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
            SQLITE_OK);
  {
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::Open(dir.path()).ok());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is read-only (it cannot be written")) << PlayerPrefs::openError();
  }
  EXPECT_TRUE(PlayerPrefs::readOnly());
  EXPECT_EQ(PlayerPrefs::GetInt("HighScore_Flicking"), 900);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_TRUE(dir.Matching("prefs.sqlite3.corrupt").empty());
}

// A store in a folder the player may not write to (and a file they made read-only)
// is read; nothing is created beside it and its mode stays as the player set it.
TEST_F(PrefsTest, AStoreInAReadOnlyFolderIsRead) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX file and folder modes; Windows has none";
#else
  WriteRecords(dir.path());
  ASSERT_EQ(chmod(File().c_str(), 0444), 0);
  ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
  const std::string data = dir.path();
  Child game("game", data, [](Child&, const std::string& data) {
    // Root writes anywhere: the game runs as another user, as a player would.
    const passwd* nobody = getpwnam("nobody");
    if (geteuid() == 0 && (!nobody || setuid(nobody->pw_uid) != 0)) return 10;
    LogCapture log;
    if (PlayerPrefs::Open(data).ok()) return 1;
    if (!PlayerPrefs::readOnly() || !log.Contains(LogLevel::Error, "is read-only")) return 2;
    if (PlayerPrefs::GetInt("HighScore_Flicking") != 900) return 3;
    PlayerPrefs::SetInt("HighScore_Flicking", 5);
    PlayerPrefs::Close();
    return 0;
  });
  EXPECT_EQ(game.Join(), 0);
  struct stat st {};
  ASSERT_EQ(stat(File().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
  EXPECT_EQ(dir.Matching("prefs.sqlite3").size(), 1u);  // no log, no index, nothing aside
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(chmod(File().c_str(), 0644), 0);
  Open();
  EXPECT_EQ(PlayerPrefs::GetInt("HighScore_Flicking"), 900);
#endif
}

}  // namespace
}  // namespace storagetest
