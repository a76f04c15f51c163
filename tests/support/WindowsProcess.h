#pragma once
// The POSIX calls the tests use, on Windows: environment changes, temporary folders and
// child processes (started with CreateProcess, waited for, stopped). Included by
// support/Process.h there, and into every test file of a Windows build
// (tests/CMakeLists.txt), so a test reads the same on both systems.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <direct.h>
#include <io.h>
#include <process.h>
#include <windows.h>
// minwindef.h keeps two words of 16-bit Windows as empty macros; tests use them as names.
#undef far
#undef near

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#ifndef SIGKILL
#define SIGKILL 9
#endif

inline int setenv(const char* name, const char* value, int overwrite) {
  if (!overwrite && std::getenv(name)) return 0;
  return _putenv_s(name, value) == 0 ? 0 : -1;
}
inline int unsetenv(const char* name) { return _putenv_s(name, "") == 0 ? 0 : -1; }

/// Replaces the trailing XXXXXX of `pattern` and makes the folder; null on failure.
inline char* mkdtemp(char* pattern) {
  const std::size_t n = std::strlen(pattern);
  if (n < 6) return nullptr;
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned value = GetTickCount() ^ (GetCurrentProcessId() << 16) ^ static_cast<unsigned>(attempt * 7919);
    for (std::size_t i = n - 6; i < n; ++i) {
      pattern[i] = "abcdefghijklmnopqrstuvwxyz0123456789"[value % 36];
      value = value / 36 + static_cast<unsigned>(std::rand());
    }
    if (_mkdir(pattern) == 0) return pattern;
  }
  return nullptr;
}

namespace testsupport::windows {

inline std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

inline std::string Narrow(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int n =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n, nullptr, nullptr);
  return utf8;
}

/// The exit code of a process ended by kill(pid, SIGKILL).
inline constexpr int TERMINATED_EXIT_CODE = 137;

// One argument as the C runtime's command-line parser reads it back.
inline std::wstring Quoted(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  std::size_t slashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++slashes;
      continue;
    }
    out.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
    slashes = 0;
    out.push_back(c);
  }
  out.append(slashes * 2, L'\\');
  out.push_back(L'"');
  return out;
}

// Started processes by id: their handles, so the exit code stays readable.
inline std::map<int, HANDLE>& Processes() {
  static std::map<int, HANDLE> processes;
  return processes;
}
inline std::mutex& ProcessesMutex() {
  static std::mutex m;
  return m;
}

inline HANDLE OpenForChild(const std::wstring& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                     disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

/// Starts `args` with stdin from NUL and stdout and stderr into the two files; `env`
/// entries are NAME=value (set) or NAME (removed) over this process's environment.
/// In a new process group, so a stop request (Ctrl+Break) reaches it alone. The id, or -1.
inline int Spawn(const std::vector<std::string>& args, const std::string& out, const std::string& err,
                 const std::vector<std::string>& env) {
  std::wstring commandLine;
  for (const std::string& a : args) commandLine += (commandLine.empty() ? L"" : L" ") + Quoted(Wide(a));
  std::vector<std::wstring> vars;
  if (wchar_t* block = GetEnvironmentStringsW()) {
    for (const wchar_t* v = block; *v; v += std::wcslen(v) + 1) vars.emplace_back(v);
    FreeEnvironmentStringsW(block);
  }
  for (const std::string& change : env) {
    const std::wstring wide = Wide(change);
    const std::wstring name = wide.substr(0, wide.find(L'='));
    std::erase_if(
        vars, [&](const std::wstring& v) { return _wcsnicmp(v.c_str(), (name + L"=").c_str(), name.size() + 1) == 0; });
    if (wide.find(L'=') != std::wstring::npos) vars.push_back(wide);
  }
  std::wstring block;
  for (const std::wstring& v : vars) block += v + L'\0';
  block += L'\0';

  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = OpenForChild(L"NUL", GENERIC_READ, OPEN_EXISTING);
  startup.hStdOutput = OpenForChild(Wide(out), GENERIC_WRITE, CREATE_ALWAYS);
  startup.hStdError = OpenForChild(Wide(err), GENERIC_WRITE, CREATE_ALWAYS);
  PROCESS_INFORMATION info{};
  const std::wstring program = std::filesystem::path(Wide(args.at(0))).make_preferred().wstring();
  const BOOL started =
      CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                     CREATE_UNICODE_ENVIRONMENT | CREATE_NEW_PROCESS_GROUP, block.data(), nullptr, &startup, &info);
  for (HANDLE h : {startup.hStdInput, startup.hStdOutput, startup.hStdError})
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  if (!started) return -1;
  CloseHandle(info.hThread);
  std::lock_guard lock(ProcessesMutex());
  Processes()[static_cast<int>(info.dwProcessId)] = info.hProcess;
  return static_cast<int>(info.dwProcessId);
}

inline HANDLE Handle(int pid) {
  std::lock_guard lock(ProcessesMutex());
  const auto it = Processes().find(pid);
  return it == Processes().end() ? nullptr : it->second;
}

/// Waits for a started process and forgets it; its exit code (-1 when unknown).
inline int Wait(int pid) {
  HANDLE process = Handle(pid);
  if (!process) return -1;
  WaitForSingleObject(process, INFINITE);
  DWORD code = 0;
  const bool known = GetExitCodeProcess(process, &code);
  CloseHandle(process);
  std::lock_guard lock(ProcessesMutex());
  Processes().erase(pid);
  return known ? static_cast<int>(code) : -1;
}

/// Posts WM_CLOSE to every top-level window of a started process, as the player
/// closing them does; whether it has one.
inline bool CloseWindows(int pid) {
  struct Search {
    DWORD pid;
    bool found;
  } search{static_cast<DWORD>(pid), false};
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == s->pid && PostMessageW(window, WM_CLOSE, 0, 0)) s->found = true;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

/// Whether the tests run under Wine (its ntdll exports wine_get_version), which lacks a
/// few things Windows has.
inline bool RunningUnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace testsupport::windows

/// SIGKILL ends a started process at once; SIGTERM and SIGINT send it Ctrl+Break, the
/// stop request a console program gets on Windows.
inline int kill(int pid, int sig) {
  if (sig == SIGKILL) {
    HANDLE process = testsupport::windows::Handle(pid);
    return process && TerminateProcess(process, testsupport::windows::TERMINATED_EXIT_CODE) ? 0 : -1;
  }
  return GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, static_cast<DWORD>(pid)) ? 0 : -1;
}
