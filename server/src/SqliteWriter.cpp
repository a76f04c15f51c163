/*
 * Runs writes from many threads on one thread and one connection. Write queues a job and sleeps;
 * Loop takes a batch, runs it in one transaction and wakes the callers after the commit or
 * rollback. Two timestamps, the last disk refusal and the last success, feed
 * RecentlyRefusedByTheDisk.
 */
#include "SqliteWriter.h"

#include <vector>

#include "SqliteConnection.h"
#include "SqliteStore.h"

namespace aimwell::server {

namespace {

constexpr std::size_t MAX_BATCH = 256;

}  // namespace

// _thread is declared last in the class, so the mutex, queue and flags exist before Loop starts.
SqliteWriter::SqliteWriter(std::unique_ptr<SqliteConnection> connection)
    : _connection(std::move(connection)), _thread([this] { Loop(); }) {}

SqliteWriter::~SqliteWriter() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _queued.notify_all();
  _thread.join();
}

namespace {

int64_t NowNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

bool SqliteWriter::RecentlyRefusedByTheDisk(std::chrono::seconds window) const {
  int64_t refused = _diskRefusedAt.load();
  return refused != 0 && refused > _succeededAt.load() &&
         NowNanos() - refused < std::chrono::duration_cast<std::chrono::nanoseconds>(window).count();
}

void SqliteWriter::NoteFailure() {
  // Must run before the rollback, whose own result would replace the error code.
  switch (sqlite3_errcode(_connection->Db())) {
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
      _diskRefusedAt = NowNanos();
      break;
    default:
      break;
  }
}

void SqliteWriter::Write(const std::function<void(SqliteConnection&)>& work, bool probe) {
  // The job can live on this stack because Write waits until Loop is done with it. Calling Write
  // from inside work would block forever.
  Job job{&work, probe, nullptr};
  std::unique_lock lock(_mutex);
  _jobs.push_back(&job);
  _queued.notify_one();
  _finished.wait(lock, [&] { return job.done; });
  if (job.error) std::rethrow_exception(job.error);
}

void SqliteWriter::Loop() {
  SqliteConnection& c = *_connection;
  std::vector<Job*> batch;
  while (true) {
    {
      std::unique_lock lock(_mutex);
      _queued.wait(lock, [&] { return _stopping || !_jobs.empty(); });
      if (_jobs.empty()) return;  // stopping, and nothing left to write
      while (!_jobs.empty() && batch.size() < MAX_BATCH) {
        batch.push_back(_jobs.front());
        _jobs.pop_front();
      }
    }
    try {
      c.beginImmediate.Run();
      for (Job* job : batch) {
        c.savepoint.Run();
        try {
          (*job->work)(c);
          c.releaseSavepoint.Run();
        } catch (...) {
          job->error = std::current_exception();
          NoteFailure();
          c.rollbackToSavepoint.Run();
          c.releaseSavepoint.Run();
        }
      }
      c.commit.Run();
      for (Job* job : batch) {
        if (!job->probe && !job->error) _succeededAt = NowNanos();
      }
    } catch (...) {
      NoteFailure();
      // The transaction failed as a whole (or could not start): none of the batch is stored.
      try {
        c.rollback.Run();
      } catch (const StoreError&) {
        // Already rolled back by SQLite.
      }
      // Replaces the errors of single jobs too, and jobs that had run without error now fail as
      // well.
      for (Job* job : batch) job->error = std::current_exception();
    }
    {
      std::lock_guard lock(_mutex);
      // Once the lock is released a caller may return and destroy its job, so the pointers in
      // batch must not be followed after this.
      for (Job* job : batch) job->done = true;
    }
    _finished.notify_all();
    batch.clear();
  }
}

}  // namespace aimwell::server
