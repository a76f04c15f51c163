#pragma once
// A temporary data folder and a PlayerPrefs that starts closed and empty in every test.

#include <gtest/gtest.h>

#include "StorageTestSupport.h"
#include "engine/storage/PlayerPrefs.h"

namespace storagetest {

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }

  // Closed, and nothing left in memory from an earlier test.
  static void Reset() {
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::DeleteAll();
  }

  std::string File() const { return dir / "prefs.sqlite3"; }

  void Open() { ASSERT_TRUE(engine::PlayerPrefs::Open(dir.path()).ok()); }

  // Close (saving) and open again: what reads see afterwards came from the file.
  void Restart() {
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::DeleteAll();
    Open();
  }

  TempDir dir;
};

}  // namespace storagetest
