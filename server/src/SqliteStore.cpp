#include "SqliteStore.h"

#include <chrono>

#include "SqliteConnection.h"
#include "SqliteWriter.h"

namespace aimwell::server {

namespace {

int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Runs body inside a transaction opened with beginStatement; rolls back when it throws.
template <typename Body>
auto InTransaction(SqliteConnection& c, SqliteStatement& beginStatement, Body body) {
  beginStatement.Run();
  try {
    auto result = body();
    c.commit.Run();
    return result;
  } catch (...) {
    try {
      c.rollback.Run();
    } catch (const StoreError&) {
      // The transaction is already gone (SQLite rolled it back itself).
    }
    throw;
  }
}

}  // namespace

class SqliteStore::Lease {
 public:
  Lease(SqliteStore& store, std::unique_ptr<SqliteConnection> connection)
      : _store(store), _connection(std::move(connection)) {}
  ~Lease() { _store.Release(std::move(_connection)); }
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;
  SqliteConnection& operator*() const { return *_connection; }

 private:
  SqliteStore& _store;
  std::unique_ptr<SqliteConnection> _connection;
};

SqliteStore::SqliteStore(std::string path, bool fullSync, int idlePlayerDays)
    : _path(std::move(path)), _fullSync(fullSync), _idleSeconds(int64_t{idlePlayerDays} * 86400) {
  // SQLite's global memory statistics take one mutex in every allocation of every
  // connection; nothing here reads them. (Only possible before SQLite's first use.)
  static std::once_flag memoryStatistics;
  std::call_once(memoryStatistics, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
  _writer = std::make_unique<SqliteWriter>(Open());  // creates the schema and fails early on a bad path
  // SQLite opens a file it may not write read-only without a word: a server that could not
  // store a single upload must not start.
  CheckWritable();
  if (_idleSeconds > 0) ExpireIdlePlayers(NowSeconds() - _idleSeconds);
  // The analyzer loses the connection once it moves into the thread's function, which
  // owns it until the thread ends.
  // NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks)
  _maintenance = std::thread([this, connection = Open()]() mutable { MaintenanceLoop(*connection); });
}
// NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)

SqliteStore::~SqliteStore() {
  {
    std::lock_guard lock(_maintenanceMutex);
    _stopping = true;
  }
  _maintenanceWake.notify_all();
  if (_maintenance.joinable()) _maintenance.join();
}

void SqliteStore::Checkpoint(SqliteConnection& connection) {
  // PASSIVE: copies what no reader still needs into the database and fsyncs it here, never
  // waiting for (or holding up) the writer or a reader.
  int walFrames = 0;
  int copied = 0;
  sqlite3_wal_checkpoint_v2(connection.Db(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &walFrames, &copied);
}

void SqliteStore::MaintenanceLoop(SqliteConnection& connection) {
  auto nextSweep = std::chrono::steady_clock::now() + std::chrono::hours(1);
  std::unique_lock lock(_maintenanceMutex);
  while (!_maintenanceWake.wait_for(lock, CHECKPOINT_INTERVAL, [&] { return _stopping; })) {
    lock.unlock();
    Checkpoint(connection);
    if (_idleSeconds > 0 && std::chrono::steady_clock::now() >= nextSweep) {
      nextSweep += std::chrono::hours(1);
      try {
        ExpireIdlePlayers(NowSeconds() - _idleSeconds);
      } catch (const StoreError&) {
        // Tried again in an hour; the requests report the store's state meanwhile.
      }
    }
    lock.lock();
  }
}

int64_t SqliteStore::ExpireIdlePlayers(int64_t cutoff) {
  // In small batches, so an upload never waits long behind the sweep.
  constexpr int64_t BATCH = 1000;
  int64_t removed = 0;
  while (true) {
    int64_t batch = 0;
    _writer->Write([&](SqliteConnection& c) {
      c.expireIdle.Bind(1, cutoff).Bind(2, BATCH);
      c.expireIdle.Run();
      batch = sqlite3_changes(c.Db());
    });
    removed += batch;
    if (batch < BATCH) return removed;
  }
}

std::unique_ptr<SqliteConnection> SqliteStore::Open() const {
  return std::make_unique<SqliteConnection>(_path, _fullSync);
}

SqliteStore::Lease SqliteStore::Acquire() {
  {
    std::lock_guard lock(_poolMutex);
    if (!_idle.empty()) {
      auto connection = std::move(_idle.back());
      _idle.pop_back();
      return Lease(*this, std::move(connection));
    }
  }
  return Lease(*this, Open());
}

void SqliteStore::Release(std::unique_ptr<SqliteConnection> connection) {
  std::lock_guard lock(_poolMutex);
  _idle.push_back(std::move(connection));
}

void SqliteStore::CreatePlayer(const std::string& playerId, const std::string& tokenHash) {
  _writer->Write([&](SqliteConnection& c) {
    c.insertPlayer.Bind(1, playerId).Bind(2, tokenHash).Bind(3, NowSeconds());
    c.insertPlayer.Run();
  });
}

std::optional<std::string> SqliteStore::FindPlayer(const std::string& tokenHash) {
  Lease lease = Acquire();
  SqliteConnection& c = *lease;
  c.findPlayer.Bind(1, tokenHash);
  std::optional<std::string> playerId;
  if (c.findPlayer.Step()) playerId = c.findPlayer.Text(0);
  c.findPlayer.Reset();
  return playerId;
}

BoardEntry SqliteStore::SubmitScore(const std::string& board, const std::string& playerId, int64_t score,
                                    const std::string&) {
  if (score < 0 || score >= SCORE_LIMIT) throw StoreError("score out of the store's range");
  BoardEntry result;
  _writer->Write([&](SqliteConnection& c) {
    c.findEntry.Bind(1, board).Bind(2, playerId);
    std::optional<int64_t> old;
    if (c.findEntry.Step()) old = c.findEntry.Int(0);
    c.findEntry.Reset();
    int64_t best = score;
    if (!old) {
      c.insertEntry.Bind(1, board).Bind(2, playerId).Bind(3, score).Bind(4, NowSeconds());
      c.insertEntry.Run();
      c.AddToCounts(board, score, +1, -1);
      c.markUploaded.Bind(1, playerId);
      c.markUploaded.Run();
    } else if (score > *old) {
      c.updateEntry.Bind(1, board).Bind(2, playerId).Bind(3, score).Bind(4, NowSeconds());
      c.updateEntry.Run();
      c.AddToCounts(board, *old, -1, score);
      c.AddToCounts(board, score, +1, *old);
    } else {
      best = *old;
    }
    result = BoardEntry{c.CountAbove(board, best), best, c.CountAll(board)};
  });
  return result;
}

std::optional<BoardEntry> SqliteStore::GetEntry(const std::string& board, const std::string& playerId) {
  Lease lease = Acquire();
  SqliteConnection& c = *lease;
  return InTransaction(c, c.begin, [&]() -> std::optional<BoardEntry> {
    c.findEntry.Bind(1, board).Bind(2, playerId);
    std::optional<int64_t> score;
    if (c.findEntry.Step()) score = c.findEntry.Int(0);
    c.findEntry.Reset();
    if (!score) return std::nullopt;
    return BoardEntry{c.CountAbove(board, *score), *score, c.CountAll(board)};
  });
}

BoardPage SqliteStore::GetPage(const std::string& board, int64_t offset, int64_t limit) {
  Lease lease = Acquire();
  SqliteConnection& c = *lease;
  return InTransaction(c, c.begin, [&] {
    BoardPage result;
    result.players = c.CountAll(board);
    if (offset >= result.players) return result;  // past the end: nothing to read
    // The score at the offset's position comes from the prefix counts; the rows start
    // there, so none of the rows before the offset are read (only the equal scores).
    auto [score, above] = c.ScoreAtPosition(board, offset);
    c.page.Bind(1, board).Bind(2, score).Bind(3, limit).Bind(4, offset - above);
    while (c.page.Step()) {
      BoardRow row{0, c.page.Text(0), c.page.Int(1)};
      if (result.entries.empty()) {
        row.rank = c.CountAbove(board, row.score);
      } else if (row.score == result.entries.back().score) {
        row.rank = result.entries.back().rank;
      } else {
        // Every row before this one in board order has a higher score.
        row.rank = offset + static_cast<int64_t>(result.entries.size());
      }
      result.entries.push_back(std::move(row));
    }
    c.page.Reset();
    return result;
  });
}

void SqliteStore::AppendEvent(const std::string& playerId, const std::string& name, const std::string& paramsJson) {
  _writer->Write([&](SqliteConnection& c) {
    c.insertEvent.Bind(1, playerId).Bind(2, name).Bind(3, paramsJson).Bind(4, NowSeconds());
    c.insertEvent.Run();
  });
}

void SqliteStore::AppendReview(const std::string& playerId, int stars, const std::string& comment) {
  _writer->Write([&](SqliteConnection& c) {
    c.insertReview.Bind(1, playerId).Bind(2, stars).Bind(3, comment).Bind(4, NowSeconds());
    c.insertReview.Run();
  });
}

int64_t SqliteStore::CountPlayers() {
  Lease lease = Acquire();
  SqliteConnection& c = *lease;
  int64_t count = c.countPlayers.Step() ? c.countPlayers.Int(0) : 0;
  c.countPlayers.Reset();
  return count;
}

int64_t SqliteStore::CountEntries(const std::string& board) {
  Lease lease = Acquire();
  return (*lease).CountAll(board);
}

void SqliteStore::CheckWritable() {
  _writer->Write(
      [&](SqliteConnection& c) {
        if (sqlite3_db_readonly(c.Db(), "main") == 1) throw StoreError(_path + " is read-only");
        c.probe.Bind(1, NowSeconds());
        c.probe.Run();
      },
      true);
  if (_writer->RecentlyRefusedByTheDisk(std::chrono::seconds(30))) {
    throw StoreError("writes to " + _path + " fail (disk full or read-only)");
  }
}

std::string SqliteStore::Describe() const {
  return "sqlite " + _path + (_fullSync ? " (synchronous=FULL)" : " (synchronous=NORMAL)");
}

}  // namespace aimwell::server
