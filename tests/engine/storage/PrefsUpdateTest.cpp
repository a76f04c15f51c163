// Record updates committed on the storage thread: the caller never waits, reads see
// the new values at once, commits keep their order, a failed commit is reported and
// retried, quitting waits for what is pending, and an update compares with what other
// processes committed. Also: a store that cannot be opened is left alone, and moving a
// corrupt store aside leaves a whole copy at every step.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <pwd.h>
#endif
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "PrefsFixture.h"
#include "engine/core/Log.h"
#include "engine/src/storage/PrefsDatabase.h"
#include "engine/storage/PlayerPrefs.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::PlayerPrefs;
using engine::PrefsEdit;
using engine::Status;

namespace storagetest {
namespace {

// A second connection to the store, as another process would hold it.
class OtherConnection {
 public:
  explicit OtherConnection(const std::string& file) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &_db), SQLITE_OK);
    sqlite3_busy_timeout(_db, 5000);
  }
  ~OtherConnection() { sqlite3_close(_db); }
  OtherConnection(const OtherConnection&) = delete;
  OtherConnection& operator=(const OtherConnection&) = delete;

  void Exec(const std::string& sql) {
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << sql;
    sqlite3_free(error);
  }
  void SetInt(const std::string& key, int value) {
    Exec("INSERT OR REPLACE INTO prefs (key, type, value) VALUES ('" + key + "', 0, " + std::to_string(value) + ")");
  }

 private:
  sqlite3* _db = nullptr;
};

// Adds `amount` to the stored "Counter" and records the value it saw.
engine::PrefsUpdate AddToCounter(int amount) {
  return [amount](PrefsEdit& edit) {
    edit.SetInt("Counter", edit.GetInt("Counter").value_or(0) + amount);
    edit.SetString("Seen", std::to_string(edit.GetInt("Counter").value_or(0)));
  };
}

// Appends `item` to the stored "List" (a text of items separated by ",").
engine::PrefsUpdate AppendToList(const std::string& item) {
  return [item](PrefsEdit& edit) {
    const std::string list = edit.GetString("List").value_or("");
    edit.SetString("List", list.empty() ? item : list + "," + item);
  };
}

// Holds the storage thread's run of an update until Open, so a test decides which
// commits have finished when the main thread delivers. The run on the main thread
// (against memory) goes through at once.
class Gate {
 public:
  engine::PrefsUpdate Around(engine::PrefsUpdate update) {
    return [state = _state, main = std::this_thread::get_id(), update = std::move(update)](PrefsEdit& edit) {
      if (std::this_thread::get_id() != main) {
        std::unique_lock lock(state->mutex);
        state->changed.wait(lock, [&] { return state->open; });
      }
      update(edit);
    };
  }
  void Open() {
    {
      std::lock_guard lock(_state->mutex);
      _state->open = true;
    }
    _state->changed.notify_all();
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
  };
  std::shared_ptr<State> _state = std::make_shared<State>();
};

// Delivers finished commits (as each frame does) until `done` holds.
void DeliverUntil(const std::function<bool()>& done) {
  while (!done()) {
    PlayerPrefs::DeliverCompletions();
    std::this_thread::yield();
  }
}

using PrefsUpdateTest = PrefsTest;

// An earlier commit finishing never takes back what a later write already holds in
// memory, whether that write came from an update, a plain Set or a DeleteAll.
TEST_F(PrefsUpdateTest, AnEarlierCommitNeverOverwritesALaterWriteInMemory) {
  struct Case {
    const char* name;
    std::function<void(Gate&)> later;  // runs while the first commit is on its way
    const char* expected;              // "List" afterwards; nullptr: absent
  };
  const Case cases[] = {
      {"SecondUpdateOfTheKey", [](Gate& gate) { PlayerPrefs::Update(gate.Around(AppendToList("second"))); },
       "first,second"},
      {"SetCarriedByALaterCommit",
       [](Gate& gate) {
         PlayerPrefs::SetString("List", "set");
         PlayerPrefs::Update(gate.Around([](PrefsEdit&) {}));  // carries the Set
       },
       "set"},
      {"SetStillPending", [](Gate&) { PlayerPrefs::SetString("List", "set"); }, "set"},
      {"DeleteAll",
       [](Gate& gate) {
         PlayerPrefs::DeleteAll();
         PlayerPrefs::Update(gate.Around([](PrefsEdit&) {}));  // carries the clearing
       },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    bool firstDone = false;
    PlayerPrefs::Update(AppendToList("first"), [&](const Status& s) { firstDone = s.ok(); });
    Gate gate;
    c.later(gate);
    DeliverUntil([&] { return firstDone; });  // the first commit is in memory, the later one held
    const auto list = [] { return PlayerPrefs::HasKey("List") ? PlayerPrefs::GetString("List") : "(absent)"; };
    const std::string expected = c.expected ? c.expected : "(absent)";
    EXPECT_EQ(list(), expected) << "right after the first commit";
    gate.Open();
    ASSERT_TRUE(PlayerPrefs::WaitForWrites().ok());
    ASSERT_TRUE(PlayerPrefs::Save().ok());
    EXPECT_EQ(list(), expected) << "after every commit";
    Restart();
    EXPECT_EQ(list(), expected) << "from the file";
    Reset();
    std::filesystem::remove(File());
  }
}

// A failed commit puts its writes back in the queue, but not over a newer write of
// the same key that a later commit already carries.
TEST_F(PrefsUpdateTest, AFailedCommitDoesNotQueueAnOlderValueAgain) {
  Open();
  OtherConnection other(File());
  other.Exec("BEGIN IMMEDIATE");
  LogCapture log;
  std::optional<Status> first;
  PlayerPrefs::SetInt("Setting", 1);
  PlayerPrefs::Update([](PrefsEdit&) {}, [&](const Status& s) { first = s; });
  PlayerPrefs::SetInt("Setting", 2);
  PlayerPrefs::Update([](PrefsEdit&) {});
  DeliverUntil([&] { return first.has_value(); });  // the lock outlasted the first commit's wait
  EXPECT_FALSE(first->ok());
  other.Exec("ROLLBACK");  // the second one gets through
  ASSERT_TRUE(PlayerPrefs::WaitForWrites().ok());
  ASSERT_TRUE(PlayerPrefs::Save().ok());
  EXPECT_EQ(PlayerPrefs::GetInt("Setting"), 2);
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("Setting"), 2);
}

// Sessions that end one after the other with frames between them, none waiting for
// the store: every one of them is in memory at once and in the file after closing.
TEST_F(PrefsUpdateTest, TwelveUpdatesBackToBackAllReachMemoryAndTheFile) {
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Open();
    std::string expected;
    for (int i = 1; i <= 12; ++i) {
      PlayerPrefs::Update(AppendToList(std::to_string(i)));
      expected += (i > 1 ? "," : "") + std::to_string(i);
      // Frames of different lengths, so commits finish before, between and after them.
      for (int frame = 0; frame < 3; ++frame) {
        std::this_thread::sleep_for(std::chrono::microseconds(((round + i + frame) % 5) * 300));
        PlayerPrefs::DeliverCompletions();
        ASSERT_EQ(PlayerPrefs::GetString("List"), expected) << "after update " << i;
      }
    }
    ASSERT_TRUE(PlayerPrefs::Close().ok());
    PlayerPrefs::DeleteAll();
    Open();
    ASSERT_EQ(PlayerPrefs::GetString("List"), expected);
    Reset();
    std::filesystem::remove(File());
  }
}

TEST_F(PrefsUpdateTest, TheCallerGoesOnWhileTheCommitWaitsAndReadsSeeTheUpdateAtOnce) {
  Open();
  OtherConnection other(File());
  other.Exec("BEGIN IMMEDIATE");  // the file's write lock is taken: no commit can finish

  std::vector<std::string> outcome;
  PlayerPrefs::Update(AddToCounter(5), [&](const Status& s) { outcome.push_back(s.ok() ? "ok" : s.error()); });
  // Update came back with the commit still waiting for the lock.
  EXPECT_EQ(PlayerPrefs::GetInt("Counter"), 5);
  PlayerPrefs::DeliverCompletions();
  EXPECT_TRUE(outcome.empty());

  other.Exec("COMMIT");
  EXPECT_TRUE(PlayerPrefs::WaitForWrites().ok());
  EXPECT_EQ(outcome, std::vector<std::string>{"ok"});
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("Counter"), 5);
}

TEST_F(PrefsUpdateTest, CommitsKeepTheirOrderAndCarryThePendingWrites) {
  Open();
  PlayerPrefs::SetInt("Setting", 1);
  std::vector<int> done;
  for (int i = 1; i <= 20; ++i) PlayerPrefs::Update(AddToCounter(i), [&done, i](const Status&) { done.push_back(i); });
  PlayerPrefs::SetInt("Setting", 2);
  ASSERT_TRUE(PlayerPrefs::Save().ok());

  std::vector<int> expected;
  for (int i = 1; i <= 20; ++i) expected.push_back(i);
  EXPECT_EQ(done, expected);
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("Counter"), 210);
  EXPECT_EQ(PlayerPrefs::GetString("Seen"), "210");
  EXPECT_EQ(PlayerPrefs::GetInt("Setting"), 2);
}

TEST_F(PrefsUpdateTest, AnUpdateComparesWithWhatAnotherProcessCommitted) {
  Open();
  PlayerPrefs::SetInt("Counter", 1);
  ASSERT_TRUE(PlayerPrefs::Save().ok());
  {
    OtherConnection other(File());
    other.SetInt("Counter", 100);  // this process still holds 1 in memory
  }
  PlayerPrefs::Update(AddToCounter(1));
  EXPECT_EQ(PlayerPrefs::GetInt("Counter"), 2);  // at once: from memory
  ASSERT_TRUE(PlayerPrefs::WaitForWrites().ok());
  EXPECT_EQ(PlayerPrefs::GetInt("Counter"), 101);  // once committed: what the file holds
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("Counter"), 101);
}

TEST_F(PrefsUpdateTest, AFailedCommitIsReportedAndTriedAgainWithTheNextSave) {
  Open();
  std::optional<Status> outcome;
  {
    OtherConnection other(File());
    other.Exec("BEGIN IMMEDIATE");
    LogCapture log;
    PlayerPrefs::Update(AddToCounter(7), [&](const Status& s) { outcome = s; });
    PlayerPrefs::SetInt("Setting", 3);
    EXPECT_FALSE(PlayerPrefs::WaitForWrites().ok());  // the lock outlasts the busy wait
    ASSERT_TRUE(outcome.has_value());
    EXPECT_FALSE(outcome->ok());
    EXPECT_NE(outcome->error().find("locked"), std::string::npos) << outcome->error();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "saving failed"));
    EXPECT_EQ(PlayerPrefs::GetInt("Counter"), 7);  // the game goes on with it in memory
    other.Exec("ROLLBACK");
  }
  ASSERT_TRUE(PlayerPrefs::Save().ok());
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("Counter"), 7);  // applied once, not twice
  EXPECT_EQ(PlayerPrefs::GetInt("Setting"), 3);
}

TEST_F(PrefsUpdateTest, QuittingWaitsForPendingCommits) {
  struct Case {
    const char* name;
    bool close;  // Close, or leave the process without it
  };
  for (const Case c : {Case{"Close", true}, Case{"ExitWithoutClose", false}}) {
    SCOPED_TRACE(c.name);
    const std::string data = dir.path();
    Child game(c.name, data, [close = c.close](Child&, const std::string& data) {
      if (!PlayerPrefs::Open(data).ok()) return 1;
      for (int i = 0; i < 50; ++i) PlayerPrefs::Update(AddToCounter(1));
      if (close) PlayerPrefs::Close();
      std::exit(0);  // static destruction: the store's last chance
    });
    ASSERT_EQ(game.Join(), 0);
    Open();
    EXPECT_EQ(PlayerPrefs::GetInt("Counter"), 50);
    Reset();
    std::filesystem::remove(File());
  }
}

TEST_F(PrefsUpdateTest, WithoutAStoreTheOutcomeIsTheOpeningFailure) {
  std::filesystem::create_directory(File());  // a folder where the file should be
  {
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::Open(dir.path()).ok());
  }
  EXPECT_NE(PlayerPrefs::openError().find("cannot be opened"), std::string::npos) << PlayerPrefs::openError();
  std::optional<Status> outcome;
  PlayerPrefs::Update(AddToCounter(1), [&](const Status& s) { outcome = s; });
  EXPECT_EQ(PlayerPrefs::GetInt("Counter"), 1);
  PlayerPrefs::DeliverCompletions();
  ASSERT_TRUE(outcome.has_value());
  EXPECT_FALSE(outcome->ok());
  EXPECT_EQ(outcome->error(), PlayerPrefs::openError());
}

// Two games started at once on an empty folder both open the store: the one that
// finds the other setting it up waits instead of giving up. The two games stay up for
// all rounds; each round is a fresh folder, opened by both at the parent's word.
TEST_F(PrefsUpdateTest, TwoGamesStartingAtOnceBothOpenTheStore) {
  const std::string data = dir / "both";
  const auto game = [](Child& self, const std::string& data) {
    while (self.Wait()) {  // both go at the same moment
      LogCapture quiet;
      if (!PlayerPrefs::Open(data).ok()) return 1;
      PlayerPrefs::Update(AddToCounter(1));
      if (!PlayerPrefs::Close().ok()) return 2;
      PlayerPrefs::DeleteAll();  // the next round starts from the file alone, as a new game
      if (!self.Signal()) return 3;
    }
    return 0;
  };
  Child first("first", data, game);
  Child second("second", data, game);
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::filesystem::remove_all(data);
    std::filesystem::create_directory(data);
    ASSERT_TRUE(first.Continue());
    ASSERT_TRUE(second.Continue());
    ASSERT_TRUE(first.WaitForChild()) << "first game: " << first.Join();
    ASSERT_TRUE(second.WaitForChild()) << "second game: " << second.Join();
    // Neither took the other's half-made file for a corrupt one and moved it aside.
    ASSERT_TRUE(PlayerPrefs::Open(data).ok());
    ASSERT_EQ(PlayerPrefs::GetInt("Counter"), 2);
    ASSERT_TRUE(PlayerPrefs::Close().ok());
  }
  EXPECT_EQ(first.Join(), 0);
  EXPECT_EQ(second.Join(), 0);
}

// A store the player cannot open is not corrupt: it stays where it is, untouched.
TEST_F(PrefsUpdateTest, AStoreThatCannotBeOpenedIsLeftAlone) {
  struct Case {
    const char* name;
    bool asOtherUser;  // open it as a user without read permission
  };
  for (const Case c : {Case{"FolderInItsPlace", false}, Case{"NoPermission", true}}) {
    SCOPED_TRACE(c.name);
#ifdef _WIN32
    if (c.asOtherUser) continue;  // POSIX permissions and a second user to switch to
#else
    if (c.asOtherUser && geteuid() != 0) continue;  // needs a second user to switch to
#endif
    if (c.asOtherUser) {
      Open();
      PlayerPrefs::SetInt("Kept", 1);
      PlayerPrefs::Close();
      PlayerPrefs::DeleteAll();
#ifndef _WIN32
      ASSERT_EQ(chmod(File().c_str(), 0600), 0);
      ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
#endif
    } else {
      std::filesystem::create_directory(File());
    }
    const std::string data = dir.path();
    Child game(c.name, data, [asOtherUser = c.asOtherUser](Child&, const std::string& data) {
#ifndef _WIN32
      const passwd* nobody = getpwnam("nobody");
      if (asOtherUser && (!nobody || setuid(nobody->pw_uid) != 0)) return 10;
#else
      (void)asOtherUser;
#endif
      LogCapture log;
      if (PlayerPrefs::Open(data).ok()) return 1;
      if (log.Count(LogLevel::Error) != 1 || !log.Contains(LogLevel::Error, "cannot be opened")) return 2;
      if (log.Contains(LogLevel::Error, "moved aside")) return 3;
      return 0;
    });
    ASSERT_EQ(game.Join(), 0);
    EXPECT_TRUE(dir.Matching("prefs.sqlite3.corrupt").empty());
    if (c.asOtherUser) {
      Open();
      EXPECT_EQ(PlayerPrefs::GetInt("Kept"), 1);
      Reset();
    }
    std::filesystem::remove_all(File());
  }
}

// Moving a corrupt store aside, stopped after each of its file operations as a kill
// there would stop it, and then run again by the next start: at every step the
// store's database and log are whole together, in place or aside, and at the end the
// place is free and one copy aside is whole.
TEST_F(PrefsUpdateTest, MovingAsideLeavesAWholeCopyAtEveryStep) {
  const std::string dbBytes = "not a database, but the player's";
  const std::string walBytes = "the last commit";
  const auto wholeAt = [&](const std::string& base) {
    return std::filesystem::exists(base) && ReadFile(base) == dbBytes && ReadFile(base + "-wal") == walBytes;
  };
  for (int stop = 0;; ++stop) {
    SCOPED_TRACE("stopped after " + std::to_string(stop) + " steps");
    for (const auto& name : dir.Matching("prefs")) std::filesystem::remove(dir / name);
    WriteFile(File(), dbBytes);
    WriteFile(File() + "-wal", walBytes);
    WriteFile(File() + "-shm", "index");

    engine::Result<std::string> first = engine::storage::MoveAside(File(), stop);
    ASSERT_TRUE(first.ok()) << first.error();
    const bool finished = !std::filesystem::exists(File());
    EXPECT_TRUE(wholeAt(File()) || wholeAt(first.value()));
    // Whatever is left in place is whole, or gone: never a database without its log.
    EXPECT_TRUE(finished || wholeAt(File()) || !std::filesystem::exists(File() + "-wal"));
    if (finished) {
      EXPECT_TRUE(wholeAt(first.value()));
      EXPECT_FALSE(std::filesystem::exists(File() + "-wal"));
      EXPECT_FALSE(std::filesystem::exists(File() + "-shm"));
      break;
    }
    engine::Result<std::string> again = engine::storage::MoveAside(File());
    ASSERT_TRUE(again.ok()) << again.error();
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_TRUE(wholeAt(first.value()) || wholeAt(again.value()));
    ASSERT_LT(stop, 20);
  }
}

}  // namespace
}  // namespace storagetest
