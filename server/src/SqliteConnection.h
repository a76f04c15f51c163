#pragma once
// One SQLite connection with its prepared statements (private to SqliteStore).
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace aimwell::server {

class SqliteStatement {
 public:
  SqliteStatement() = default;
  SqliteStatement(sqlite3* db, std::string_view sql);
  ~SqliteStatement();
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&& other) noexcept;

  SqliteStatement& Bind(int index, int64_t value);
  SqliteStatement& Bind(int index, std::string_view value);
  // Steps once: true when a row is ready, false when done. Throws StoreError.
  bool Step();
  // Steps to the end and resets.
  void Run();
  int64_t Int(int column) const;
  std::string Text(int column) const;
  void Reset();

 private:
  sqlite3* _db = nullptr;
  sqlite3_stmt* _stmt = nullptr;
};

class SqliteConnection {
  // Declared first so that it closes last, after every statement is finalized (also when
  // the constructor throws half-way).
  struct Handle {
    sqlite3* db = nullptr;
    ~Handle() { sqlite3_close_v2(db); }
  };
  Handle _handle;

 public:
  SqliteConnection(const std::string& path, bool fullSync);
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  void Exec(const char* sql);
  void AddUploadedColumn();
  sqlite3* Db() const { return _handle.db; }

  // Adds delta to every score prefix bucket of score on board (levels where the prefixes
  // of score and skipSame agree are left out: they cancel in a move from one to the other).
  void AddToCounts(const std::string& board, int64_t score, int64_t delta, int64_t skipSame);
  // Entries on board with a score strictly above score.
  int64_t CountAbove(const std::string& board, int64_t score);
  int64_t CountAll(const std::string& board);
  // The score of the row at position (from 0, best first; position < CountAll) and the
  // number of rows with a higher score: at most sixteen counts read per level.
  std::pair<int64_t, int64_t> ScoreAtPosition(const std::string& board, int64_t position);

  SqliteStatement begin;
  SqliteStatement beginImmediate;
  SqliteStatement commit;
  SqliteStatement rollback;
  SqliteStatement savepoint;
  SqliteStatement releaseSavepoint;
  SqliteStatement rollbackToSavepoint;
  SqliteStatement insertPlayer;
  SqliteStatement findPlayer;
  SqliteStatement countPlayers;
  SqliteStatement findEntry;
  SqliteStatement insertEntry;
  SqliteStatement updateEntry;
  SqliteStatement page;
  SqliteStatement probe;  // the readiness write
  SqliteStatement markUploaded;
  SqliteStatement expireIdle;
  SqliteStatement insertEvent;
  SqliteStatement insertReview;

 private:
  SqliteStatement _addCount;
  SqliteStatement _getCount;
  SqliteStatement _bucketsDown;
  SqliteStatement _sumCounts;
};

}  // namespace aimwell::server
