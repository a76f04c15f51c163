// The store across processes: a game killed at any moment, and a second running
// instance sharing the file. The other game is this test program run again (Child),
// handed the data folder.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <string>
#include <thread>

#include "PrefsFixture.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::PlayerPrefs;

namespace storagetest {
namespace {

using PrefsProcessTest = PrefsTest;

TEST_F(PrefsProcessTest, KillLosesOnlyWhatWasNotSaved) {
  const std::string data = dir.path();
  Child game("game", data, [](Child& self, const std::string& data) {
    if (!PlayerPrefs::Open(data).ok()) return 1;
    PlayerPrefs::SetInt("HighScore_Flicking", 100);
    PlayerPrefs::SetString("History_Flicking", "saved");
    if (!PlayerPrefs::Save().ok()) return 2;
    PlayerPrefs::SetInt("HighScore_Flicking", 900);
    PlayerPrefs::SetInt("Unsaved", 1);
    PlayerPrefs::DeleteKey("History_Flicking");
    self.Signal();
    self.Wait();  // killed here
    return 0;
  });
  ASSERT_TRUE(game.WaitForChild());
  ASSERT_TRUE(game.Kill());

  LogCapture log;
  Open();
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("HighScore_Flicking"), 100);
  EXPECT_EQ(PlayerPrefs::GetString("History_Flicking"), "saved");
  EXPECT_FALSE(PlayerPrefs::HasKey("Unsaved"));
}

// Each save writes three keys that belong together; the child saves as fast as it can
// and is killed at varying moments. Whatever survives is one whole save.
TEST_F(PrefsProcessTest, KillDuringSavesLeavesOneWholeSave) {
  const std::string data = dir.path();
  int last = 0;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Child game("game", data, [](Child& self, const std::string& data) {
      if (!PlayerPrefs::Open(data).ok()) return 1;
      const int first = PlayerPrefs::GetInt("A") + 1;
      for (int i = first;; ++i) {
        PlayerPrefs::SetInt("A", i);
        PlayerPrefs::SetString("B", std::to_string(i));
        PlayerPrefs::SetFloat("C", static_cast<float>(i));
        if (!PlayerPrefs::Save().ok()) return 2;
        if (i == first) self.Signal();
      }
    });
    ASSERT_TRUE(game.WaitForChild());
    std::this_thread::sleep_for(std::chrono::microseconds(1500 * round));
    ASSERT_TRUE(game.Kill());

    LogCapture log;
    Open();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    const int a = PlayerPrefs::GetInt("A");
    EXPECT_GT(a, last);
    EXPECT_EQ(PlayerPrefs::GetString("B"), std::to_string(a));
    EXPECT_EQ(PlayerPrefs::GetFloat("C"), static_cast<float>(a));
    last = a;
    Reset();
  }
}

// Two games open the same store; each one's save must keep what the other saved,
// although neither sees the other's keys in memory.
TEST_F(PrefsProcessTest, TwoInstancesSavingDifferentKeysKeepBoth) {
  const std::string data = dir.path();
  Open();
  PlayerPrefs::SetInt("Shared", 1);
  PlayerPrefs::SetInt("ChildDeletes", 1);
  PlayerPrefs::Close();

  Child second("second", data, [](Child& self, const std::string& data) {
    if (!PlayerPrefs::Open(data).ok()) return 1;
    self.Signal();
    self.Wait();  // the parent saves in between
    PlayerPrefs::SetInt("HighScore_Headshot", 700);
    PlayerPrefs::DeleteKey("ChildDeletes");
    if (!PlayerPrefs::Save().ok()) return 2;
    PlayerPrefs::Close();
    return 0;
  });
  ASSERT_TRUE(second.WaitForChild());
  Open();
  PlayerPrefs::SetFloat("MasterSensitivity", 2.5f);
  ASSERT_TRUE(PlayerPrefs::Save().ok());
  ASSERT_TRUE(second.Continue());
  ASSERT_EQ(second.Join(), 0);
  PlayerPrefs::SetString("Review_LastRank", "Rank: 3");  // saved after the child's save
  Restart();

  EXPECT_EQ(PlayerPrefs::GetFloat("MasterSensitivity"), 2.5f);
  EXPECT_EQ(PlayerPrefs::GetInt("HighScore_Headshot"), 700);
  EXPECT_EQ(PlayerPrefs::GetString("Review_LastRank"), "Rank: 3");
  EXPECT_EQ(PlayerPrefs::GetInt("Shared"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("ChildDeletes"));
}

// While another process holds the write lock, Save waits for it instead of failing.
TEST_F(PrefsProcessTest, SaveWaitsForAnotherInstancesTransaction) {
  Open();
  PlayerPrefs::Close();
  const std::string file = File();
  Child other("other", file, [](Child& self, const std::string& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return 1;
    if (sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT INTO prefs VALUES ('Other', 0, 5)", nullptr, nullptr, nullptr) !=
        SQLITE_OK)
      return 2;
    self.Signal();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const int rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc == SQLITE_OK ? 0 : 3;
  });
  ASSERT_TRUE(other.WaitForChild());
  Open();
  PlayerPrefs::SetInt("Mine", 1);
  LogCapture log;
  EXPECT_TRUE(PlayerPrefs::Save().ok());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  ASSERT_EQ(other.Join(), 0);
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("Mine"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Other"), 5);
}

}  // namespace
}  // namespace storagetest
