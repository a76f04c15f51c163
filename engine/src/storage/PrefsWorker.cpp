/*
 * Runs store commits on a background thread and lets update callbacks read and write prefs inside
 * the transaction of their commit. Submit queues a job under _mutex, and Run takes it off, commits
 * it with the mutex released and moves it with its status to _finished, where TakeFinished
 * collects it. Updates see the file through RecordingEdit, which records writes in a map rather
 * than applying them, and Run hands that map to the commit. The mutex guards both queues and the
 * _running and _stop flags, while _hasFinished lets TakeFinished return without locking.
 */
#include "PrefsWorker.h"

#include <charconv>
#include <utility>

#include "engine/core/Log.h"

namespace engine::storage {
namespace {

// Holds references to the caller's reader, map and warnings, so it must not outlive the
// RunPrefsUpdate call that creates it.
class RecordingEdit : public PrefsEdit {
 public:
  RecordingEdit(const std::function<std::optional<StoredRow>(std::string_view)>& read, PrefChanges& written,
                std::vector<std::string>& warnings, std::vector<TableRow>* rows)
      : _read(read), _written(written), _warnings(warnings), _rows(rows) {}

  // True also for a row whose type code and value disagree: GetInt and GetString then return
  // nullopt, while GetText still gives the stored text.
  bool HasKey(std::string_view key) const override { return Row(key).has_value(); }
  std::optional<int> GetInt(std::string_view key) const override {
    std::optional<StoredRow> row = Row(key);
    if (!row || !row->value || row->value->index() != 0) return std::nullopt;
    return std::get<0>(*row->value);
  }
  std::optional<std::string> GetString(std::string_view key) const override {
    std::optional<StoredRow> row = Row(key);
    if (!row || !row->value || row->value->index() != 2) return std::nullopt;
    return std::get<2>(*row->value);
  }
  std::optional<std::string> GetText(std::string_view key) const override {
    std::optional<StoredRow> row = Row(key);
    if (!row) return std::nullopt;
    // A text value is its own text (a row read from memory does not copy it twice).
    if (row->value && row->value->index() == 2) return std::move(std::get<2>(*row->value));
    return std::move(row->text);
  }
  void SetInt(std::string_view key, int value) override {
    _written.insert_or_assign(std::string(key), PrefValue(std::in_place_index<0>, value));
  }
  void SetString(std::string_view key, std::string_view value) override {
    _written.insert_or_assign(std::string(key), PrefValue(std::in_place_index<2>, std::string(value)));
  }
  void Warn(std::string message) override { _warnings.push_back(std::move(message)); }
  void AppendRow(TableRow row) override {
    // Without a row collector the appended row is dropped.
    if (_rows) _rows->push_back(std::move(row));
  }

 private:
  // Looks in the update's own writes before the file, so a SetInt followed by GetInt gives the new
  // value. A recorded nullopt is a deletion and hides the row the file may still hold.
  std::optional<StoredRow> Row(std::string_view key) const {
    auto it = _written.find(key);
    if (it != _written.end()) {
      if (!it->second) return std::nullopt;
      return StoredRow{*it->second, it->second->index() == 2 ? std::string() : PrefValueText(*it->second)};
    }
    return _read(key);
  }

  const std::function<std::optional<StoredRow>(std::string_view)>& _read;
  PrefChanges& _written;
  std::vector<std::string>& _warnings;
  std::vector<TableRow>* _rows;
};

}  // namespace

std::string PrefValueText(const PrefValue& value) {
  if (const int* i = std::get_if<0>(&value)) return std::to_string(*i);
  if (const float* f = std::get_if<1>(&value)) {
    char text[32];
    // to_chars ignores the locale and writes the shortest digits that read back as the same float,
    // so 0.1f gives "0.1". It adds no terminator, hence the length from done.ptr.
    auto done = std::to_chars(text, text + sizeof text, *f);
    return std::string(text, done.ptr);
  }
  return std::get<2>(value);
}

void RunPrefsUpdate(const PrefsUpdate& update, const std::function<std::optional<StoredRow>(std::string_view)>& read,
                    PrefChanges& written, std::vector<std::string>& warnings, std::vector<TableRow>* rows) {
  RecordingEdit edit(read, written, warnings, rows);
  update(edit);
}

PrefsWorker::PrefsWorker(PrefsDatabase& db) : _db(db), _thread([this] { Run(); }) {}

PrefsWorker::~PrefsWorker() {
  {
    std::lock_guard lock(_mutex);
    _stop = true;
  }
  _wake.notify_all();
  // Run returns only once the queue is empty, so the join also waits for every job still queued.
  _thread.join();
}

void PrefsWorker::Submit(PrefsJob job) {
  {
    std::lock_guard lock(_mutex);
    _queue.push_back(std::move(job));
  }
  _wake.notify_one();
}

void PrefsWorker::WaitIdle() {
  std::unique_lock lock(_mutex);
  _idle.wait(lock, [this] { return _queue.empty() && !_running; });
}

void PrefsWorker::TakeFinished(std::deque<PrefsJobResult>& out) {
  if (!_hasFinished.load(std::memory_order_acquire)) return;
  std::lock_guard lock(_mutex);
  while (!_finished.empty()) {
    out.push_back(std::move(_finished.front()));
    _finished.pop_front();
  }
  // Cleared under the same mutex under which Run sets it, so a result pushed after this drain
  // raises the flag again and is not missed.
  _hasFinished.store(false, std::memory_order_release);
}

void PrefsWorker::Run() {
  Log::SetThreadName("prefs");
  const std::function<std::optional<StoredRow>(std::string_view)> read = [this](std::string_view key) {
    return _db.Read(key);
  };
  std::unique_lock lock(_mutex);
  for (;;) {
    _wake.wait(lock, [this] { return _stop || !_queue.empty(); });
    if (_queue.empty()) return;  // stopping, and nothing left to commit
    PrefsJobResult result;
    result.job = std::move(_queue.front());
    _queue.pop_front();
    // Set before the mutex is released: the queue may already be empty here, and WaitIdle would
    // otherwise return while the job is still being committed.
    _running = true;
    lock.unlock();

    result.status =
        _db.Commit(result.job.clearFirst, result.job.changes, [&](PrefChanges& more, std::vector<TableRow>& rows) {
          // A retried transaction starts its updates afresh.
          result.written.clear();
          result.rows.clear();
          result.warnings.clear();
          for (const PrefsUpdate& update : result.job.updates)
            RunPrefsUpdate(update, read, result.written, result.warnings, &result.rows);
          // Copied rather than moved, because the result keeps what the updates wrote for whoever
          // takes it.
          more = result.written;
          rows = std::move(result.rows);
          result.rows.clear();
        });

    lock.lock();
    _running = false;
    // Pushed in the same locked section that clears _running, so TakeFinished after WaitIdle finds
    // every job that was waited for.
    _finished.push_back(std::move(result));
    _hasFinished.store(true, std::memory_order_release);
    _idle.notify_all();
  }
}

}  // namespace engine::storage
