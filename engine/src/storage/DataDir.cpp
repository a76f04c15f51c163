// Where the game keeps its data (the preference store).

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/storage/PlayerPrefs.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

Result<std::string> ResolveDataDir(const std::string& overrideDir) {
  using R = Result<std::string>;
  fs::path dir;
  if (!overrideDir.empty()) {
    dir = overrideDir;
  } else if (const std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty() && fs::path(xdg).is_absolute()) {
    // A relative XDG_DATA_HOME is invalid by the base-directory rules and is ignored.
    dir = fs::path(xdg) / "aimwell";
  } else if (const std::string home = Env("HOME"); !home.empty()) {
    dir = fs::path(home) / ".local" / "share" / "aimwell";
  } else {
    return R::Failure("no data folder: neither XDG_DATA_HOME nor HOME is set (use --data-dir DIR)");
  }

  std::error_code ec;
  const bool existed = fs::exists(dir, ec);
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir, ec)) {
    return R::Failure("cannot create data folder " + dir.string() + ": " +
                      (ec ? ec.message() : std::string("not a folder")));
  }
  // The folder holds the online sign-in: the user's only. A folder given with
  // --data-dir that existed before is left as its owner set it.
  if (!existed || overrideDir.empty()) fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
  return dir.string();
}

}  // namespace engine
