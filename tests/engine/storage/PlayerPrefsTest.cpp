/*
 * Runs PlayerPrefs against a real SQLite file in a temporary folder and checks what its getters
 * return before and after the store is reopened. PlayerPrefs is state shared by the whole process,
 * so the fixture closes and empties it around each test. The usual path is Open, some writes, then
 * Restart, which closes the store, clears memory and opens it again, so that later reads can only
 * come from the file. Other tests leave the store closed, give it an unusable folder or switch
 * folders to check the memory-only mode and the handover between stores.
 */
#include "engine/storage/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <limits>
#include <string>

#include "PrefsFixture.h"
#include "engine/core/Log.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::PlayerPrefs;

namespace storagetest {
namespace {

using PlayerPrefsTest = PrefsTest;

TEST_F(PlayerPrefsTest, ValuesSurviveARestartWithTheirTypes) {
  Open();
  EXPECT_EQ(GenericPath(PlayerPrefs::path()), GenericPath(File()));
  // The length is given explicitly because building the string from the literal alone would stop
  // at the zero byte and leave just "a".
  const std::string withNul("a\0b", 3);
  PlayerPrefs::SetInt("Max", std::numeric_limits<int>::max());
  PlayerPrefs::SetInt("Min", std::numeric_limits<int>::min());
  PlayerPrefs::SetFloat("Sensitivity", 0.1f);
  PlayerPrefs::SetFloat("Whole", 3.0f);  // must not come back as an integer
  PlayerPrefs::SetFloat("Infinite", -std::numeric_limits<float>::infinity());
  // SQLite stores a bound NaN as NULL, so writing it like any other float would not be enough to
  // bring it back.
  PlayerPrefs::SetFloat("NotANumber", std::numeric_limits<float>::quiet_NaN());
  PlayerPrefs::SetString("History_Flicking", "{\"sessions\":[]}");
  PlayerPrefs::SetString("Empty", "");
  PlayerPrefs::SetString("Unicode", "Zielübung \xF0\x9F\x8E\xAF");
  PlayerPrefs::SetString("WithNul", withNul);
  PlayerPrefs::SetString("", "empty key");
  ASSERT_TRUE(PlayerPrefs::Save().ok());
  Restart();

  EXPECT_EQ(PlayerPrefs::GetInt("Max"), std::numeric_limits<int>::max());
  EXPECT_EQ(PlayerPrefs::GetInt("Min"), std::numeric_limits<int>::min());
  EXPECT_EQ(PlayerPrefs::GetFloat("Sensitivity"), 0.1f);
  EXPECT_EQ(PlayerPrefs::GetFloat("Whole"), 3.0f);
  // The value is whole but was stored as a float, so the integer getter has to give its default.
  EXPECT_EQ(PlayerPrefs::GetInt("Whole", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetFloat("Infinite"), -std::numeric_limits<float>::infinity());
  EXPECT_TRUE(PlayerPrefs::HasKey("NotANumber"));
  // The default is an ordinary number, so a lost entry would show up as 1.0. NaN equals nothing,
  // hence isnan instead of a comparison.
  EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("NotANumber", 1.0f)));
  EXPECT_EQ(PlayerPrefs::GetString("History_Flicking"), "{\"sessions\":[]}");
  EXPECT_TRUE(PlayerPrefs::HasKey("Empty"));
  // A default other than "" tells a stored empty string apart from a missing key.
  EXPECT_EQ(PlayerPrefs::GetString("Empty", "default"), "");
  EXPECT_EQ(PlayerPrefs::GetString("Unicode"), "Zielübung \xF0\x9F\x8E\xAF");
  EXPECT_EQ(PlayerPrefs::GetString("WithNul"), withNul);
  EXPECT_EQ(PlayerPrefs::GetString(""), "empty key");
  EXPECT_FALSE(PlayerPrefs::HasKey("Never"));
}

TEST_F(PlayerPrefsTest, CloseSavesPendingWritesAndOverwritesKeepTheLastValue) {
  Open();
  // Saved first so that the file holds an older value: if Close dropped the pending writes, the
  // last read would give 100 instead of 300.
  PlayerPrefs::SetInt("HighScore_Flicking", 100);
  ASSERT_TRUE(PlayerPrefs::Save().ok());
  PlayerPrefs::SetInt("HighScore_Flicking", 250);
  PlayerPrefs::SetInt("HighScore_Flicking", 300);
  EXPECT_EQ(PlayerPrefs::GetInt("HighScore_Flicking"), 300);  // reads see pending writes
  Restart();                                                  // no Save: Close flushes
  EXPECT_EQ(PlayerPrefs::GetInt("HighScore_Flicking"), 300);
}

// A value stored as one type is invisible to the getters of the other types, in memory
// and after a restart; writing another type replaces the value and its type.
TEST_F(PlayerPrefsTest, ReadingAnotherTypeGivesTheDefault) {
  Open();
  PlayerPrefs::SetInt("AsInt", 7);
  PlayerPrefs::SetFloat("AsFloat", 7.0f);
  PlayerPrefs::SetString("AsString", "7");
  PlayerPrefs::SetInt("Retyped", 5);
  PlayerPrefs::SetString("Retyped", "five");

  // The first pass reads the values just set, and the Restart at its end makes the second pass
  // read them from the file. The defaults differ from the stored values, so a converted value
  // cannot pass for a default.
  for (bool restarted : {false, true}) {
    SCOPED_TRACE(restarted ? "after restart" : "in memory");
    EXPECT_EQ(PlayerPrefs::GetInt("AsInt", -1), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("AsInt", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("AsInt", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetInt("AsFloat", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("AsFloat", -1.0f), 7.0f);
    EXPECT_EQ(PlayerPrefs::GetString("AsFloat", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetInt("AsString", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("AsString", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("AsString", "none"), "7");
    EXPECT_EQ(PlayerPrefs::GetInt("Retyped", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("Retyped"), "five");
    EXPECT_TRUE(PlayerPrefs::HasKey("AsFloat"));
    Restart();
  }
}

TEST_F(PlayerPrefsTest, DeleteKeyRemovesOneKeyForGood) {
  Open();
  PlayerPrefs::SetInt("Review_Rated", 1);
  PlayerPrefs::SetInt("Review_FlowStarted", 1);
  PlayerPrefs::SetInt("Resurrected", 1);
  ASSERT_TRUE(PlayerPrefs::Save().ok());
  // Puts the three keys in the file before the deletes, which then have to remove stored entries
  // and not just cancel pending writes.
  Restart();

  PlayerPrefs::DeleteKey("Review_Rated");
  PlayerPrefs::DeleteKey("Resurrected");
  PlayerPrefs::SetInt("Resurrected", 2);  // a write after the delete wins
  // Deleting a key that was never stored must do no harm: the Save below still has to succeed.
  PlayerPrefs::DeleteKey("NeverStored");
  EXPECT_FALSE(PlayerPrefs::HasKey("Review_Rated"));
  EXPECT_EQ(PlayerPrefs::GetInt("Review_Rated", -1), -1);
  ASSERT_TRUE(PlayerPrefs::Save().ok());
  Restart();

  EXPECT_FALSE(PlayerPrefs::HasKey("Review_Rated"));
  EXPECT_EQ(PlayerPrefs::GetInt("Review_FlowStarted"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Resurrected"), 2);
}

TEST_F(PlayerPrefsTest, DeleteAllEmptiesTheFileButKeepsLaterWrites) {
  Open();
  PlayerPrefs::SetInt("Old", 1);
  PlayerPrefs::SetString("OldText", "x");
  ASSERT_TRUE(PlayerPrefs::Save().ok());
  // At this point "Old" is in the file and "Unsaved" is only pending. DeleteAll has to drop both,
  // while "New", written after it, must survive.
  PlayerPrefs::SetInt("Unsaved", 1);
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("Old"));
  PlayerPrefs::SetInt("New", 2);
  // Restart also calls DeleteAll, but only after Close, when no store is open. That clears memory
  // alone, so "New", which Close has just saved, is still in the file.
  Restart();

  EXPECT_FALSE(PlayerPrefs::HasKey("Old"));
  EXPECT_FALSE(PlayerPrefs::HasKey("OldText"));
  EXPECT_FALSE(PlayerPrefs::HasKey("Unsaved"));
  EXPECT_EQ(PlayerPrefs::GetInt("New"), 2);
}

TEST_F(PlayerPrefsTest, WithoutAnOpenStoreValuesLiveInMemoryOnly) {
  EXPECT_FALSE(PlayerPrefs::isOpen());
  EXPECT_EQ(PlayerPrefs::path(), "");
  PlayerPrefs::SetInt("BeforeOpen", 1);
  EXPECT_EQ(PlayerPrefs::GetInt("BeforeOpen"), 1);
  // With no store open there is nothing to write to, and Save counts that as success instead of an
  // error.
  EXPECT_TRUE(PlayerPrefs::Save().ok());
  EXPECT_FALSE(std::filesystem::exists(File()));

  // Opening replaces the memory-only values with the store's contents.
  Open();
  EXPECT_TRUE(PlayerPrefs::isOpen());
  EXPECT_FALSE(PlayerPrefs::HasKey("BeforeOpen"));
  PlayerPrefs::SetInt("Stored", 1);
  // No Save comes before this, so finding "Stored" after the reopening below also shows that Close
  // wrote it.
  PlayerPrefs::Close();

  // After Close the values stay readable, and new writes go nowhere.
  EXPECT_FALSE(PlayerPrefs::isOpen());
  EXPECT_EQ(PlayerPrefs::path(), "");
  EXPECT_EQ(PlayerPrefs::GetInt("Stored"), 1);
  PlayerPrefs::SetInt("AfterClose", 1);
  EXPECT_TRUE(PlayerPrefs::Save().ok());
  // Opening reads the file afresh, which reveals that "AfterClose" existed only in memory despite
  // the successful Save.
  Open();
  EXPECT_EQ(PlayerPrefs::GetInt("Stored"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("AfterClose"));
}

TEST_F(PlayerPrefsTest, AFolderThatCannotHoldTheStoreFailsAndKeepsMemoryWorking) {
  LogCapture log;
  // The / binds tighter than the +, so the first path is missing/deeper inside the temporary
  // folder, where the parent does not exist either. The second is an empty path.
  for (const std::string& bad : {dir / "missing" + "/deeper", std::string()}) {
    SCOPED_TRACE(bad);
    log.Clear();
    engine::Status status = PlayerPrefs::Open(bad);
    EXPECT_FALSE(status.ok());
    EXPECT_FALSE(status.error().empty());
    // The log is cleared at the start of each round, so this means exactly one error for each
    // failed Open.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_FALSE(PlayerPrefs::isOpen());
    PlayerPrefs::SetInt("InMemory", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("InMemory"), 3);
    EXPECT_TRUE(PlayerPrefs::Save().ok());
  }
  // Open must not create the missing parent folder on its way to failing.
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

// The store holds the online sign-in: opening takes the group's and others' rights
// away and leaves the owner's as the player set them (a read-only store stays so).
TEST_F(PlayerPrefsTest, OpeningOnlyTakesAwayTheRightsOfOthers) {
#ifdef _WIN32
  // GTEST_SKIP returns from the test body, so the mode checks below do not run on Windows.
  GTEST_SKIP() << "POSIX file modes: Windows has none";
#endif
  // In each row, after is before with the group and other bits cleared: 0644 & 0700 gives 0600,
  // and 0400 stays 0400 because no owner right is added.
  const struct {
    mode_t before, after;
  } cases[] = {{0644, 0600}, {0666, 0600}, {0640, 0600}, {0600, 0600}, {0400, 0400}, {0604, 0600}};
  for (const auto& c : cases) {
    // The trace prints the mode in decimal, so 0644 appears as 420.
    SCOPED_TRACE(std::to_string(c.before));
    Open();
    PlayerPrefs::SetInt("Kept", 1);
    // The file has to exist and be closed before its mode is changed, so that the next Open is the
    // one that adjusts it.
    ASSERT_TRUE(PlayerPrefs::Close().ok());
    ASSERT_EQ(chmod(File().c_str(), c.before), 0);
    PlayerPrefs::Open(dir.path());  // read-only for a player without write rights
    struct stat st {};
    ASSERT_EQ(stat(File().c_str(), &st), 0);
    // st_mode also holds the file type; the mask leaves only the permission bits.
    EXPECT_EQ(st.st_mode & 0777, c.after);
    EXPECT_EQ(PlayerPrefs::GetInt("Kept"), 1);
    Reset();
    // Gives the owner write access again after the 0400 round, since the next round opens the same
    // file and saves to it.
    ASSERT_EQ(chmod(File().c_str(), 0600), 0);
  }
}

TEST_F(PlayerPrefsTest, ReopeningWhileOpenSavesTheFirstStore) {
  TempDir other;
  Open();
  PlayerPrefs::SetInt("First", 1);
  ASSERT_TRUE(PlayerPrefs::Open(other.path()).ok());
  // Opening the second folder replaces the values in memory and does not merge the two stores.
  EXPECT_FALSE(PlayerPrefs::HasKey("First"));
  EXPECT_EQ(GenericPath(PlayerPrefs::path()), GenericPath(other / "prefs.sqlite3"));
  // Restart goes back to the fixture's folder, not to other. Neither Save nor Close was called on
  // the first store, so "First" can only be there if the second Open saved it.
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("First"), 1);
}

}  // namespace
}  // namespace storagetest
