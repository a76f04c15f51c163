#pragma once
// Temporary folders, whole-file reads and writes, and programs started by the tests
// with their output captured (the `aimwell` executable, the test program itself:
// support/Child.h).

#include <gtest/gtest.h>

#ifdef _WIN32
#include "support/WindowsProcess.h"
#else
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#ifndef _WIN32
extern char** environ;
#endif

namespace testsupport {

/// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "aimwell-test-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) _path = made;
    EXPECT_FALSE(_path.empty()) << "mkdtemp failed";
    std::replace(_path.begin(), _path.end(), '\\', '/');  // one separator on every system
  }
  ~TempDir() {
    std::error_code ec;
    if (!_path.empty()) std::filesystem::remove_all(_path, ec);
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

/// A path as one spelling for comparisons: "/" between its parts on every system
/// (Windows paths from the file system library join with "\\").
inline std::string GenericPath(const std::string& path) {
  return std::filesystem::path(path).lexically_normal().generic_string();
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

/// What a finished program left: its exit code (-1 when it did not exit normally) and
/// everything it wrote to stdout and stderr.
struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

/// Starts `args[0]` with `args`, stdin from /dev/null and stdout and stderr into files
/// in `scratch`. The environment is this process's with `env` applied over it: each
/// entry is NAME=value (set) or NAME alone (removed). Returns the pid, or -1.
inline pid_t SpawnProgram(std::vector<std::string> args, const std::string& scratch,
                          const std::vector<std::string>& env = {}) {
#ifdef _WIN32
  return windows::Spawn(args, scratch + "/stdout", scratch + "/stderr", env);
#else
  std::vector<std::string> vars;
  for (char** e = environ; *e; ++e) vars.emplace_back(*e);
  for (const std::string& change : env) {
    const std::string name = change.substr(0, change.find('='));
    std::erase_if(vars, [&](const std::string& v) { return v.rfind(name + "=", 0) == 0; });
    if (change.find('=') != std::string::npos) vars.push_back(change);
  }
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, (scratch + "/stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, (scratch + "/stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&files);
  return rc == 0 ? pid : -1;
#endif
}

/// Waits for a program started by SpawnProgram with the same `scratch` and collects it.
inline RunResult FinishProgram(pid_t pid, const std::string& scratch) {
  RunResult r;
#ifdef _WIN32
  r.exitCode = windows::Wait(pid);
#else
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
#endif
  r.out = ReadFile(scratch + "/stdout");
  r.err = ReadFile(scratch + "/stderr");
  return r;
}

/// Asks a windowed program to quit as its player closing the window does: on Linux
/// SIGTERM (SDL turns it into the window's quit event), on Windows WM_CLOSE to its
/// windows. False when it could not be asked.
inline bool CloseProgramWindow(pid_t pid) {
#ifdef _WIN32
  return windows::CloseWindows(pid);
#else
  return kill(pid, SIGTERM) == 0;
#endif
}

/// The running program's own executable.
inline std::string ThisProgram() {
#ifdef _WIN32
  std::wstring path(32768, L'\0');
  const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(n);
  return windows::Narrow(path);
#else
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec).string();
#endif
}

inline RunResult RunProgram(std::vector<std::string> args, const std::string& scratch,
                            const std::vector<std::string>& env = {}) {
  return FinishProgram(SpawnProgram(std::move(args), scratch, env), scratch);
}

/// The video driver of a hidden test window in a child program: SDL's offscreen one
/// (EGL, no display needed) on Linux; Windows' own (under Wine, on the X display).
#ifdef _WIN32
inline constexpr const char* HIDDEN_VIDEO_DRIVER = "SDL_VIDEODRIVER=windows";
#else
inline constexpr const char* HIDDEN_VIDEO_DRIVER = "SDL_VIDEODRIVER=offscreen";
#endif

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

}  // namespace testsupport
