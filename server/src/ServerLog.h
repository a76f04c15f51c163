#pragma once
// The server's log on stderr, written by one thread so lines never interleave and a slow
// stderr never holds up a request. Repeated failures of one kind are summarised: the first
// is written, the others of the next 10 s are counted and written as one line
// ("... 4,812 more in the last 10 s"). Lines beyond a bounded queue are counted and the
// count written instead. Thread-safe; one per process (Log()).
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace aimwell::server {

class ServerLog {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::seconds SUMMARY_WINDOW{10};
  static constexpr std::size_t MAX_QUEUED = 10'000;

  // fd: where lines go (stderr).
  explicit ServerLog(int fd = 2);
  ~ServerLog();  // writes what is queued, then stops
  ServerLog(const ServerLog&) = delete;
  ServerLog& operator=(const ServerLog&) = delete;

  // One line (without its line break).
  void Line(std::string line);
  // A failure: kind names what failed (a fixed text, e.g. "storage error on put_entry"),
  // detail is added to the first line of each window.
  void Failure(const std::string& kind, const std::string& detail, Clock::time_point now = Clock::now());
  // Writes what is queued (and the summaries that are due) before returning.
  void Flush();

 private:
  struct Repeated {
    Clock::time_point windowStart;
    uint64_t more = 0;
  };
  void Loop();
  void Summarise(Clock::time_point now, bool all);
  void Push(std::string line);

  int _fd;
  std::mutex _mutex;
  std::condition_variable _wake;
  std::condition_variable _drained;
  std::deque<std::string> _queue;
  std::map<std::string, Repeated> _repeated;
  uint64_t _dropped = 0;
  bool _writing = false;
  bool _stopping = false;
  std::thread _thread;
};

ServerLog& Log();
// 4812 as "4,812".
std::string WithThousands(uint64_t n);

}  // namespace aimwell::server
