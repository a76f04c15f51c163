#include "PrefsDatabase.h"

#include "StoreTables.h"

#include <sqlite3.h>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TimeStamp.h"
#include "engine/core/Utf8Path.h"

namespace engine::storage {
namespace {

namespace fs = std::filesystem;

constexpr const char* CREATE_TABLE_SQL =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";

// Result codes that say the file itself is bad, as opposed to a lock held by another
// process, a file the player may not open or read, a full disk or a transient I/O error. Only these make us move the
// file aside: moving aside a healthy store that was merely busy would lose the player's data.
bool IsFileFault(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      return true;
    default:
      return false;
  }
}

// Held while a process opens, checks, sets up or moves aside the store of one data
// folder: another game starting at the same moment must not take a file that is still
// being created for a corrupt one (and move it aside with the first game's records).
// An advisory lock on the folder itself, so no extra file is left behind; taken with a
// deadline, and skipped (with the old race) when the folder cannot be locked.
// Windows locks no folders: there it is LockFileEx on a file beside the store that is
// deleted when the last process holding it open closes it (or dies).
class FolderOpenLock {
 public:
#ifdef _WIN32
  FolderOpenLock(const std::string& path, std::chrono::steady_clock::time_point deadline) {
    const std::wstring lockFile = PathFromUtf8(path + "-open.lock").wstring();
    for (;;) {
      _file = CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
      if (_file != INVALID_HANDLE_VALUE) {
        OVERLAPPED whole{};
        if (LockFileEx(_file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) return;
        const DWORD error = GetLastError();
        CloseHandle(_file);
        _file = INVALID_HANDLE_VALUE;
        if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) return;
      } else if (const DWORD error = GetLastError(); error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) {
        return;  // the folder cannot hold the file (access denied is also a holder's pending delete)
      }
      if (std::chrono::steady_clock::now() >= deadline) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  ~FolderOpenLock() {
    if (_file != INVALID_HANDLE_VALUE) CloseHandle(_file);  // releases the lock, deletes the file
  }
#else
  FolderOpenLock(const std::string& path, std::chrono::steady_clock::time_point deadline) {
    const fs::path parent = fs::path(path).parent_path();
    _fd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (_fd < 0) return;
    while (::flock(_fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
        ::close(_fd);
        _fd = -1;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  ~FolderOpenLock() {
    if (_fd >= 0) ::close(_fd);  // closing the descriptor releases the lock
  }
#endif
  FolderOpenLock(const FolderOpenLock&) = delete;
  FolderOpenLock& operator=(const FolderOpenLock&) = delete;

 private:
#ifdef _WIN32
  HANDLE _file = INVALID_HANDLE_VALUE;
#else
  int _fd = -1;
#endif
};

bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(PathFromUtf8(path), ec));
}

// Runs `sql` and collects the first column of every row as text.
int QueryTexts(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
  rows.clear();
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    rows.emplace_back(text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0))) : "");
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool HasColumns(const std::vector<std::string>& columns, std::initializer_list<std::string_view> wanted) {
  for (std::string_view name : wanted)
    if (std::find(columns.begin(), columns.end(), name) == columns.end()) return false;
  return true;
}

// `path` as the path part of a "file:" URI: the characters a URI gives a meaning
// escaped.
std::string UriPath(const std::string& path) {
  std::string out;
  for (const char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

// Reads a row's value into `out`; false when its type code and value disagree.
bool DecodeRow(sqlite3_stmt* stmt, PrefValue& out) {
  const int valueType = sqlite3_column_type(stmt, 2);
  switch (sqlite3_column_int64(stmt, 1)) {
    case 0: {
      if (valueType != SQLITE_INTEGER) return false;
      const sqlite3_int64 i = sqlite3_column_int64(stmt, 2);
      if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
      out.emplace<0>(static_cast<int>(i));
      return true;
    }
    case 1:
      if (valueType == SQLITE_NULL) {
        out.emplace<1>(std::numeric_limits<float>::quiet_NaN());
      } else if (valueType == SQLITE_FLOAT) {
        out.emplace<1>(static_cast<float>(sqlite3_column_double(stmt, 2)));
      } else {
        return false;
      }
      return true;
    case 2: {
      if (valueType != SQLITE_TEXT) return false;
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
      out.emplace<2>(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2)));
      return true;
    }
    default:
      return false;
  }
}

std::string Timestamp() { return LocalTimeStamp("%Y%m%d-%H%M%S"); }

std::string RowText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

}  // namespace

// Links before it removes (see the header): a copy aside is complete before the
// original loses anything, and the log goes before the database, so a database left
// in place without its log is never mistaken for the whole store.
Result<std::string> MoveAside(const std::string& path, int stopAfterSteps) {
  const std::string base = path + ".corrupt-" + Timestamp();
  std::string aside = base;
  for (int n = 2; FileExists(aside) || FileExists(aside + "-wal") || FileExists(aside + "-journal"); ++n)
    aside = base + "-" + std::to_string(n);
  int steps = 0;
  const auto stop = [&] { return stopAfterSteps >= 0 && ++steps > stopAfterSteps; };
  std::error_code ec;
  std::vector<std::string> kept;  // side files linked aside, to remove after the database
  for (const char* suffix : {"-wal", "-journal"}) {
    const std::string side = path + suffix;
    if (!FileExists(side) || fs::file_size(PathFromUtf8(side), ec) == 0 || ec) continue;
    if (stop()) return aside;
    fs::create_hard_link(PathFromUtf8(side), PathFromUtf8(aside + suffix), ec);
    if (ec) {
      // No hard links on this file system: copy, which is just as whole.
      ec.clear();
      fs::copy_file(PathFromUtf8(side), PathFromUtf8(aside + suffix), ec);
    }
    if (ec) return Result<std::string>::Failure("cannot keep " + side + ": " + ec.message());
    kept.push_back(side);
  }
  if (stop()) return aside;
  fs::create_hard_link(PathFromUtf8(path), PathFromUtf8(aside), ec);
  if (ec) {
    ec.clear();
    fs::copy_file(PathFromUtf8(path), PathFromUtf8(aside), ec);
  }
  if (ec) return Result<std::string>::Failure(ec.message());
  // The copy aside is whole from here on. Remove the log first: a database left behind
  // alone is unreadable again and moved aside again, never replayed with a stale log.
  for (const std::string& side : kept) {
    if (stop()) return aside;
    fs::remove(PathFromUtf8(side), ec);
    if (ec) return Result<std::string>::Failure("cannot remove " + side + ": " + ec.message());
  }
  if (stop()) return aside;
  fs::remove(PathFromUtf8(path), ec);
  if (ec) return Result<std::string>::Failure(ec.message());
  // Empty logs and the shared-memory index (always rebuilt) are not worth keeping.
  for (const char* suffix : {"-wal", "-journal", "-shm"}) {
    const std::string side = path + suffix;
    if (FileExists(side)) fs::remove(PathFromUtf8(side), ec);
    if (ec) Log::Warning("Preference store: cannot remove " + side + " (" + ec.message() + ")");
  }
  return aside;
}

// Opens and validates one file; the steps live here so PrefsDatabase can keep its
// statements private.
class PrefsDatabaseOpener {
 public:
  struct Attempt {
    std::unique_ptr<PrefsDatabase> db;  // null on failure
    std::string reason;
    bool badFile = false;  // the file exists and is not a usable store
    bool busy = false;     // another connection held a lock the busy wait did not outlast
  };

  enum class Access {
    Write,      // read and write, creating the file when missing
    Read,       // read only, taking part in the locking of the file's writers
    Immutable,  // read only, as if nothing else touched the file (its locks and log ignored)
  };

  /// `whyReadOnly`: what the store is called when opened with a reading Access.
  static Attempt TryOpen(const std::string& path, PrefMap& values, Access access = Access::Write,
                         const std::string& whyReadOnly = "") {
    Attempt attempt;
    sqlite3* raw = nullptr;
    int rc = SQLITE_OK;
    if (access == Access::Write) {
      rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    } else {
      // An existing file only: opening read-only never creates one.
      std::string uri = "file:" + UriPath(path);
      if (access == Access::Immutable) uri += "?immutable=1";
      rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    }
    // The handle must be closed even when opening failed.
    auto db = std::make_unique<PrefsDatabase>(raw);
    const auto fail = [&](int code, std::string reason) {
      // Closing would checkpoint the log into the file; a bad file is kept as found,
      // its log beside it, for whoever wants to rescue it.
      if (raw) sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      attempt.reason = std::move(reason);
      attempt.badFile = IsFileFault(code) && FileExists(path);
      attempt.busy = (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
      values.clear();
      return std::move(attempt);
    };
    const auto sqliteFail = [&](int code) { return fail(code, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code)); };
    if (rc != SQLITE_OK) return sqliteFail(rc);
    sqlite3_busy_timeout(raw, PrefsDatabase::BUSY_TIMEOUT_MS);

    std::vector<std::string> rows;
    if ((rc = QueryTexts(raw, "PRAGMA quick_check", rows)) != SQLITE_OK) return sqliteFail(rc);
    if (rows.size() != 1 || rows[0] != "ok")
      return fail(SQLITE_CORRUPT, "quick check: " + (rows.empty() ? std::string("no result") : rows[0]));

    // A newer game may have changed the layout in ways this one cannot see: its file
    // is read, never written, and never taken for a damaged one.
    if ((rc = QueryTexts(raw, "PRAGMA user_version", rows)) != SQLITE_OK) return sqliteFail(rc);
    const long version = rows.empty() ? 0 : std::strtol(rows[0].c_str(), nullptr, 10);
    if (version > PrefsDatabase::SCHEMA_VERSION) {
      db->_readOnly = "it was written by a newer version of the game (store version " + std::to_string(version) +
                      ", this one knows up to " + std::to_string(PrefsDatabase::SCHEMA_VERSION) + ")";
    } else if (access != Access::Write) {
      db->_readOnly = whyReadOnly;
    } else if (sqlite3_db_readonly(raw, "main") == 1) {
      db->_readOnly = "the file is read-only";  // SQLite opened a write-protected file for reading
    }

    // Every statement names its columns, so a table with more of them, or with them in
    // another order, serves as well (a newer game's, or one changed by hand).
    if ((rc = QueryTexts(raw, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", rows)) != SQLITE_OK)
      return sqliteFail(rc);
    bool hasTable = !rows.empty();
    if (!hasTable) {
      // A fresh file has no tables; one with tables but no prefs table belongs to something else.
      if ((rc = QueryTexts(raw,
                           "SELECT name FROM sqlite_master WHERE type IN ('table', 'view') "
                           "AND name NOT LIKE '_sqlite%'",
                           rows)) != SQLITE_OK)
        return sqliteFail(rc);
      if (!rows.empty() && db->_readOnly.empty())
        return fail(SQLITE_FORMAT, "wrong schema: no prefs table, found '" + rows[0] + "'");
    } else if (!HasColumns(rows, {"key", "type", "value"})) {
      if (db->_readOnly.empty()) {
        std::string columns;
        for (const auto& c : rows) columns += (columns.empty() ? "" : ", ") + c;
        return fail(SQLITE_FORMAT, "wrong schema: prefs has columns " + columns);
      }
      hasTable = false;  // nothing this game can read in it
    }

    if (!db->_readOnly.empty()) {
      if (hasTable && (rc = Load(raw, path, values)) != SQLITE_OK) return sqliteFail(rc);
      if (!hasTable) values.clear();
      attempt.db = std::move(db);
      return attempt;
    }

    if ((rc = QueryTexts(raw, "PRAGMA journal_mode=WAL", rows)) != SQLITE_OK) return sqliteFail(rc);
    if (rows.empty() || rows[0] != "wal")
      Log::Warning("Preference store " + path + " runs in journal mode '" + (rows.empty() ? "" : rows[0]) +
                   "' instead of 'wal'");
    // FULL (2): every commit is synced before it returns.
    if ((rc = QueryTexts(raw, "PRAGMA synchronous=FULL", rows)) != SQLITE_OK) return sqliteFail(rc);
    if ((rc = QueryTexts(raw, "PRAGMA synchronous", rows)) != SQLITE_OK) return sqliteFail(rc);
    if (rows.empty() || rows[0] != "2") Log::Warning("Preference store " + path + " could not set synchronous=FULL");

    if ((rc = sqlite3_exec(raw, CREATE_TABLE_SQL, nullptr, nullptr, nullptr)) != SQLITE_OK) return sqliteFail(rc);
    if (version < PrefsDatabase::SCHEMA_VERSION) {
      const std::string setVersion = "PRAGMA user_version = " + std::to_string(PrefsDatabase::SCHEMA_VERSION);
      if ((rc = sqlite3_exec(raw, setVersion.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) return sqliteFail(rc);
    }
    if ((rc = Load(raw, path, values)) != SQLITE_OK) return sqliteFail(rc);

    // An upsert, not INSERT OR REPLACE: a row's other columns (a newer game's) keep their values.
    if (sqlite3_prepare_v2(raw,
                           "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) ON CONFLICT (key) "
                           "DO UPDATE SET type = excluded.type, value = excluded.value",
                           -1, &db->_upsert, nullptr) != SQLITE_OK) {
      // No unique key to write against: what is there can still be read.
      db->_readOnly = "its prefs table has no unique key column";
      attempt.db = std::move(db);
      return attempt;
    }
    if ((rc = sqlite3_prepare_v2(raw, "DELETE FROM prefs WHERE key = ?1", -1, &db->_delete, nullptr)) != SQLITE_OK)
      return sqliteFail(rc);
    if ((rc = sqlite3_prepare_v2(raw, "SELECT key, type, value FROM prefs WHERE key = ?1", -1, &db->_select,
                                 nullptr)) != SQLITE_OK)
      return sqliteFail(rc);
    attempt.db = std::move(db);
    return attempt;
  }

 private:
  static int Load(sqlite3* db, const std::string& path, PrefMap& values) {
    values.clear();
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    int ignored = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      PrefValue value;
      if (!key || !DecodeRow(stmt, value)) {
        ++ignored;
        continue;
      }
      values.insert_or_assign(std::string(key, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0))),
                              std::move(value));
    }
    sqlite3_finalize(stmt);
    if (ignored > 0)
      Log::Warning("Preference store " + path + ": ignored " + std::to_string(ignored) +
                   " entries whose type and value disagree");
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }
};

Result<std::unique_ptr<PrefsDatabase>> PrefsDatabase::Open(const std::string& path, PrefMap& values) {
  const auto fail = [&](const std::string& problem) {
    std::string message = "Preference store " + path + " " + problem;
    Log::Error(message + "; preferences are kept in memory only");
    return Result<std::unique_ptr<PrefsDatabase>>::Failure(std::move(message));
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(BUSY_TIMEOUT_MS);
  const FolderOpenLock openLock(path, deadline);
  PrefsDatabaseOpener::Attempt first = PrefsDatabaseOpener::TryOpen(path, values);
  // Some lock waits do not go through the busy handler (a second process opening the
  // store while the first sets it up, or recovers its log): try again for as long as
  // a statement would wait.
  while (!first.db && first.busy && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(OPEN_RETRY_MS));
    first = PrefsDatabaseOpener::TryOpen(path, values);
  }
  if (first.db) return std::move(first.db);
  if (!first.badFile) {
    // Not damaged, only not writable here (a read-only folder or file, a full disk,
    // another process's exclusive lock): what it holds can still be shown.
    if (FileExists(path)) {
      for (auto access : {PrefsDatabaseOpener::Access::Read, PrefsDatabaseOpener::Access::Immutable}) {
        PrefsDatabaseOpener::Attempt reading =
            PrefsDatabaseOpener::TryOpen(path, values, access, "it cannot be written (" + first.reason + ")");
        if (reading.db) return std::move(reading.db);
      }
    }
    return fail("cannot be opened (" + first.reason + ")");
  }

  Result<std::string> aside = MoveAside(path);
  if (!aside) return fail("is unreadable (" + first.reason + ") and cannot be moved aside (" + aside.error() + ")");
  Log::Error("Preference store " + path + " is unreadable (" + first.reason + "); moved aside to " + aside.value() +
             " and started empty");

  PrefsDatabaseOpener::Attempt second = PrefsDatabaseOpener::TryOpen(path, values);
  if (second.db) return std::move(second.db);
  return fail("cannot be created (" + second.reason + ")");
}

PrefsDatabase::~PrefsDatabase() {
  sqlite3_finalize(_upsert);
  sqlite3_finalize(_delete);
  sqlite3_finalize(_select);
  // The last connection to close checkpoints the WAL into the main file.
  sqlite3_close_v2(_db);
}

namespace {

Status WriteChanges(sqlite3_stmt* upsert, sqlite3_stmt* remove, const PrefChanges& changes) {
  for (const auto& [key, change] : changes) {
    sqlite3_stmt* stmt = change ? upsert : remove;
    // The bound texts outlive the step; bindings are cleared right after it.
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (change) {
      sqlite3_bind_int(stmt, 2, static_cast<int>(change->index()));
      if (const int* i = std::get_if<0>(&*change)) {
        sqlite3_bind_int(stmt, 3, *i);
      } else if (const float* f = std::get_if<1>(&*change)) {
        if (std::isnan(*f)) {
          sqlite3_bind_null(stmt, 3);
        } else {
          sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
        }
      } else {
        const std::string& s = std::get<2>(*change);
        sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
      }
    }
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc != SQLITE_DONE) return Status::Failure("write");
  }
  return {};
}

}  // namespace

Status PrefsDatabase::Commit(bool clearFirst, const PrefChanges& changes,
                             const std::function<void(PrefChanges&, std::vector<TableRow>&)>& inside) {
  if (sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
    return Status::Failure(sqlite3_errmsg(_db));
  const auto rollback = [&] {
    std::string message = sqlite3_errmsg(_db);
    sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return Status::Failure(std::move(message));
  };
  if (clearFirst && sqlite3_exec(_db, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK) return rollback();
  if (!WriteChanges(_upsert, _delete, changes)) return rollback();
  if (inside) {
    PrefChanges more;
    std::vector<TableRow> rows;
    inside(more, rows);
    if (!WriteChanges(_upsert, _delete, more)) return rollback();
    if (Status written = WriteTableRows(_db, rows); !written) {
      sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
      return written;
    }
  }
  if (sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return rollback();
  return {};
}

std::optional<StoredRow> PrefsDatabase::Read(std::string_view key) {
  sqlite3_bind_text(_select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  std::optional<StoredRow> row;
  if (sqlite3_step(_select) == SQLITE_ROW) {
    row.emplace();
    PrefValue value;
    if (DecodeRow(_select, value)) row->value = std::move(value);
    row->text = RowText(_select, 2);
  }
  sqlite3_reset(_select);
  sqlite3_clear_bindings(_select);
  return row;
}

}  // namespace engine::storage
