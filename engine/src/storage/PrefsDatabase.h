#pragma once
// The SQLite file behind PlayerPrefs. Only PlayerPrefs.cpp uses it; sqlite3.h stays in
// PrefsDatabase.cpp.
//
// File layout: one table
//   prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)
// where `type` is the index of the PrefValue alternative (0 int, 1 float, 2 string) and
// `value` holds an INTEGER, a REAL or a TEXT. `value` has no declared type, so SQLite
// keeps each value in the storage class it was bound with (a float 3.0 stays REAL).
// A NaN float is stored as NULL (SQLite has no NaN) and read back as NaN.
// The database runs in WAL mode with synchronous=FULL: a commit is on disk once it
// returns, and a kill at any moment leaves the last committed state.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "engine/core/Result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine::storage {

/// One stored preference; the alternative's index is its stored type code.
using PrefValue = std::variant<int, float, std::string>;
using PrefMap = std::map<std::string, PrefValue, std::less<>>;
/// Changes made since the last commit: a value to write, or nullopt to delete the key.
using PrefChanges = std::map<std::string, std::optional<PrefValue>, std::less<>>;

class PrefsDatabase {
 public:
  /// Opens `path` (creating it when missing) and loads every row into `values`.
  /// A file that is not a usable store (not a database, failing the quick check,
  /// another schema, unreadable) is logged as an error, renamed to
  /// "<path>.corrupt-<timestamp>" with its journal files, and replaced by an empty
  /// store. Fails only when no store can be opened at `path` at all (logged too).
  static Result<std::unique_ptr<PrefsDatabase>> Open(const std::string& path, PrefMap& values);

  /// Takes ownership of an open connection (closed by the destructor).
  explicit PrefsDatabase(sqlite3* db) : _db(db) {}
  ~PrefsDatabase();
  PrefsDatabase(const PrefsDatabase&) = delete;
  PrefsDatabase& operator=(const PrefsDatabase&) = delete;

  /// Writes `changes` (after deleting every row when `clearFirst`) in one
  /// BEGIN IMMEDIATE ... COMMIT transaction; on failure nothing is written.
  /// Waits up to BUSY_TIMEOUT_MS for another process's transaction.
  Status Commit(bool clearFirst, const PrefChanges& changes);

  /// How long a statement waits for another connection's lock before failing.
  static constexpr int BUSY_TIMEOUT_MS = 3000;

 private:
  friend class PrefsDatabaseOpener;

  sqlite3* _db;
  sqlite3_stmt* _upsert = nullptr;
  sqlite3_stmt* _delete = nullptr;
};

}  // namespace engine::storage
