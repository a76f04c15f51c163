#pragma once
// A child process for the tests: started with posix_spawn, its stdout readable line by line,
// stopped with a signal and reaped.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace aimwell::server::test {

class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts program with args; stdout goes to a pipe (see ReadLineContaining), stderr is
  // inherited. Returns false with error set when the program cannot be started.
  // stderrFile: where the child's stderr goes (appended), instead of the test's own.
  bool Start(const std::string& program, const std::vector<std::string>& args, std::string& error,
             const std::string& stderrFile = "");
  // Reads stdout until a line containing text; nullopt when the child ends or the time runs out.
  std::optional<std::string> ReadLineContaining(const std::string& text, std::chrono::milliseconds timeout);
  // Sends signal and waits for the exit; returns the wait status (see WIFEXITED etc.).
  int StopWith(int signal);
  bool Running() const { return _pid > 0; }
  pid_t Pid() const { return _pid; }

 private:
  pid_t _pid = -1;
  int _stdout = -1;
  std::string _buffer;
};

}  // namespace aimwell::server::test
