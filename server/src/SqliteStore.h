#pragma once
// The embedded store: one SQLite file in WAL mode, a pool of read connections (one per
// request thread at a time) and one writer thread that commits groups of writes (SqliteWriter);
// a write is committed before it is answered.
//
// Rank is a logarithmic query: besides the entries, each board keeps score_counts, the
// number of entries per score prefix, in base 16: at level L (0..7) the bucket of a score is
// score >> 4L. The count of scores strictly above S is, for each level L, the sum of the
// buckets (S >> 4L) + 1 .. (S >> 4L) | 15 (same higher digits, a higher digit L): eight
// short range reads whatever the board's size; an upload changes at most eight buckets twice.
// Level 8 holds the board's player count. Scores must lie in [0, 2^31).
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Store.h"

namespace aimwell::server {

class SqliteConnection;
class SqliteWriter;

class SqliteStore final : public Store {
 public:
  static constexpr int64_t SCORE_LIMIT = int64_t{1} << 31;  // exclusive
  static constexpr int COUNT_DIGIT_BITS = 4;
  static constexpr int COUNT_LEVELS = 8;  // digit levels; level COUNT_LEVELS is the total
  static constexpr std::chrono::milliseconds CHECKPOINT_INTERVAL{250};

  // fullSync: PRAGMA synchronous=FULL (each commit survives a power loss) instead of
  // NORMAL (each commit survives a crash or kill of the process). Throws StoreError.
  // idlePlayerDays: players that never uploaded are removed after this (0: never), at start
  // and every hour.
  SqliteStore(std::string path, bool fullSync, int idlePlayerDays = 0);
  ~SqliteStore() override;

  void CreatePlayer(const std::string& playerId, const std::string& tokenHash) override;
  std::optional<std::string> FindPlayer(const std::string& tokenHash) override;
  using Store::SubmitScore;
  BoardEntry SubmitScore(const std::string& board, const std::string& playerId, int64_t score,
                         const std::string& tokenHash) override;
  std::optional<BoardEntry> GetEntry(const std::string& board, const std::string& playerId) override;
  BoardPage GetPage(const std::string& board, int64_t offset, int64_t limit) override;
  void AppendEvent(const std::string& playerId, const std::string& name, const std::string& paramsJson) override;
  void AppendReview(const std::string& playerId, int stars, const std::string& comment) override;
  int64_t CountPlayers() override;
  int64_t CountEntries(const std::string& board) override;
  void CheckWritable() override;
  std::string Describe() const override;

  // Removes players created before cutoff (Unix seconds) that never uploaded; returns how many.
  int64_t ExpireIdlePlayers(int64_t cutoff);

 private:
  class Lease;
  std::unique_ptr<SqliteConnection> Open() const;
  Lease Acquire();
  void MaintenanceLoop(SqliteConnection& connection);
  void Checkpoint(SqliteConnection& connection);
  void Release(std::unique_ptr<SqliteConnection> connection);

  std::string _path;
  bool _fullSync;
  std::mutex _poolMutex;
  std::vector<std::unique_ptr<SqliteConnection>> _idle;
  std::unique_ptr<SqliteWriter> _writer;  // every write goes through it (group commit)
  int64_t _idleSeconds;
  std::mutex _maintenanceMutex;
  std::condition_variable _maintenanceWake;
  bool _stopping = false;
  std::thread _maintenance;  // WAL checkpoints, and the sweep of idle players
};

}  // namespace aimwell::server
