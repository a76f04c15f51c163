#pragma once
// Tables of the preference store's own, beside its keys, for what grows without bound
// (every session ever played, their replays): rows are appended by a record update
// (PrefsEdit::AppendRow) in the same transaction as the keys it writes, so both reach
// the file or neither does, and they are read back by query, a page at a time.
//
// A table is described once in code (TableSchema: its name and SQL column
// definitions, constants of the program, never text from outside) and created in the
// file with the first row appended to it. Rows live only in the file: a store that
// could not be opened keeps none.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

struct TableSchema {
  std::string_view name;     // an SQL identifier: letters, digits, '_'
  std::string_view columns;  // column definitions, as in CREATE TABLE name (columns)
};

/// The row id of the row appended last in the same update (links a row of one table
/// to the row just appended to another).
struct LastRowId {
  bool operator==(const LastRowId&) const = default;
};

/// One cell: NULL, an integer, a real, a text, a blob, or the last appended row's id.
using CellValue = std::variant<std::monostate, std::int64_t, double, std::string, std::vector<std::uint8_t>, LastRowId>;

struct TableRow {
  const TableSchema* schema = nullptr;
  std::vector<CellValue> values;  // in the order of the schema's columns
};

/// Which rows to read: `columns` (names), optionally only where `whereColumn` equals
/// `equals`, ordered by `orderBy` (a column name; the row id when empty), at most
/// `limit` rows (all when 0) after skipping `offset`.
struct TableQuery {
  std::vector<std::string> columns;
  std::string whereColumn;
  CellValue equals;
  std::string orderBy;
  bool descending = false;
  std::int64_t limit = 0;
  std::int64_t offset = 0;
};

using TableRows = std::vector<std::vector<CellValue>>;

/// Whether `name` may stand in SQL as a table or column name.
bool IsSqlIdentifier(std::string_view name);

}  // namespace engine
