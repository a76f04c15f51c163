#pragma once
// Helpers for the storage tests: a temporary folder, whole-file reads and writes, and
// child processes that stand for a second running game or for a game that is killed.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace storagetest {

/// A fresh folder under /tmp, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/aimwell-storage-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) ADD_FAILURE() << "mkdtemp failed";
    _path = made ? made : "";
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return _path; }
  std::string operator/(const std::string& name) const { return _path + "/" + name; }

  /// Names in the folder that start with `prefix`.
  std::vector<std::string> Matching(const std::string& prefix) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(_path)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    return names;
  }

 private:
  std::string _path;
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// A forked child process with a pipe each way. The child's body returns its exit
/// code; it never returns into the test framework.
class Child {
 public:
  /// `body` gets the child's end of the pipes: Signal() tells the parent, Wait() blocks
  /// until the parent calls Continue().
  explicit Child(const std::function<int(Child&)>& body) {
    int up[2];
    int down[2];
    if (pipe(up) != 0 || pipe(down) != 0) {
      ADD_FAILURE() << "pipe failed";
      return;
    }
    _pid = fork();
    if (_pid == 0) {
      close(up[0]);
      close(down[1]);
      _write = up[1];
      _read = down[0];
      _exit(body(*this));
    }
    close(up[1]);
    close(down[0]);
    _read = up[0];
    _write = down[1];
  }
  ~Child() {
    if (_pid > 0 && !_reaped) {
      kill(_pid, SIGKILL);
      waitpid(_pid, nullptr, 0);
    }
    close(_read);
    close(_write);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Both sides: one byte through the pipe. False when the other side is gone.
  bool Signal() { return write(_write, "x", 1) == 1; }
  bool Wait() {
    char byte;
    return read(_read, &byte, 1) == 1;
  }
  // Parent side names for the same operations, so tests read in order of events.
  bool Continue() { return Signal(); }
  bool WaitForChild() { return Wait(); }

  /// SIGKILL, as when the system kills the game; returns whether the child died of it.
  bool Kill() {
    kill(_pid, SIGKILL);
    int status = 0;
    waitpid(_pid, &status, 0);
    _reaped = true;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }
  /// Waits for the child to exit; its exit code, or -1 when it did not exit normally.
  int Join() {
    int status = 0;
    waitpid(_pid, &status, 0);
    _reaped = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t _pid = -1;
  int _read = -1;
  int _write = -1;
  bool _reaped = false;
};

/// Sets or clears an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : _name(name) {
    if (const char* old = std::getenv(name)) _old = old;
    _had = std::getenv(name) != nullptr;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (_had) {
      setenv(_name.c_str(), _old.c_str(), 1);
    } else {
      unsetenv(_name.c_str());
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string _name;
  std::string _old;
  bool _had = false;
};

}  // namespace storagetest
