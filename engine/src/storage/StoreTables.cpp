/*
 * Builds and runs the SQL for tables whose rows are lists of typed cells. WriteTableRows works on
 * the caller's connection and leaves its transaction open, whereas ReadTableRows opens a
 * connection of its own and closes it on return. Table and column names become part of the SQL
 * text and pass IsSqlIdentifier first; cell values are bound as parameters. Bind and Column
 * translate between CellValue and SQLite's storage classes in the two directions.
 */
#include "StoreTables.h"

#include <sqlite3.h>

#include <memory>

namespace engine {

// Accepts 1 to 64 ASCII letters, digits and underscores, not starting with a digit: "run_2"
// passes, "2run" and "a b" fail. SQL parameters cannot stand for names, so names are checked here
// before they are joined into a statement.
bool IsSqlIdentifier(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !(digit && i > 0)) return false;
  }
  return true;
}

namespace storage {
namespace {

struct StatementCloser {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

Status Fail(sqlite3* db, const std::string& what) { return Status::Failure(what + ": " + sqlite3_errmsg(db)); }

// Returns SQLite's result code. SQLITE_TRANSIENT makes SQLite copy text and blobs, so the cell
// need not outlive the call.
int Bind(sqlite3_stmt* stmt, int index, const CellValue& value, sqlite3* db) {
  if (const auto* i = std::get_if<std::int64_t>(&value)) return sqlite3_bind_int64(stmt, index, *i);
  if (const auto* d = std::get_if<double>(&value)) return sqlite3_bind_double(stmt, index, *d);
  if (const auto* t = std::get_if<std::string>(&value))
    return sqlite3_bind_text(stmt, index, t->data(), static_cast<int>(t->size()), SQLITE_TRANSIENT);
  if (const auto* b = std::get_if<std::vector<std::uint8_t>>(&value))
    return sqlite3_bind_blob(stmt, index, b->data(), static_cast<int>(b->size()), SQLITE_TRANSIENT);
  // Resolved at bind time, before the current row is inserted: if the previous row got rowid 7,
  // this cell stores 7. Row order therefore matters when one row refers to another.
  if (std::holds_alternative<LastRowId>(value)) return sqlite3_bind_int64(stmt, index, sqlite3_last_insert_rowid(db));
  return sqlite3_bind_null(stmt, index);
}

CellValue Column(sqlite3_stmt* stmt, int i) {
  switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
      return static_cast<std::int64_t>(sqlite3_column_int64(stmt, i));
    case SQLITE_FLOAT:
      return sqlite3_column_double(stmt, i);
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
      // The byte count is read after the text call, since that call may convert the value, and it
      // keeps text with embedded zero bytes whole.
      return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, i)));
    }
    case SQLITE_BLOB: {
      const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt, i));
      const auto n = static_cast<std::size_t>(sqlite3_column_bytes(stmt, i));
      // SQLite returns a null pointer for a blob of length zero, which becomes an empty vector and
      // stays distinct from NULL.
      return data ? std::vector<std::uint8_t>(data, data + n) : std::vector<std::uint8_t>{};
    }
    default:
      return std::monostate{};
  }
}

}  // namespace

// Stops at the first failure and leaves the rows already inserted in the open transaction, so the
// caller has to roll back to undo them.
Status WriteTableRows(sqlite3* db, const std::vector<TableRow>& rows) {
  for (const TableRow& row : rows) {
    if (!row.schema || !IsSqlIdentifier(row.schema->name) || row.values.empty())
      return Status::Failure("a table row without a valid table");
    const std::string name(row.schema->name);
    const std::string create = "CREATE TABLE IF NOT EXISTS " + name + " (" + std::string(row.schema->columns) + ")";
    // Must run before the insert is prepared, because preparing a statement fails when its table
    // does not exist.
    if (sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return Fail(db, "create " + name);
    std::string insert = "INSERT INTO " + name + " VALUES (";
    // One placeholder per cell: three values give "VALUES (?, ?, ?)". No columns are named, so the
    // cells must match the table's columns in number and order.
    for (std::size_t i = 0; i < row.values.size(); ++i) insert += i == 0 ? "?" : ", ?";
    insert += ")";
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, insert.c_str(), -1, &raw, nullptr) != SQLITE_OK) return Fail(db, "insert into " + name);
    Statement stmt(raw);
    for (std::size_t i = 0; i < row.values.size(); ++i)
      if (Bind(raw, static_cast<int>(i) + 1, row.values[i], db) != SQLITE_OK) return Fail(db, "insert into " + name);
    if (sqlite3_step(raw) != SQLITE_DONE) return Fail(db, "insert into " + name);
  }
  return {};
}

Result<TableRows> ReadTableRows(const std::string& path, const TableSchema& table, const TableQuery& query) {
  using R = Result<TableRows>;
  if (!IsSqlIdentifier(table.name) || query.columns.empty()) return R::Failure("a query without a valid table");
  std::string sql = "SELECT ";
  for (std::size_t i = 0; i < query.columns.size(); ++i) {
    if (!IsSqlIdentifier(query.columns[i])) return R::Failure("a query of a column that is not a name");
    sql += (i ? ", " : "") + query.columns[i];
  }
  sql += " FROM " + std::string(table.name);
  if (!query.whereColumn.empty()) {
    if (!IsSqlIdentifier(query.whereColumn)) return R::Failure("a query of a column that is not a name");
    sql += " WHERE " + query.whereColumn + " = ?1";
  }
  if (!query.orderBy.empty() && !IsSqlIdentifier(query.orderBy))
    return R::Failure("a query of a column that is not a name");
  sql += " ORDER BY " + (query.orderBy.empty() ? std::string("rowid") : query.orderBy) +
         (query.descending ? " DESC" : " ASC");
  // The numbers are fixed, so limit and offset stay parameters 2 and 3 even when there is no WHERE
  // clause and ?1 does not occur.
  sql += " LIMIT ?2 OFFSET ?3";

  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  // Takes the handle before rc is checked, because SQLite usually returns one even when opening
  // fails and it still has to be closed. The statements below are declared later and so are
  // finalized first.
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close_v2);
  if (rc != SQLITE_OK) return R::Failure("the store cannot be read: " + std::string(sqlite3_errstr(rc)));
  sqlite3_busy_timeout(raw, 3000);
  // Before its first row a table does not exist: no rows yet.
  sqlite3_stmt* check = nullptr;
  if (sqlite3_prepare_v2(raw, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", -1, &check, nullptr) !=
      SQLITE_OK)
    return R::Failure(sqlite3_errmsg(raw));
  Statement checkStmt(check);
  sqlite3_bind_text(check, 1, table.name.data(), static_cast<int>(table.name.size()), SQLITE_TRANSIENT);
  const int exists = sqlite3_step(check);
  // No matching row means the table is not there, which is a successful empty result; preparing
  // the SELECT would report an error instead.
  if (exists == SQLITE_DONE) return TableRows{};
  if (exists != SQLITE_ROW) return R::Failure(sqlite3_errmsg(raw));

  sqlite3_stmt* stmtRaw = nullptr;
  if (sqlite3_prepare_v2(raw, sql.c_str(), -1, &stmtRaw, nullptr) != SQLITE_OK)
    return R::Failure("the query failed: " + std::string(sqlite3_errmsg(raw)));
  Statement stmt(stmtRaw);
  if (!query.whereColumn.empty()) Bind(stmtRaw, 1, query.equals, raw);
  // SQLite treats a negative limit as no limit, so a query limit of 0 or less returns all
  // remaining rows. Limit 20 with offset 40 skips 40 rows and returns up to 20.
  sqlite3_bind_int64(stmtRaw, 2, query.limit > 0 ? query.limit : -1);
  sqlite3_bind_int64(stmtRaw, 3, query.offset > 0 ? query.offset : 0);
  TableRows rows;
  int step;
  while ((step = sqlite3_step(stmtRaw)) == SQLITE_ROW) {
    std::vector<CellValue> row;
    row.reserve(query.columns.size());
    for (int i = 0; i < static_cast<int>(query.columns.size()); ++i) row.push_back(Column(stmtRaw, i));
    rows.push_back(std::move(row));
  }
  // The loop also ends on an error, and then the rows read so far are discarded rather than
  // returned as a complete result.
  if (step != SQLITE_DONE) return R::Failure("the query failed: " + std::string(sqlite3_errmsg(raw)));
  return rows;
}

}  // namespace storage
}  // namespace engine
