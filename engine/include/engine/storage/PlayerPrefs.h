#pragma once
// PlayerPrefs: the persistent key-value preference store (int, float and string
// values under text keys) on SQLite. Reads and writes work on the values in memory;
// writes reach the file when Save (the store's flush) or Update commits them, or at
// application quit. Every commit is one transaction, so a kill at any moment leaves
// either the old or the new values. Reading a key with a different type than it was
// stored with returns the default.
//
// Commits run on the store's own worker thread, in the order they were asked for.
// Save waits for its commit; Update does not (the frame goes on) and reports on the
// main thread, from DeliverCompletions. Close waits for every pending commit.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/storage/StoreTable.h"

namespace engine {

/// The reads and writes of one Update. Reads see the writes made through the same
/// edit.
class PrefsEdit {
 public:
  virtual ~PrefsEdit() = default;
  virtual bool HasKey(std::string_view key) const = 0;
  /// Empty when the key is absent or holds another type.
  virtual std::optional<int> GetInt(std::string_view key) const = 0;
  virtual std::optional<std::string> GetString(std::string_view key) const = 0;
  /// The stored value as text whatever its type (a number in decimal); empty when absent.
  virtual std::optional<std::string> GetText(std::string_view key) const = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  /// A warning about the stored data, logged once the update is done.
  virtual void Warn(std::string message) = 0;
  /// Appends a row to one of the store's tables (StoreTable.h), in the commit's
  /// transaction. The run on the values in memory keeps no rows. By value: the
  /// storage thread's edit moves the row into its transaction.
  virtual void AppendRow(TableRow /*row*/) {}  // NOLINT(performance-unnecessary-value-param)
};

/// A record update: reads what is stored and writes what follows from it. It runs
/// twice: at once on the values in memory, then on the storage thread against the
/// file, holding the store's write lock, so it sees every other process's committed
/// writes. It must capture values only (nothing shared with the main thread).
using PrefsUpdate = std::function<void(PrefsEdit&)>;

class PlayerPrefs {
 public:
  /// Opens (creating when missing) the store in `dataDir`. A corrupt or unreadable
  /// store is logged as an error, moved aside and replaced by an empty one.
  /// Until Open is called, values live in memory only.
  /// The store's contents replace what was set in memory before (an open store is
  /// closed first). Fails, logged, only when no store can be opened in `dataDir`;
  /// values then stay in memory only.
  /// A store that exists but cannot be opened (no permission, locked by another
  /// process, an I/O error) is left as it is and reported; only a corrupt one is moved.
  /// One that can be read but not written (by a newer game, a read-only file or
  /// folder, a full disk, another process's exclusive lock) is read: its values are in
  /// memory, readOnly() is true, Open fails with the reason (also openError()) and
  /// every later commit fails with it; nothing is written to the file.
  static Status Open(const std::string& dataDir);
  /// Waits for pending commits, saves pending writes and closes the store. The values
  /// stay readable in memory; later writes are not stored. Returns the first failure
  /// of the commits it waited for (already logged).
  static Status Close();
  static bool isOpen();
  /// Path of the database file ("" when not open).
  static std::string path();

  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetString(std::string_view key, std::string_view value);
  /// The length in bytes of the text under `key` (0 when absent or not a text), without
  /// copying it.
  static std::size_t GetStringSize(std::string_view key);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  /// Empties the store, also of keys another running instance saved.
  static void DeleteAll();
  /// Flushes pending writes to disk in one transaction. Only the keys this process
  /// set or deleted since the last Save are written, so a second running instance's
  /// saved keys survive. On failure (logged) the writes stay pending for the next Save.
  /// A no-op success while no store is open.
  static Status Save();

  /// Runs `update` on the values in memory at once (later reads see its writes) and
  /// queues its commit, together with every pending write, as one transaction in
  /// which `update` runs again against the file. Does not wait. `onDone`, when given,
  /// is called on the main thread (DeliverCompletions) with the commit's outcome; a
  /// failure is logged, and the update stays queued for the next Save or Update.
  /// While the store could not be opened, `onDone` gets the opening failure; while
  /// no store was ever opened (memory only), success.
  static void Update(PrefsUpdate update, std::function<void(const Status&)> onDone = {});
  /// Blocks until every queued commit is done, then delivers their outcomes. Returns
  /// the first failure among them.
  static Status WaitForWrites();
  /// Main thread: applies finished commits to the values in memory and calls their
  /// `onDone`. Cheap when nothing finished (the engine calls it every frame through
  /// PrefsCompletions).
  static void DeliverCompletions();
  /// Called on the main thread once commits were delivered and at least one of them
  /// succeeded, before their `onDone` (the web build copies the store to the browser's
  /// persistent storage then). Empty: none.
  static void SetCommitListener(std::function<void()> listener);
  /// Why the store is not open after a failed Open ("" when it is, or never was asked).
  static std::string openError();
  /// The last Open found a store it could only read (see Open).
  static bool readOnly();

  /// Rows of one of the store's tables as committed so far (a commit still on its way
  /// is not seen: WaitForWrites first when it must be). Read on a connection of its
  /// own, so it never waits for the storage thread. No rows while no store is open or
  /// before the table's first row; a failure when the file cannot be read or the query
  /// names a column that is not an identifier.
  static Result<TableRows> QueryTable(const TableSchema& table, const TableQuery& query);
};

/// Where the game keeps its data: `--data-dir DIR` when given, else
/// $XDG_DATA_HOME/aimwell, else ~/.local/share/aimwell. The folder is created.
Result<std::string> ResolveDataDir(const std::string& overrideDir);

}  // namespace engine
