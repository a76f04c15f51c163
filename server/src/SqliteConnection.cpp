#include "SqliteConnection.h"

#include "SqliteStore.h"

namespace aimwell::server {

namespace {

constexpr int DIGIT_BITS = SqliteStore::COUNT_DIGIT_BITS;
constexpr int LEVELS = SqliteStore::COUNT_LEVELS;
constexpr int64_t DIGIT_MASK = (int64_t{1} << DIGIT_BITS) - 1;

// Reads the connection's latest error message, so it must run before another call on db replaces
// it.
[[noreturn]] void Fail(sqlite3* db, std::string_view what) {
  throw StoreError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

}  // namespace

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : _db(db) {
  if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &_stmt, nullptr) !=
      SQLITE_OK) {
    Fail(db, "prepare");
  }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(_stmt); }

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept : _db(other._db), _stmt(other._stmt) {
  other._stmt = nullptr;
}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(_stmt);
    _db = other._db;
    _stmt = other._stmt;
    other._stmt = nullptr;
  }
  return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, int64_t value) {
  if (sqlite3_bind_int64(_stmt, index, value) != SQLITE_OK) Fail(_db, "bind");
  return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view value) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so value may end before Step runs.
  if (sqlite3_bind_text(_stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) != SQLITE_OK) {
    Fail(_db, "bind");
  }
  return *this;
}

bool SqliteStatement::Step() {
  int rc = sqlite3_step(_stmt);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // Resetting makes the statement usable again after an error and keeps the message that Fail
  // reads next.
  sqlite3_reset(_stmt);
  Fail(_db, "step");
}

void SqliteStatement::Run() {
  while (Step()) {
  }
  Reset();
}

int64_t SqliteStatement::Int(int column) const { return sqlite3_column_int64(_stmt, column); }

std::string SqliteStatement::Text(int column) const {
  // The text is fetched before its length because the fetch may convert the value, which can
  // change its byte count. A NULL column gives an empty string.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_stmt, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(_stmt, column))) : std::string();
}

void SqliteStatement::Reset() {
  // A SELECT stopped before its end holds its read open until this reset, and a stepped statement
  // refuses new bindings without it.
  sqlite3_reset(_stmt);
  sqlite3_clear_bindings(_stmt);
}

SqliteConnection::SqliteConnection(const std::string& path, bool fullSync) {
  // NOMUTEX leaves out SQLite's own locking, so only one thread at a time may use this connection.
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  // A failed open can still yield a handle; _handle is already constructed and closes it when this
  // throws.
  if (sqlite3_open_v2(path.c_str(), &_handle.db, flags, nullptr) != SQLITE_OK) {
    throw StoreError("cannot open " + path + ": " + (_handle.db ? sqlite3_errmsg(_handle.db) : "out of memory"));
  }
  sqlite3* db = _handle.db;
  {
    sqlite3_busy_timeout(db, 5000);
    Exec("PRAGMA journal_mode=WAL");
    Exec(fullSync ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
    // Reads through a shared memory map: every connection uses the one page cache of the system.
    Exec("PRAGMA mmap_size=1073741824");
    // No connection checkpoints by itself (the writer would fsync the database inside its
    // commits): SqliteStore's maintenance thread does, from a connection of its own. The
    // WAL is cut back to this size when it starts over.
    Exec("PRAGMA wal_autocheckpoint=0");
    Exec("PRAGMA journal_size_limit=67108864");
    Exec(
        "CREATE TABLE IF NOT EXISTS players(player_id TEXT PRIMARY KEY, token_hash TEXT NOT NULL UNIQUE,"
        " created_at INTEGER NOT NULL, uploaded INTEGER NOT NULL DEFAULT 0) WITHOUT ROWID;"
        "CREATE TABLE IF NOT EXISTS entries(board TEXT NOT NULL, player_id TEXT NOT NULL, score INTEGER NOT NULL,"
        " updated_at INTEGER NOT NULL, PRIMARY KEY(board, player_id)) WITHOUT ROWID;"
        "CREATE INDEX IF NOT EXISTS entries_by_score ON entries(board, score DESC, player_id DESC);"
        "CREATE TABLE IF NOT EXISTS score_counts(board TEXT NOT NULL, level INTEGER NOT NULL, bucket INTEGER NOT NULL,"
        " n INTEGER NOT NULL, PRIMARY KEY(board, level, bucket)) WITHOUT ROWID;"
        "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY, player_id TEXT NOT NULL, name TEXT NOT NULL,"
        " params TEXT NOT NULL, created_at INTEGER NOT NULL);"
        "CREATE TABLE IF NOT EXISTS readiness(id INTEGER PRIMARY KEY, at INTEGER NOT NULL);"
        "CREATE TABLE IF NOT EXISTS reviews(id INTEGER PRIMARY KEY, player_id TEXT NOT NULL, stars INTEGER NOT NULL,"
        " comment TEXT NOT NULL, created_at INTEGER NOT NULL);");
    // CREATE TABLE IF NOT EXISTS leaves an older players table as it is, so the column must be
    // added before the index below and the statements name it.
    AddUploadedColumn();
    Exec("CREATE INDEX IF NOT EXISTS players_never_uploaded ON players(created_at) WHERE uploaded = 0");
    begin = SqliteStatement(db, "BEGIN");
    beginImmediate = SqliteStatement(db, "BEGIN IMMEDIATE");
    commit = SqliteStatement(db, "COMMIT");
    rollback = SqliteStatement(db, "ROLLBACK");
    savepoint = SqliteStatement(db, "SAVEPOINT job");
    releaseSavepoint = SqliteStatement(db, "RELEASE job");
    rollbackToSavepoint = SqliteStatement(db, "ROLLBACK TO job");
    insertPlayer = SqliteStatement(db, "INSERT INTO players(player_id, token_hash, created_at) VALUES(?1, ?2, ?3)");
    findPlayer = SqliteStatement(db, "SELECT player_id FROM players WHERE token_hash = ?1");
    countPlayers = SqliteStatement(db, "SELECT count(*) FROM players");
    findEntry = SqliteStatement(db, "SELECT score FROM entries WHERE board = ?1 AND player_id = ?2");
    insertEntry =
        SqliteStatement(db, "INSERT INTO entries(board, player_id, score, updated_at) VALUES(?1, ?2, ?3, ?4)");
    updateEntry =
        SqliteStatement(db, "UPDATE entries SET score = ?3, updated_at = ?4 WHERE board = ?1 AND player_id = ?2");
    // The index entries_by_score has this same order, so the rows need no sort.
    page = SqliteStatement(db,
                           "SELECT player_id, score FROM entries WHERE board = ?1 AND score <= ?2"
                           " ORDER BY score DESC, player_id DESC LIMIT ?3 OFFSET ?4");
    markUploaded = SqliteStatement(db, "UPDATE players SET uploaded = 1 WHERE player_id = ?1 AND uploaded = 0");
    // The inner SELECT carries the LIMIT, because SQLite accepts none on DELETE unless built for
    // it.
    expireIdle = SqliteStatement(db,
                                 "DELETE FROM players WHERE player_id IN (SELECT player_id FROM players"
                                 " WHERE uploaded = 0 AND created_at < ?1 LIMIT ?2)");
    probe = SqliteStatement(
        db, "INSERT INTO readiness(id, at) VALUES(1, ?1) ON CONFLICT(id) DO UPDATE SET at = excluded.at");
    insertEvent = SqliteStatement(db, "INSERT INTO events(player_id, name, params, created_at) VALUES(?1, ?2, ?3, ?4)");
    insertReview =
        SqliteStatement(db, "INSERT INTO reviews(player_id, stars, comment, created_at) VALUES(?1, ?2, ?3, ?4)");
    // The first change to a bucket inserts its row; a negative n subtracts, and a bucket that
    // falls to 0 keeps its row.
    _addCount = SqliteStatement(db,
                                "INSERT INTO score_counts(board, level, bucket, n) VALUES(?1, ?2, ?3, ?4)"
                                " ON CONFLICT(board, level, bucket) DO UPDATE SET n = n + excluded.n");
    _bucketsDown = SqliteStatement(db,
                                   "SELECT bucket, n FROM score_counts WHERE board = ?1 AND level = ?2"
                                   " AND bucket BETWEEN ?3 AND ?4 ORDER BY bucket DESC");
    _getCount = SqliteStatement(db, "SELECT n FROM score_counts WHERE board = ?1 AND level = ?2 AND bucket = ?3");
    _sumCounts = SqliteStatement(db,
                                 "SELECT coalesce(sum(n), 0) FROM score_counts"
                                 " WHERE board = ?1 AND level = ?2 AND bucket BETWEEN ?3 AND ?4");
  }
}

void SqliteConnection::AddUploadedColumn() {
  // Files from before the column: every player with an entry has uploaded.
  {
    SqliteStatement columns(_handle.db, "SELECT 1 FROM pragma_table_info('players') WHERE name = 'uploaded'");
    if (columns.Step()) return;
  }
  // One transaction, so no other connection sees the column while uploaders still carry the
  // default 0, which would let expireIdle delete them.
  Exec(
      "BEGIN IMMEDIATE;"
      "ALTER TABLE players ADD COLUMN uploaded INTEGER NOT NULL DEFAULT 0;"
      "UPDATE players SET uploaded = 1 WHERE player_id IN (SELECT player_id FROM entries);"
      "COMMIT");
}

void SqliteConnection::Exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(_handle.db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw StoreError(message);
  }
}

// Walks from the full score up to ever shorter prefixes. Moving 35 to 37 changes buckets 35 and 37
// at level 0, but both fall in bucket 2 at level 1, so the loop ends there. A negative skipSame,
// as for a new entry, touches all nine levels.
void SqliteConnection::AddToCounts(const std::string& board, int64_t score, int64_t delta, int64_t skipSame) {
  // Level LEVELS (shift 32) puts every score in bucket 0: the board's total.
  for (int level = 0; level <= LEVELS; ++level) {
    int shift = level * DIGIT_BITS;
    if (skipSame >= 0 && (score >> shift) == (skipSame >> shift)) break;  // all higher levels agree too
    _addCount.Bind(1, board).Bind(2, level).Bind(3, score >> shift).Bind(4, delta);
    _addCount.Run();
  }
}

// Sums ranges that do not overlap. For score 35, level 0 counts buckets 36 to 47, level 1 buckets
// 3 to 15 (scores 48 to 255), level 2 buckets 1 to 15 (256 to 4095), and so on.
int64_t SqliteConnection::CountAbove(const std::string& board, int64_t score) {
  int64_t above = 0;
  for (int level = 0; level < LEVELS; ++level) {
    int64_t bucket = score >> (level * DIGIT_BITS);
    if ((bucket & DIGIT_MASK) == DIGIT_MASK) continue;  // no higher digit at this level
    _sumCounts.Bind(1, board).Bind(2, level).Bind(3, bucket + 1).Bind(4, bucket | DIGIT_MASK);
    if (_sumCounts.Step()) above += _sumCounts.Int(0);
    _sumCounts.Reset();
  }
  return above;
}

// With scores 40, 35, 35 and position 2, the upper levels lead to prefix 2. At level 0, bucket 40
// raises above to 1, then bucket 35 with its 2 rows passes the position, giving {35, 1}. GetPage
// then skips 2 - 1 = 1 tied row.
std::pair<int64_t, int64_t> SqliteConnection::ScoreAtPosition(const std::string& board, int64_t position) {
  // From the top level down: within the bucket found so far, the sixteen buckets of the
  // next level best first; the one that holds the position is the next prefix.
  int64_t prefix = 0;
  int64_t above = 0;
  for (int level = LEVELS - 1; level >= 0; --level) {
    int64_t low = prefix << DIGIT_BITS;
    _bucketsDown.Bind(1, board).Bind(2, level).Bind(3, low).Bind(4, low | DIGIT_MASK);
    int64_t next = low;
    while (_bucketsDown.Step()) {
      int64_t bucket = _bucketsDown.Int(0);
      int64_t n = _bucketsDown.Int(1);
      next = bucket;
      // above never exceeds position here, so a bucket emptied to 0 cannot match and is passed
      // over.
      if (above + n > position) break;
      above += n;
    }
    _bucketsDown.Reset();
    prefix = next;
  }
  return {prefix, above};
}

int64_t SqliteConnection::CountAll(const std::string& board) {
  // The row exists only once the board has had an entry; before that the count is 0.
  _getCount.Bind(1, board).Bind(2, LEVELS).Bind(3, 0);
  int64_t all = _getCount.Step() ? _getCount.Int(0) : 0;
  _getCount.Reset();
  return all;
}

}  // namespace aimwell::server
