#pragma once
// The storage thread behind PlayerPrefs: it commits queued jobs one after the other on
// the store's database connection, which no other thread touches while it runs.
// Only PlayerPrefs.cpp uses it.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "PrefsDatabase.h"
#include "engine/storage/PlayerPrefs.h"

namespace engine::storage {

/// One commit: the pending writes and the record updates to run against the file.
struct PrefsJob {
  std::uint64_t id = 0;
  bool clearFirst = false;
  PrefChanges changes;
  std::vector<PrefsUpdate> updates;
};

/// A finished job. On failure it carries its writes and updates back, so nothing is
/// lost; on success `written` holds what the updates wrote against the file.
struct PrefsJobResult {
  PrefsJob job;
  Status status;
  PrefChanges written;
  std::vector<TableRow> rows;  // appended by the updates against the file
  std::vector<std::string> warnings;
};

/// Runs `update` with reads from `read` (and from its own earlier writes); its writes
/// go to `written` and its warnings to `warnings`.
/// `rows`, when given, collects the rows it appends (the run against the file).
void RunPrefsUpdate(const PrefsUpdate& update, const std::function<std::optional<StoredRow>(std::string_view)>& read,
                    PrefChanges& written, std::vector<std::string>& warnings, std::vector<TableRow>* rows = nullptr);
/// A value as text: numbers in decimal (a float in its shortest form), text as is.
std::string PrefValueText(const PrefValue& value);

class PrefsWorker {
 public:
  explicit PrefsWorker(PrefsDatabase& db);
  /// Finishes every queued job, then stops the thread.
  ~PrefsWorker();
  PrefsWorker(const PrefsWorker&) = delete;
  PrefsWorker& operator=(const PrefsWorker&) = delete;

  void Submit(PrefsJob job);
  /// Blocks until the queue is empty and no job runs.
  void WaitIdle();
  /// Moves finished jobs into `out`; cheap when there are none.
  void TakeFinished(std::deque<PrefsJobResult>& out);

 private:
  void Run();

  PrefsDatabase& _db;
  std::mutex _mutex;
  std::condition_variable _wake;  // a job was queued, or stop
  std::condition_variable _idle;  // a job finished
  std::deque<PrefsJob> _queue;
  std::deque<PrefsJobResult> _finished;
  std::atomic<bool> _hasFinished{false};
  bool _running = false;
  bool _stop = false;
  std::thread _thread;
};

}  // namespace engine::storage
