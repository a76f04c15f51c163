#pragma once
// The SQLite file behind PlayerPrefs. Only PlayerPrefs.cpp uses it; sqlite3.h stays in
// PrefsDatabase.cpp.
//
// File layout: one table
//   prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)
// (any table with at least these columns, in any order, is read and written) and
// PRAGMA user_version = SCHEMA_VERSION.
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
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Result.h"
#include "engine/storage/StoreTable.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine::storage {

/// One stored preference; the alternative's index is its stored type code.
using PrefValue = std::variant<int, float, std::string>;
using PrefMap = std::map<std::string, PrefValue, std::less<>>;
/// Changes made since the last commit: a value to write, or nullopt to delete the key.
using PrefChanges = std::map<std::string, std::optional<PrefValue>, std::less<>>;

using engine::TableRow;

/// One row as stored. `value` is empty when the row's type code and value disagree;
/// `text` is the stored value as text either way (for keeping a copy of it), and may
/// be left empty when `value` is a text (which then is the text).
struct StoredRow {
  std::optional<PrefValue> value;
  std::string text;
};

class PrefsDatabase {
 public:
  /// Opens `path` (creating it when missing) and loads every row into `values`.
  /// A file that is not a usable store (not a database, failing the quick check,
  /// no prefs table with the columns key, type and value, unreadable) is logged as an
  /// error, renamed to "<path>.corrupt-<timestamp>" with its journal files, and
  /// replaced by an empty store. A store that can be read but not written (written
  /// by a newer game, a read-only file or folder, a full disk, locked by another
  /// process) is opened read-only: see readOnly(). Fails only when no store can be
  /// opened at `path` at all (logged too).
  static Result<std::unique_ptr<PrefsDatabase>> Open(const std::string& path, PrefMap& values);

  /// The layout this game reads and writes, kept in the file's user_version. A file
  /// with a higher number was written by a newer game and is only read.
  static constexpr int SCHEMA_VERSION = 1;

  /// Why the store may not be written ("" when it may); then Commit must not be called.
  const std::string& readOnly() const { return _readOnly; }

  /// Takes ownership of an open connection (closed by the destructor).
  explicit PrefsDatabase(sqlite3* db) : _db(db) {}
  ~PrefsDatabase();
  PrefsDatabase(const PrefsDatabase&) = delete;
  PrefsDatabase& operator=(const PrefsDatabase&) = delete;

  /// Writes `changes` (after deleting every row when `clearFirst`) in one
  /// BEGIN IMMEDIATE ... COMMIT transaction; on failure nothing is written.
  /// Waits up to BUSY_TIMEOUT_MS for another process's transaction.
  /// `inside`, when given, runs after `changes` are written and before the commit,
  /// while this connection holds the write lock: what it reads through Read is what
  /// every process has committed, and the changes it adds to its argument are written
  /// in the same transaction, and so are the table rows it adds to its second argument
  /// (each table created with its first row).
  Status Commit(bool clearFirst, const PrefChanges& changes,
                const std::function<void(PrefChanges&, std::vector<TableRow>&)>& inside = {});

  /// One row of the file (inside a transaction: as this transaction sees it).
  std::optional<StoredRow> Read(std::string_view key);

  /// How long a statement waits for another connection's lock before failing.
  static constexpr int BUSY_TIMEOUT_MS = 3000;
  /// Pause between attempts to open a store that another process holds locked.
  static constexpr int OPEN_RETRY_MS = 20;

 private:
  friend class PrefsDatabaseOpener;

  sqlite3* _db;
  std::string _readOnly;
  sqlite3_stmt* _upsert = nullptr;
  sqlite3_stmt* _delete = nullptr;
  sqlite3_stmt* _select = nullptr;
};

/// Moves a store that is not usable aside as "<path>.corrupt-<timestamp>[-n]", its
/// write-ahead log or journal (when not empty) with it; returns the new name.
/// Every kept file is first linked under its new name and only then removed from the
/// old one, log before database, so a kill at any step leaves either the old store
/// whole in place or a whole copy aside. `stopAfterSteps` (tests only) leaves after
/// that many file operations, as a kill there would.
Result<std::string> MoveAside(const std::string& path, int stopAfterSteps = -1);

}  // namespace engine::storage
