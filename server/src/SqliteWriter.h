#pragma once
// Group commit for SqliteStore (private): one thread owns the write connection, takes every
// write waiting at that moment, runs each in its own savepoint inside one transaction, commits
// once and only then lets the waiting requests answer. Writers queue in arrival order instead
// of fighting over a lock, and one commit serves many of them.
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
  void Write(const std::function<void(SqliteConnection&)>& work);

 private:
  struct Job {
    const std::function<void(SqliteConnection&)>* work;
    std::exception_ptr error;
    bool done = false;
  };
  void Loop();

  std::unique_ptr<SqliteConnection> _connection;
  std::mutex _mutex;
  std::condition_variable _queued;
  std::condition_variable _finished;
  std::deque<Job*> _jobs;
  bool _stopping = false;
  std::thread _thread;
};

}  // namespace aimwell::server
