/*
 * Hands log lines from the calling threads to one writer thread through a queue guarded by _mutex.
 * Line and Failure only push and wake; Loop swaps the queue out and writes with the mutex
 * released, so a slow descriptor doesn't block callers. Failure counts repeats per kind, and
 * Summarise turns those counts into lines, from Loop and from Flush.
 */
#include "ServerLog.h"

#include <unistd.h>

#include <cerrno>

namespace aimwell::server {

// A comma goes before a digit when a multiple of three digits is left: for 4812 that is at i = 1,
// giving "4,812".
std::string WithThousands(uint64_t n) {
  std::string digits = std::to_string(n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

ServerLog& Log() {
  static ServerLog log;
  return log;
}

// _thread is declared last, so the queue, mutex and conditions exist before Loop starts.
ServerLog::ServerLog(int fd) : _fd(fd), _thread([this] { Loop(); }) {}

ServerLog::~ServerLog() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _wake.notify_all();
  _thread.join();
}

// The caller must hold _mutex.
void ServerLog::Push(std::string line) {
  if (_queue.size() >= MAX_QUEUED) {
    ++_dropped;
    return;
  }
  line += '\n';
  _queue.push_back(std::move(line));
}

void ServerLog::Line(std::string line) {
  {
    std::lock_guard lock(_mutex);
    Push(std::move(line));
  }
  _wake.notify_one();
}

void ServerLog::Failure(const std::string& kind, const std::string& detail, Clock::time_point now) {
  {
    std::lock_guard lock(_mutex);
    auto [it, fresh] = _repeated.try_emplace(kind, Repeated{now, 0});
    Repeated& repeated = it->second;
    // Repeats inside the window are only counted. With failures at 0 s, 3 s and 4 s, the first is
    // written and more becomes 2.
    if (!fresh && now - repeated.windowStart < SUMMARY_WINDOW) {
      ++repeated.more;
      return;
    }
    if (repeated.more > 0) {
      Push("aimwell-server: " + kind + " ... " + WithThousands(repeated.more) + " more in the last " +
           std::to_string(SUMMARY_WINDOW.count()) + " s");
    }
    repeated = Repeated{now, 0};
    Push("aimwell-server: " + kind + ": " + detail);
  }
  _wake.notify_one();
}

// The caller must hold _mutex. With all set, open windows are closed too, so no count is lost at a
// flush or at the end.
void ServerLog::Summarise(Clock::time_point now, bool all) {
  for (auto it = _repeated.begin(); it != _repeated.end();) {
    Repeated& repeated = it->second;
    bool due = all || now - repeated.windowStart >= SUMMARY_WINDOW;
    if (due && repeated.more > 0) {
      Push("aimwell-server: " + it->first + " ... " + WithThousands(repeated.more) + " more in the last " +
           std::to_string(SUMMARY_WINDOW.count()) + " s");
      repeated.more = 0;
    }
    // A quiet kind is forgotten: its next failure is written at once.
    it = due && repeated.more == 0 ? _repeated.erase(it) : std::next(it);
  }
  if (_dropped > 0) {
    // Goes straight into _queue: Push would drop this line as well while the queue is full.
    std::string line = "aimwell-server: " + WithThousands(_dropped) + " log lines dropped (stderr too slow)\n";
    _dropped = 0;
    _queue.push_back(std::move(line));
  }
}

void ServerLog::Flush() {
  std::unique_lock lock(_mutex);
  Summarise(Clock::now(), true);
  _wake.notify_one();
  // An empty queue is not enough, as Loop may still be writing the lines it swapped out.
  _drained.wait(lock, [&] { return _queue.empty() && !_writing; });
}

void ServerLog::Loop() {
  std::unique_lock lock(_mutex);
  while (true) {
    // Wakes at least about once a second, so a summary comes out even when no new line arrives.
    _wake.wait_for(lock, std::chrono::seconds(1), [&] { return _stopping || !_queue.empty(); });
    Summarise(Clock::now(), _stopping);
    if (_queue.empty()) {
      _drained.notify_all();
      // Reached only with an empty queue, so lines pushed before the stop are handled first.
      if (_stopping) return;
      continue;
    }
    std::deque<std::string> lines;
    lines.swap(_queue);
    _writing = true;
    lock.unlock();
    for (const std::string& line : lines) {
      // One write per line: whole lines, never interleaved with another writer's.
      for (std::size_t at = 0; at < line.size();) {
        ssize_t n = ::write(_fd, line.data() + at, line.size() - at);
        if (n < 0 && errno == EINTR) continue;
        // Gives up the rest of this line on any other error and goes on with the next.
        if (n <= 0) break;
        at += static_cast<std::size_t>(n);
      }
    }
    lock.lock();
    _writing = false;
  }
}

}  // namespace aimwell::server
