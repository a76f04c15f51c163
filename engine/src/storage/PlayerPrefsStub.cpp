// Replaced by the SQLite store.
#include "engine/storage/PlayerPrefs.h"
namespace engine {
Status PlayerPrefs::Open(const std::string&) { return {}; }
void PlayerPrefs::Close() {}
Result<std::string> ResolveDataDir(const std::string& d) { return d; }
}  // namespace engine
