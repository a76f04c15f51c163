#include "engine/core/LogFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "engine/core/Utf8Path.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

struct OpenFile {
  std::mutex mutex;
  std::FILE* file = nullptr;
  std::string path;
  std::uint64_t size = 0;
  LogFileLimits limits;
};
OpenFile& State() {
  static OpenFile state;
  return state;
}

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string Rotated(const std::string& path, int n) { return path + "." + std::to_string(n); }

// Moves path.N to path.N+1 (dropping the oldest kept), path to path.1. Called with the
// file closed and the lock held.
void RotateFiles(const std::string& path, int keep) {
  std::error_code ec;
  if (keep <= 0) {
    fs::remove(path, ec);
    return;
  }
  fs::remove(Rotated(path, keep), ec);
  for (int n = keep - 1; n >= 1; --n) fs::rename(Rotated(path, n), Rotated(path, n + 1), ec);
  fs::rename(path, Rotated(path, 1), ec);
}

bool OpenLocked(OpenFile& s) {
  s.file = std::fopen(s.path.c_str(), "ab");
  if (!s.file) return false;
  std::error_code ec;
  const auto size = fs::file_size(s.path, ec);
  s.size = ec ? 0 : size;
  return true;
}
}  // namespace

std::string DefaultLogFilePath() {
  fs::path dir;
  if (const std::string xdg = Env("XDG_STATE_HOME"); !xdg.empty() && fs::path(xdg).is_absolute()) {
    // A relative XDG_STATE_HOME is invalid by the base-directory rules and is ignored.
    dir = fs::path(xdg) / "aimwell";
#ifdef _WIN32
  } else if (const std::string local = Env("LOCALAPPDATA"); !local.empty()) {
    dir = PathFromUtf8(local) / "Aimwell";  // beside the records (%LOCALAPPDATA%\Aimwell)
#endif
  } else if (const std::string home = Env("HOME"); !home.empty()) {
    dir = fs::path(home) / ".local" / "state" / "aimwell";
  } else {
    return "";
  }
  return PathToUtf8(dir / "aimwell.log");
}

Result<std::string> LogFile::Open(const std::string& path, LogFileLimits limits) {
  using R = Result<std::string>;
  Close();
  if (path.empty()) return R::Failure("no log file: neither XDG_STATE_HOME nor HOME is set");
  std::error_code ec;
  const fs::path folder = fs::path(path).parent_path();
  if (!folder.empty()) fs::create_directories(folder, ec);
  if (ec) return R::Failure("cannot create the log folder " + folder.string() + ": " + ec.message());
  OpenFile& s = State();
  std::lock_guard lock(s.mutex);
  s.path = path;
  s.limits = limits;
  if (fs::file_size(path, ec) >= limits.maxBytes && !ec) RotateFiles(path, limits.keep);
  if (!OpenLocked(s)) {
    const std::string why = std::strerror(errno);
    s.path.clear();
    return R::Failure("cannot open the log file " + path + ": " + why);
  }
  return path;
}

void LogFile::Close() {
  OpenFile& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  s.path.clear();
  s.size = 0;
}

std::string LogFile::path() {
  OpenFile& s = State();
  std::lock_guard lock(s.mutex);
  return s.path;
}

void LogFile::Append(std::string_view line) {
  OpenFile& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.file) return;
  if (s.size > 0 && s.size + line.size() > s.limits.maxBytes) {
    std::fclose(s.file);
    s.file = nullptr;
    RotateFiles(s.path, s.limits.keep);
    // A file that cannot be begun again ends the file log; stderr still has every line.
    if (!OpenLocked(s)) {
      s.path.clear();
      return;
    }
  }
  // Written through at once: the lines before a crash are the ones a report needs.
  if (std::fwrite(line.data(), 1, line.size(), s.file) == line.size()) s.size += line.size();
  std::fflush(s.file);
}

}  // namespace engine
