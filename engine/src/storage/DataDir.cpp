// Where the game keeps its data (the preference store).

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Utf8Path.h"
#include "engine/storage/PlayerPrefs.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

// A variable's value as a path; empty when unset. On Windows it is read in UTF-16, so
// a user folder outside the system's code page survives.
fs::path EnvPath(const char* name) {
#ifdef _WIN32
  const std::wstring wide(name, name + std::char_traits<char>::length(name));
  const DWORD size = GetEnvironmentVariableW(wide.c_str(), nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  value.resize(GetEnvironmentVariableW(wide.c_str(), value.data(), size));
  return fs::path(value);
#else
  const char* value = std::getenv(name);
  return value ? fs::path(value) : fs::path();
#endif
}

// The system's own place for an application's data when XDG_DATA_HOME says nothing:
// %LOCALAPPDATA%\Aimwell on Windows, ~/.local/share/aimwell elsewhere.
fs::path SystemDataDir() {
#ifdef _WIN32
  if (const fs::path local = EnvPath("LOCALAPPDATA"); local.is_absolute()) return local / "Aimwell";
  if (const fs::path profile = EnvPath("USERPROFILE"); profile.is_absolute())
    return profile / "AppData" / "Local" / "Aimwell";
#endif
  if (const fs::path home = EnvPath("HOME"); !home.empty()) return home / ".local" / "share" / "aimwell";
  return {};
}

}  // namespace

Result<std::string> ResolveDataDir(const std::string& overrideDir) {
  using R = Result<std::string>;
  fs::path dir;
  if (!overrideDir.empty()) {
    dir = PathFromUtf8(overrideDir);
  } else if (const fs::path xdg = EnvPath("XDG_DATA_HOME"); !xdg.empty() && xdg.is_absolute()) {
    // A relative XDG_DATA_HOME is invalid by the base-directory rules and is ignored.
    dir = xdg / "aimwell";
  } else if (dir = SystemDataDir(); dir.empty()) {
#ifdef _WIN32
    return R::Failure("no data folder: neither LOCALAPPDATA nor USERPROFILE is set (use --data-dir DIR)");
#else
    return R::Failure("no data folder: neither XDG_DATA_HOME nor HOME is set (use --data-dir DIR)");
#endif
  }

  std::error_code ec;
  const bool existed = fs::exists(dir, ec);
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir, ec)) {
    return R::Failure("cannot create data folder " + PathToUtf8(dir) + ": " +
                      (ec ? ec.message() : std::string("not a folder")));
  }
  // The folder holds the online sign-in: the user's only. A folder given with
  // --data-dir that existed before is left as its owner set it. (On Windows a folder
  // under the user's profile is the user's already; the modes there are not ACLs.)
  if (!existed || overrideDir.empty()) fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
  return PathToUtf8(dir);
}

}  // namespace engine
