/*
 * Starts a program with its stdout on a pipe, hands out its output line by line, and ends it with
 * a signal. Start fills in the process id and the read end of the pipe, which the other methods
 * work on. Output read past the wanted line stays in a buffer for the next call. StopWith reaps
 * the child and clears the id, and the destructor kills a child that is still running and closes
 * the pipe.
 */
#include "ChildProcess.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstring>

extern char** environ;

namespace aimwell::server::test {

ChildProcess::~ChildProcess() {
  if (_pid > 0) StopWith(SIGKILL);
  if (_stdout >= 0) close(_stdout);
}

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& args, std::string& error,
                         const std::string& stderrFile) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    error = std::strerror(errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  // The child keeps stdout as its only write end. With the parent's copy closed as well after the
  // spawn, read reports the end of output once the child is gone.
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  if (!stderrFile.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  }
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  int rc = posix_spawnp(&_pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  if (rc != 0) {
    close(pipeEnds[0]);
    _pid = -1;
    error = "cannot start " + program + ": " + std::strerror(rc);
    return false;
  }
  _stdout = pipeEnds[0];
  return true;
}

std::optional<std::string> ChildProcess::ReadLineContaining(const std::string& text,
                                                            std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    // Lines already buffered are used up before waiting. Lines that do not match are dropped, so a
    // later call cannot find them.
    for (std::size_t newline; (newline = _buffer.find('\n')) != std::string::npos;) {
      std::string line = _buffer.substr(0, newline);
      _buffer.erase(0, newline + 1);
      if (line.find(text) != std::string::npos) return line;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || _stdout < 0) return std::nullopt;
    pollfd fd{_stdout, POLLIN, 0};
    // A timeout or an interrupted poll goes back to the top, where the time left is worked out
    // again.
    if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
    char chunk[4096];
    ssize_t n = read(_stdout, chunk, sizeof chunk);
    if (n <= 0) return std::nullopt;  // the child closed its output: it has ended
    _buffer.append(chunk, static_cast<std::size_t>(n));
  }
}

int ChildProcess::StopWith(int signal) {
  if (_pid <= 0) return -1;
  kill(_pid, signal);
  int status = 0;
  // Waits again when a signal interrupts waitpid, or the child would stay unreaped.
  while (waitpid(_pid, &status, 0) < 0 && errno == EINTR) {
  }
  _pid = -1;
  return status;
}

}  // namespace aimwell::server::test
