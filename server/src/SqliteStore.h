#pragma once
// The embedded store: one SQLite file in WAL mode, a pool of connections (one per request
// thread at a time), writes serialized in-process and committed before they are answered.
//
// Rank is a logarithmic query: besides the entries, each board keeps score_counts, the
// number of entries per score prefix (bucket = score >> level, levels 0..31). The count of
// scores strictly above S is the sum, over each level L where bit L of S is 0, of the
// bucket (S >> L) | 1: at most 31 primary-key lookups whatever the board's size. Level 31
// holds the board's player count. Scores must lie in [0, 2^31).
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Store.h"

namespace aimwell::server {

class SqliteConnection;

class SqliteStore final : public Store {
 public:
  static constexpr int64_t SCORE_LIMIT = int64_t{1} << 31;  // exclusive

  // fullSync: PRAGMA synchronous=FULL (each commit survives a power loss) instead of
  // NORMAL (each commit survives a crash or kill of the process). Throws StoreError.
  SqliteStore(std::string path, bool fullSync);
  ~SqliteStore() override;

  void CreatePlayer(const std::string& playerId, const std::string& tokenHash) override;
  std::optional<std::string> FindPlayer(const std::string& tokenHash) override;
  BoardEntry SubmitScore(const std::string& board, const std::string& playerId, int64_t score) override;
  std::optional<BoardEntry> GetEntry(const std::string& board, const std::string& playerId) override;
  BoardPage GetPage(const std::string& board, int64_t offset, int64_t limit) override;
  void AppendEvent(const std::string& playerId, const std::string& name, const std::string& paramsJson) override;
  void AppendReview(const std::string& playerId, int stars, const std::string& comment) override;
  int64_t CountPlayers() override;
  int64_t CountEntries(const std::string& board) override;
  std::string Describe() const override;

 private:
  class Lease;
  std::unique_ptr<SqliteConnection> Open() const;
  Lease Acquire();
  void Release(std::unique_ptr<SqliteConnection> connection);

  std::string _path;
  bool _fullSync;
  std::mutex _poolMutex;
  std::vector<std::unique_ptr<SqliteConnection>> _idle;
  std::mutex _writeMutex;  // one writer at a time, so writers never sleep in SQLite's busy handler
};

}  // namespace aimwell::server
