#pragma once
// Group commit for SqliteStore (private): one thread owns the write connection, takes every
// write waiting at that moment, runs each in its own savepoint inside one transaction, commits
// once and only then lets the waiting requests answer. Writers queue in arrival order instead
// of fighting over a lock, and one commit serves many of them.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace aimwell::server {

class SqliteConnection;

class SqliteWriter {
 public:
  explicit SqliteWriter(std::unique_ptr<SqliteConnection> connection);
  ~SqliteWriter();  // finishes the queued writes, then stops
  SqliteWriter(const SqliteWriter&) = delete;
  SqliteWriter& operator=(const SqliteWriter&) = delete;

  // Runs work on the write connection inside a transaction and returns once it is committed.
  // An exception of work (or of the commit) is thrown here; work's own changes are then undone.
  // probe: a readiness write, which does not count as a write that succeeded (below).
  void Write(const std::function<void(SqliteConnection&)>& work, bool probe = false);

  // Whether a write failed for lack of room or rights (full disk, read-only file, I/O
  // error) within the last window and no write has succeeded since: small rewrites (the
  // readiness probe) may still pass on a full disk while every new row fails.
  bool RecentlyRefusedByTheDisk(std::chrono::seconds window) const;

 private:
  struct Job {
    const std::function<void(SqliteConnection&)>* work;
    bool probe;
    std::exception_ptr error;
    bool done = false;
  };
  void NoteFailure();
  void Loop();

  std::unique_ptr<SqliteConnection> _connection;
  std::mutex _mutex;
  std::condition_variable _queued;
  std::condition_variable _finished;
  std::deque<Job*> _jobs;
  bool _stopping = false;
  std::atomic<int64_t> _diskRefusedAt{0};  // steady-clock nanoseconds; 0: never
  std::atomic<int64_t> _succeededAt{0};
  std::thread _thread;
};

}  // namespace aimwell::server
