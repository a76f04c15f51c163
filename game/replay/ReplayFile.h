#pragma once
// The replay file: one session's replay as bytes, kept with the session in the store
// and handed out as a file ("aimwell --export-session ID FILE", opened again with
// "aimwell --replay FILE").
//
// Layout (little-endian): the 8 bytes "AIMWREPL", a 16-bit format version (1), the
// 32-bit sizes of the payload before and after compression, the payload's CRC-32,
// then the payload as one zlib stream. The payload holds the start state and the
// result, the session's date and setup, then the frames column by column (each
// float's bits XOR the previous frame's, so still input compresses to nearly nothing)
// and the presses (frame number as a delta, kind).
//
// Reading checks everything before anything is used: the magic, the version, the
// sizes against the file and the limits, the checksum, every count against the
// bytes left, every number against its range. A file that fails any check is refused
// with the reason; nothing in it can make the reader crash, loop or allocate beyond
// the limits.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "game/replay/ReplayData.h"
#include "game/session/SessionSetup.h"

namespace aimwell {

inline constexpr std::uint16_t REPLAY_FORMAT_VERSION = 1;

/// What a replay file says about its session besides the replay.
struct ReplayInfo {
  std::string date;                   // "MM/dd HH:mm" as the history has it; at most 32 bytes
  float accuracy = 0.0f;              // percent
  std::optional<SessionSetup> setup;  // cm/360, field of view, DPI
};

struct ReplayFileContents {
  SessionReplayData replay;
  ReplayInfo info;
};

std::vector<std::uint8_t> EncodeReplay(const SessionReplayData& replay, const ReplayInfo& info);
/// The two halves of EncodeReplay: the payload, and the file around a payload
/// (header, checksum, compression).
std::vector<std::uint8_t> EncodeReplayPayload(const SessionReplayData& replay, const ReplayInfo& info);
std::vector<std::uint8_t> WrapReplayPayload(const std::vector<std::uint8_t>& payload);
/// The replay in `bytes`, or why it cannot be read ("not a replay file", "made by a
/// newer version", "damaged: ...").
engine::Result<ReplayFileContents> DecodeReplay(const std::uint8_t* bytes, std::size_t size);

/// Reads and decodes the file at `path` (refused when larger than the limit).
engine::Result<ReplayFileContents> ReadReplayFile(const std::string& path);
/// Writes the bytes to `path` whole (a temporary file renamed into place).
engine::Status WriteReplayFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

/// The largest replay file read, bytes.
inline constexpr std::size_t MAX_REPLAY_FILE_BYTES = std::size_t{64} << 20;

}  // namespace aimwell
