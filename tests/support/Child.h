#pragma once
// A second process running a test's own code, as a second running game or a game that
// is killed: the test program started again with only the current test selected and
// the name of a role in its environment. The rerun goes through the test (its fixture
// is set up as in the parent) up to the Child of that role, runs the role's body there
// and exits with its code; Child objects of other roles do nothing in it. Works alike
// on Linux and Windows (no fork), so the child has no memory of the parent's: what it
// needs from the parent (a data folder) travels as the role's value. A pipe each way
// lets the two sides wait for each other.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/Process.h"

namespace testsupport {

/// The environment of a rerun: the role it plays, the value handed to it, and its ends
/// of the two pipes.
inline constexpr const char* CHILD_ROLE_VARIABLE = "AIMWELL_TEST_CHILD_ROLE";
inline constexpr const char* CHILD_VALUE_VARIABLE = "AIMWELL_TEST_CHILD_VALUE";
inline constexpr const char* CHILD_PIPES_VARIABLE = "AIMWELL_TEST_CHILD_PIPES";
/// The exit code of a rerun that went through its test without meeting its role.
inline constexpr int CHILD_ROLE_NOT_REACHED = 97;

/// The role this process plays when it is a rerun started by Child, else null.
inline const char* ChildRole() { return std::getenv(CHILD_ROLE_VARIABLE); }

class Child {
 public:
  /// `self` is the child's side of the pipes; `value` is what the parent passed.
  using Body = std::function<int(Child& self, const std::string& value)>;

  /// In the test's own process: starts the rerun for `role` and hands it `value`. In
  /// the rerun of that role: runs `body` and exits with what it returns.
  Child(std::string role, const std::string& value, const Body& body) : _role(std::move(role)) {
    if (const char* playing = ChildRole()) {
      if (_role != playing) {
        _inert = true;  // another role's rerun: this one is not started from there
        return;
      }
      RunAsChild(body);
    }
    Start(value);
  }
  ~Child() {
    CloseEnd(_write);
    if (_pid > 0 && !_reaped) {
      kill(_pid, SIGKILL);
      Reap();
    }
    CloseEnd(_read);
    // A rerun may leave folders it made read-only (as a test of such folders does).
    std::error_code ec;
    std::error_code unchanged;
    for (auto it = std::filesystem::recursive_directory_iterator(_scratch.path(), ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                   unchanged);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Both sides: one byte through the pipe. False when the other side is gone (a parent
  // that called Join has no more to say).
  bool Signal() { return _inert || WriteByte(_write); }
  bool Wait() { return _inert || ReadByte(_read); }
  // Parent side names for the same operations, so tests read in order of events.
  bool Continue() { return Signal(); }
  bool WaitForChild() { return Wait(); }

  /// Ends the child at once, as when the system kills the game; whether it died of it.
  bool Kill() {
    if (_inert) return true;
    if (_pid <= 0 || _reaped) return false;
    kill(_pid, SIGKILL);
    return Reap() == KILLED;
  }
  /// Says no more (the child's Wait() returns false from now on) and waits for it to
  /// exit; its exit code, or -1 when it did not exit normally. A failing child's
  /// output is printed.
  int Join() {
    if (_inert) return 0;
    if (_pid <= 0 || _reaped) return -1;
    CloseEnd(_write);
    const int code = Reap();
    if (code != 0) {
      std::cerr << "child '" << _role << "' ended with " << code << "; its output:\n"
                << ReadFile(_scratch.path() + "/stdout") << ReadFile(_scratch.path() + "/stderr") << std::endl;
    }
    return code == KILLED ? -1 : code;
  }

 private:
#ifdef _WIN32
  using End = HANDLE;
  static constexpr int KILLED = windows::TERMINATED_EXIT_CODE;
  static End NoEnd() { return INVALID_HANDLE_VALUE; }
#else
  using End = int;
  static constexpr int KILLED = 1000;  // no exit code: Reap's mark of SIGKILL
  static End NoEnd() { return -1; }
#endif

  [[noreturn]] void RunAsChild(const Body& body) {
    const std::string pipes = Variable(CHILD_PIPES_VARIABLE);
    const std::size_t comma = pipes.find(',');
    if (comma != std::string::npos) {
      _read = FromNumber(std::strtoull(pipes.c_str(), nullptr, 10));
      _write = FromNumber(std::strtoull(pipes.c_str() + comma + 1, nullptr, 10));
    }
    const int code = body(*this, Variable(CHILD_VALUE_VARIABLE));
    std::fflush(nullptr);
    std::_Exit(code);  // never back into the test framework; no destructors, as after a kill
  }

  void Start(const std::string& value) {
    End parentRead = NoEnd();
    End childWrite = NoEnd();
    End childRead = NoEnd();
    End parentWrite = NoEnd();
    if (!MakePipe(parentRead, childWrite) || !MakePipe(childRead, parentWrite)) {
      ADD_FAILURE() << "cannot make the pipes to a child";
      for (End e : {parentRead, childWrite, childRead, parentWrite}) CloseEnd(e);
      return;
    }
    _read = parentRead;
    _write = parentWrite;
    for (End e : {childRead, childWrite}) Inheritable(e, true);
    for (End e : {parentRead, parentWrite}) Inheritable(e, false);
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter =
        test ? std::string(test->test_suite_name()) + "." + test->name() : std::string("no-test-running");
    const std::string tmp = _scratch.path() + "/tmp";
    std::filesystem::create_directory(tmp);
    std::vector<std::string> env = {std::string(CHILD_ROLE_VARIABLE) + "=" + _role,
                                    std::string(CHILD_VALUE_VARIABLE) + "=" + value,
                                    std::string(CHILD_PIPES_VARIABLE) + "=" + std::to_string(ToNumber(childRead)) +
                                        "," + std::to_string(ToNumber(childWrite)),
                                    // What the rerun leaves in temporary folders goes with the scratch folder.
                                    "TMPDIR=" + tmp, "TMP=" + tmp, "TEMP=" + tmp,
                                    // Only this test, and no report of its own over the parent's.
                                    "GTEST_OUTPUT", "GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS"};
    _pid = SpawnProgram({ThisProgram(), "--gtest_filter=" + filter}, _scratch.path(), env);
    // The child's ends live on in the child only: with these closed, a side that is
    // gone reads as the end of its pipe.
    CloseEnd(childRead);
    CloseEnd(childWrite);
    if (_pid <= 0) ADD_FAILURE() << "cannot start " << ThisProgram() << " as child '" << _role << "'";
  }

  // The exit code, or KILLED.
  int Reap() {
    _reaped = true;
#ifdef _WIN32
    return windows::Wait(_pid);
#else
    int status = 0;
    if (waitpid(_pid, &status, 0) != _pid) return -1;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return KILLED;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
  }

  // An environment variable as UTF-8 (on Windows, not in the code page).
  static std::string Variable(const char* name) {
#ifdef _WIN32
    const wchar_t* value = _wgetenv(windows::Wide(name).c_str());
    return value ? windows::Narrow(value) : std::string();
#else
    const char* value = std::getenv(name);
    return value ? value : "";
#endif
  }

  // Only the child's ends are inherited by the rerun; they are closed here right after
  // it starts, before another rerun could inherit them too.
#ifdef _WIN32
  static bool MakePipe(End& read, End& write) { return CreatePipe(&read, &write, nullptr, 0) != 0; }
  static void Inheritable(End end, bool inherited) {
    SetHandleInformation(end, HANDLE_FLAG_INHERIT, inherited ? HANDLE_FLAG_INHERIT : 0);
  }
  static void CloseEnd(End& end) {
    if (end != INVALID_HANDLE_VALUE) CloseHandle(end);
    end = INVALID_HANDLE_VALUE;
  }
  static bool WriteByte(End end) {
    DWORD written = 0;
    return end != INVALID_HANDLE_VALUE && ::WriteFile(end, "x", 1, &written, nullptr) && written == 1;
  }
  static bool ReadByte(End end) {
    char byte = 0;
    DWORD got = 0;
    return end != INVALID_HANDLE_VALUE && ::ReadFile(end, &byte, 1, &got, nullptr) && got == 1;
  }
  static unsigned long long ToNumber(End end) { return reinterpret_cast<std::uintptr_t>(end); }
  static End FromNumber(unsigned long long n) { return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(n)); }
#else
  static bool MakePipe(End& read, End& write) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    read = ends[0];
    write = ends[1];
    return true;
  }
  static void Inheritable(End end, bool inherited) { fcntl(end, F_SETFD, inherited ? 0 : FD_CLOEXEC); }
  static void CloseEnd(End& end) {
    if (end >= 0) close(end);
    end = -1;
  }
  static bool WriteByte(End end) { return end >= 0 && write(end, "x", 1) == 1; }
  static bool ReadByte(End end) {
    char byte = 0;
    return end >= 0 && read(end, &byte, 1) == 1;
  }
  static unsigned long long ToNumber(End end) { return static_cast<unsigned long long>(end); }
  static End FromNumber(unsigned long long n) { return static_cast<End>(n); }
#endif

  std::string _role;
  bool _inert = false;
  pid_t _pid = -1;
  bool _reaped = false;
  End _read = NoEnd();
  End _write = NoEnd();
  TempDir _scratch;  // the child's output and temporary folders; removed after it is gone
};

}  // namespace testsupport
