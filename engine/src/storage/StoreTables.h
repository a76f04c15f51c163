#pragma once
// The store's own tables in SQL: appending rows inside a commit's transaction and
// reading them on a connection of their own. Only the storage module uses it.

#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/storage/StoreTable.h"

struct sqlite3;

namespace engine::storage {

/// Appends `rows` on `db` inside the transaction it has open (each table created first
/// when missing). Fails on the first row that cannot be written.
Status WriteTableRows(sqlite3* db, const std::vector<TableRow>& rows);

/// Reads rows from the store file at `path` on a connection opened for this call.
Result<TableRows> ReadTableRows(const std::string& path, const TableSchema& table, const TableQuery& query);

}  // namespace engine::storage
