/*
 * Turns a session number or a file path into a decoded replay, or copies a stored replay out to a
 * file. Both stored routes fetch their bytes through StoredBytes, so a missing session is reported
 * alike.
 */
#include "game/replay/ReplaySource.h"

#include <charconv>

#include "game/session/AllTimeHistory.h"

namespace aimwell {

std::optional<std::int64_t> SessionNumberOf(const std::string& text) {
  // Eighteen digits always fit in 64 signed bits, so the conversion below cannot overflow. Longer
  // text is not a number here, and LoadReplay then takes it as a path.
  if (text.empty() || text.size() > 18) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  std::int64_t id = 0;
  std::from_chars(text.data(), text.data() + text.size(), id);
  return id;
}

namespace {
engine::Result<std::vector<std::uint8_t>> StoredBytes(std::int64_t id) {
  using R = engine::Result<std::vector<std::uint8_t>>;
  auto bytes = LoadSessionReplay(id);
  if (!bytes) return R::Failure("the records cannot be read: " + bytes.error());
  // The read worked, but the optional inside it is empty.
  if (!bytes.value()) return R::Failure("there is no session " + std::to_string(id) + " with a replay");
  return std::move(*bytes.value());
}
}  // namespace

engine::Result<ReplayFileContents> LoadStoredReplay(std::int64_t id) {
  auto bytes = StoredBytes(id);
  if (!bytes) return engine::Result<ReplayFileContents>::Failure(bytes.error());
  auto decoded = DecodeReplay(bytes->data(), bytes->size());
  if (!decoded)
    return engine::Result<ReplayFileContents>::Failure("the replay of session " + std::to_string(id) +
                                                       " cannot be read: " + decoded.error());
  return decoded;
}

engine::Result<ReplayFileContents> LoadReplay(const std::string& sessionOrFile) {
  // Digits win over file names: "12" is session 12, while "./12" opens a file of that name.
  if (const auto id = SessionNumberOf(sessionOrFile)) return LoadStoredReplay(*id);
  return ReadReplayFile(sessionOrFile);
}

// Writes the stored bytes as they are, without decoding or encoding them again.
engine::Status ExportSessionReplay(std::int64_t id, const std::string& path) {
  auto bytes = StoredBytes(id);
  if (!bytes) return engine::Status::Failure(bytes.error());
  return WriteReplayFile(path, bytes.value());
}

}  // namespace aimwell
