#include "engine/storage/PlayerPrefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <utility>

#include "PrefsDatabase.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using storage::PrefChanges;
using storage::PrefMap;
using storage::PrefsDatabase;
using storage::PrefValue;

constexpr const char* FILE_NAME = "prefs.sqlite3";

// Process-wide store state. All calls come from the main thread.
//
// `values` is what reads see: the file's rows as loaded at Open plus every change made
// since. `pending` is the changes not yet committed, so a Save writes only the keys this
// process touched and a second instance's keys survive. Other processes' later writes
// are not picked up until the next Open.
struct Store {
  PrefMap values;
  PrefChanges pending;
  bool clearPending = false;  // DeleteAll since the last commit: the commit empties the table first
  std::unique_ptr<PrefsDatabase> db;
  std::string path;

  // Leaving the process without Close still counts as quitting: commit what is pending.
  // Nothing is logged here, the log may already be gone.
  ~Store() {
    if (db && (clearPending || !pending.empty())) db->Commit(clearPending, pending);
  }

  void Record(std::string_view key, std::optional<PrefValue> change) {
    if (!db) return;  // memory only: nothing to commit later
    Put(pending, key, std::move(change));
  }

  void Write(std::string_view key, PrefValue value) {
    Put(values, key, value);
    Record(key, std::move(value));
  }

  // Assigns in place when the key is there, so a key is only copied the first time.
  template <typename Map, typename V>
  static void Put(Map& map, std::string_view key, V value) {
    auto it = map.find(key);
    if (it != map.end()) {
      it->second = std::move(value);
    } else {
      map.emplace(std::string(key), std::move(value));
    }
  }

  template <std::size_t Index, typename T>
  T Read(std::string_view key, T defaultValue) const {
    auto it = values.find(key);
    if (it == values.end() || it->second.index() != Index) return defaultValue;
    return std::get<Index>(it->second);
  }
};

Store& TheStore() {
  static Store store;
  return store;
}

}  // namespace

Status PlayerPrefs::Open(const std::string& dataDir) {
  Store& s = TheStore();
  if (s.db) Close();
  // The store's contents replace whatever was set in memory before.
  s.values.clear();
  s.pending.clear();
  s.clearPending = false;
  if (dataDir.empty()) {
    Log::Error("Preference store: no data folder given; preferences are kept in memory only");
    return Status::Failure("no data folder given");
  }
  std::string file = (std::filesystem::path(dataDir) / FILE_NAME).string();
  // The store holds the online sign-in: readable by the user only. SQLite gives its
  // journal files the same mode.
  if (int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600); fd >= 0) {
    ::fchmod(fd, 0600);
    ::close(fd);
  }
  auto opened = PrefsDatabase::Open(file, s.values);
  if (!opened) return Status::Failure(opened.error());
  s.db = std::move(opened.value());
  s.path = std::move(file);
  return {};
}

void PlayerPrefs::Close() {
  Store& s = TheStore();
  if (!s.db) return;
  Save();  // a failure is logged; the values stay readable in memory
  s.db.reset();
  s.pending.clear();
  s.clearPending = false;
  s.path.clear();
}

bool PlayerPrefs::isOpen() { return TheStore().db != nullptr; }

std::string PlayerPrefs::path() { return TheStore().path; }

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return TheStore().Read<0>(key, defaultValue); }

void PlayerPrefs::SetInt(std::string_view key, int value) {
  TheStore().Write(key, PrefValue(std::in_place_index<0>, value));
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return TheStore().Read<1>(key, defaultValue); }

void PlayerPrefs::SetFloat(std::string_view key, float value) {
  TheStore().Write(key, PrefValue(std::in_place_index<1>, value));
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return TheStore().Read<2>(key, std::string(defaultValue));
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  TheStore().Write(key, PrefValue(std::in_place_index<2>, std::string(value)));
}

bool PlayerPrefs::HasKey(std::string_view key) {
  const auto& values = TheStore().values;
  return values.find(key) != values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  Store& s = TheStore();
  auto it = s.values.find(key);
  if (it != s.values.end()) s.values.erase(it);
  // Recorded even for a key this process never saw: another instance may have written it.
  s.Record(key, std::nullopt);
}

void PlayerPrefs::DeleteAll() {
  Store& s = TheStore();
  s.values.clear();
  s.pending.clear();
  if (s.db) s.clearPending = true;
}

Status PlayerPrefs::Save() {
  Store& s = TheStore();
  if (!s.db || (!s.clearPending && s.pending.empty())) return {};
  Status status = s.db->Commit(s.clearPending, s.pending);
  if (!status) {
    Log::Error("Preference store " + s.path + ": saving failed (" + status.error() +
               "); the changes stay in memory for the next save");
    return status;
  }
  s.pending.clear();
  s.clearPending = false;
  return status;
}

}  // namespace engine
