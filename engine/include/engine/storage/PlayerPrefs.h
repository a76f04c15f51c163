#pragma once
// PlayerPrefs: the persistent key-value preference store (int, float and string
// values under text keys) on SQLite. Writes are held in memory until Save (the
// store's flush) or application quit; Save commits every pending write in one
// transaction, so a kill at any moment leaves either the old or the new values.
// Reading a key with a different type than it was stored with returns the default.

#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

class PlayerPrefs {
 public:
  /// Opens (creating when missing) the store in `dataDir`. A corrupt or unreadable
  /// store is logged as an error, moved aside and replaced by an empty one.
  /// Until Open is called, values live in memory only.
  /// The store's contents replace what was set in memory before (an open store is
  /// closed first). Fails, logged, only when no store can be opened in `dataDir`;
  /// values then stay in memory only.
  static Status Open(const std::string& dataDir);
  /// Saves pending writes and closes the store. The values stay readable in memory;
  /// later writes are not stored.
  static void Close();
  static bool isOpen();
  /// Path of the database file ("" when not open).
  static std::string path();

  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  /// Empties the store, also of keys another running instance saved.
  static void DeleteAll();
  /// Flushes pending writes to disk in one transaction. Only the keys this process
  /// set or deleted since the last Save are written, so a second running instance's
  /// saved keys survive. On failure (logged) the writes stay pending for the next Save.
  /// A no-op success while no store is open.
  static Status Save();
};

/// Where the game keeps its data: `--data-dir DIR` when given, else
/// $XDG_DATA_HOME/aimwell, else ~/.local/share/aimwell. The folder is created.
Result<std::string> ResolveDataDir(const std::string& overrideDir);

}  // namespace engine
