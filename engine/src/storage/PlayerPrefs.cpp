#include "engine/storage/PlayerPrefs.h"

#include <sys/stat.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "PrefsDatabase.h"
#include "PrefsWorker.h"
#include "StoreTables.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8Path.h"

namespace engine {
namespace {

using storage::PrefChanges;
using storage::PrefMap;
using storage::PrefsDatabase;
using storage::PrefsJob;
using storage::PrefsJobResult;
using storage::PrefsWorker;
using storage::PrefValue;
using storage::RunPrefsUpdate;
using storage::StoredRow;

constexpr const char* FILE_NAME = "prefs.sqlite3";

// Process-wide store state. All calls come from the main thread; the storage thread
// (PrefsWorker) touches only the database and its own queues.
//
// `values` is what reads see: the file's rows as loaded at Open plus every change made
// since. `pending` is the changes not yet handed to a commit, so a commit writes only
// the keys this process touched and a second instance's keys survive. Record updates
// (Update) re-read the file inside their transaction; other keys written by other
// processes later are not picked up until the next Open.
//
// A finished commit brings back what it wrote against the file, and that goes into
// `values` only for keys no later write has touched in memory since: `carrier` names,
// per key, the newest commit that carries an in-memory write of it (AWAITING_RETRY
// while that write belongs to a failed update not yet handed to the next commit).
// Commits finish in the order they were queued, so an earlier one never overwrites
// what a later Set or Update already holds in memory.
struct Store {
  static constexpr std::uint64_t AWAITING_RETRY = 0;

  PrefMap values;
  PrefChanges pending;
  bool clearPending = false;       // DeleteAll since the last commit: the commit empties the table first
  std::vector<PrefsUpdate> retry;  // updates of failed commits, run again with the next one
  std::map<std::string, std::uint64_t, std::less<>> carrier;
  std::uint64_t clearedBefore = 0;  // commits queued before the last DeleteAll no longer reach memory
  std::unique_ptr<PrefsDatabase> db;
  std::unique_ptr<PrefsWorker> worker;  // runs while `db` is open
  std::string path;
  std::string openError;
  bool readOnly = false;  // opened for reading only: `values` came from the file, `db` is not kept
  std::uint64_t nextJob = 1;
  std::map<std::uint64_t, std::function<void(const Status&)>> callbacks;
  std::function<void()> commitListener;  // SetCommitListener
  std::deque<PrefsJobResult> finished;   // taken from the worker, or made here while no store is open

  // Leaving the process without Close still counts as quitting: commit what is pending.
  // Nothing is logged here, the log may already be gone.
  ~Store() {
    worker.reset();  // finishes the queued commits
    if (db && (clearPending || !pending.empty() || !retry.empty())) {
      PrefsJob job = TakeJob();
      db->Commit(job.clearFirst, job.changes, [&](PrefChanges& more, std::vector<storage::TableRow>& rows) {
        std::vector<std::string> warnings;
        for (const PrefsUpdate& update : job.updates) RunPrefsUpdate(update, ReadFrom(*db), more, warnings, &rows);
      });
    }
  }

  static std::function<std::optional<StoredRow>(std::string_view)> ReadFrom(PrefsDatabase& database) {
    return [&database](std::string_view key) { return database.Read(key); };
  }

  // Everything pending, as one job.
  PrefsJob TakeJob() {
    PrefsJob job;
    job.id = nextJob++;
    job.clearFirst = clearPending;
    for (const auto& [key, change] : pending) Put(carrier, key, job.id);
    if (!retry.empty())
      for (auto& [key, id] : carrier)
        if (id == AWAITING_RETRY) id = job.id;
    job.changes = std::move(pending);
    job.updates = std::move(retry);
    pending.clear();
    retry.clear();
    clearPending = false;
    return job;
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

  // Main thread: what finished goes into memory, failures back into the queue of what
  // is still to be written, then the callers hear of it. Returns the first failure.
  Status Deliver(std::uint64_t watched = 0, Status* watchedStatus = nullptr) {
    if (worker) worker->TakeFinished(finished);
    Status first;
    bool committed = false;
    for (const PrefsJobResult& result : finished) committed = committed || result.status.ok();
    if (committed && commitListener) commitListener();
    while (!finished.empty()) {
      PrefsJobResult result = std::move(finished.front());
      finished.pop_front();
      for (const std::string& warning : result.warnings) Log::Warning(warning);
      const std::uint64_t id = result.job.id;
      if (result.status.ok()) {
        // A key written here since the job left is newer than what the file had.
        if (id >= clearedBefore)
          for (auto& [key, change] : result.written)
            if (change && NewestIn(id, key)) Put(values, key, std::move(*change));
        ForgetCarrier(id, std::nullopt);
      } else {
        if (db) {
          Log::Error("Preference store " + path + ": saving failed (" + result.status.error() +
                     "); the changes stay in memory for the next save");
          if (id >= clearedBefore) {
            // Back into the queue, unless a later write of the key is already on its way.
            for (auto& [key, change] : result.job.changes)
              if (NewestIn(id, key)) pending.emplace(key, std::move(change));
            clearPending = clearPending || result.job.clearFirst;
            for (PrefsUpdate& update : result.job.updates) retry.push_back(std::move(update));
          }
        }
        // The pending writes are covered by `pending` again; the updates' writes wait
        // for the commit that takes the retry.
        ForgetCarrier(id,
                      result.job.updates.empty() || id < clearedBefore ? std::nullopt : std::optional(AWAITING_RETRY));
        if (first.ok()) first = result.status;
      }
      if (watchedStatus && result.job.id == watched) *watchedStatus = result.status;
      auto callback = callbacks.find(result.job.id);
      if (callback != callbacks.end()) {
        std::function<void(const Status&)> onDone = std::move(callback->second);
        callbacks.erase(callback);
        if (onDone) onDone(result.status);
      }
    }
    return first;
  }

  bool NewestIn(std::uint64_t id, std::string_view key) const;
  void ForgetCarrier(std::uint64_t id, std::optional<std::uint64_t> next);
};

// True when job `id` carries the newest in-memory write of `key` (or none at all):
// nothing written later waits in `pending` or rides on a later commit.
bool Store::NewestIn(std::uint64_t id, std::string_view key) const {
  if (pending.find(key) != pending.end()) return false;
  auto it = carrier.find(key);
  return it == carrier.end() || it->second == id;
}

// Job `id` is done: its keys no longer wait for it; with `next`, they wait for that.
void Store::ForgetCarrier(std::uint64_t id, std::optional<std::uint64_t> next) {
  for (auto it = carrier.begin(); it != carrier.end();) {
    if (it->second != id) {
      ++it;
    } else if (next) {
      it->second = *next;
      ++it;
    } else {
      it = carrier.erase(it);
    }
  }
}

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
  s.retry.clear();
  s.carrier.clear();
  s.openError.clear();
  s.readOnly = false;
  if (dataDir.empty()) {
    Log::Error("Preference store: no data folder given; preferences are kept in memory only");
    s.openError = "no data folder given";
    return Status::Failure(s.openError);
  }
  std::string file = PathToUtf8(PathFromUtf8(dataDir) / FILE_NAME);
  auto opened = PrefsDatabase::Open(file, s.values);
  if (!opened) {
    s.openError = opened.error();
    return Status::Failure(opened.error());
  }
  if (!opened.value()->readOnly().empty()) {
    // Its values are loaded: the game shows them, and keeps what it writes in memory.
    s.openError = "Preference store " + file + " is read-only (" + opened.value()->readOnly() +
                  "); its records are shown, new ones are not kept";
    s.readOnly = true;
    Log::Error(s.openError);
    return Status::Failure(s.openError);
  }
  // The store holds the online sign-in: readable by the user only (its folder, the
  // default one, is the user's only from the start). SQLite gives its journal files
  // the store's mode.
  // Only the group's and others' rights go: a store the player made read-only stays so.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    struct stat st {};
    const std::string side = file + suffix;
    if (::stat(side.c_str(), &st) == 0 && (st.st_mode & 077) != 0) ::chmod(side.c_str(), st.st_mode & 0700);
  }
  s.db = std::move(opened.value());
  s.worker = std::make_unique<PrefsWorker>(*s.db);
  s.path = std::move(file);
  return {};
}

Status PlayerPrefs::Close() {
  Store& s = TheStore();
  Status first = s.Deliver();  // outcomes from before, and those of a memory-only store
  if (!s.db) return first;
  Status waited = WaitForWrites();
  Status saved = Save();  // a failure is logged; the values stay readable in memory
  s.worker.reset();
  s.db.reset();
  s.pending.clear();
  s.clearPending = false;
  s.retry.clear();
  s.carrier.clear();
  s.path.clear();
  if (!first.ok()) return first;
  return waited.ok() ? saved : waited;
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

std::size_t PlayerPrefs::GetStringSize(std::string_view key) {
  const auto& values = TheStore().values;
  auto it = values.find(key);
  if (it == values.end() || it->second.index() != 2) return 0;
  return std::get<2>(it->second).size();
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
  s.retry.clear();
  s.carrier.clear();
  s.clearedBefore = s.nextJob;  // what earlier commits bring back is gone too
  if (s.db) s.clearPending = true;
}

Status PlayerPrefs::Save() {
  Store& s = TheStore();
  if (!s.db || (!s.clearPending && s.pending.empty() && s.retry.empty())) return {};
  PrefsJob job = s.TakeJob();
  const std::uint64_t id = job.id;
  s.worker->Submit(std::move(job));
  s.worker->WaitIdle();
  Status status;
  s.Deliver(id, &status);
  return status;
}

void PlayerPrefs::Update(PrefsUpdate update, std::function<void(const Status&)> onDone) {
  Store& s = TheStore();
  PrefChanges written;
  std::vector<std::string> warnings;
  RunPrefsUpdate(
      update,
      [&s](std::string_view key) -> std::optional<StoredRow> {
        auto it = s.values.find(key);
        if (it == s.values.end()) return std::nullopt;
        // A text value is not copied a second time as its own text (GetText reads the value).
        return StoredRow{it->second, it->second.index() == 2 ? std::string() : storage::PrefValueText(it->second)};
      },
      written, warnings);
  for (auto& [key, change] : written)
    if (change) Store::Put(s.values, key, std::move(*change));

  if (!s.db) {
    // Nothing goes to a file: the outcome is known now, and handed over like any other.
    for (const std::string& warning : warnings) Log::Warning(warning);
    PrefsJobResult result;
    result.job.id = s.nextJob++;
    if (!s.openError.empty()) result.status = Status::Failure(s.openError);
    if (onDone) s.callbacks.emplace(result.job.id, std::move(onDone));
    s.finished.push_back(std::move(result));
    return;
  }
  // The warnings are given again by the run against the file, which is what counts.
  s.retry.push_back(std::move(update));
  PrefsJob job = s.TakeJob();
  // What the update just wrote in memory is newer than what any earlier commit brings back.
  for (const auto& [key, change] : written) Store::Put(s.carrier, key, job.id);
  if (onDone) s.callbacks.emplace(job.id, std::move(onDone));
  s.worker->Submit(std::move(job));
}

Status PlayerPrefs::WaitForWrites() {
  Store& s = TheStore();
  if (s.worker) s.worker->WaitIdle();
  return s.Deliver();
}

void PlayerPrefs::DeliverCompletions() { TheStore().Deliver(); }

void PlayerPrefs::SetCommitListener(std::function<void()> listener) { TheStore().commitListener = std::move(listener); }

std::string PlayerPrefs::openError() { return TheStore().openError; }

bool PlayerPrefs::readOnly() { return TheStore().readOnly; }

}  // namespace engine

namespace engine {

Result<TableRows> PlayerPrefs::QueryTable(const TableSchema& table, const TableQuery& query) {
  const Store& s = TheStore();
  if (!s.db) return TableRows{};
  return storage::ReadTableRows(s.path, table, query);
}

}  // namespace engine
