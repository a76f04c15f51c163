/*
 * Turns a replay and its info into file bytes and back. The payload holds the start state, result
 * and info, then the frame and press counts, five columns of frame values and the presses;
 * WrapReplayPayload compresses it and puts a header with magic, version, sizes and checksum in
 * front. DecodeReplay undoes these steps, checking sizes before it allocates and ranges before it
 * returns. No field names are stored, so EncodeReplayPayload and DecodeReplay must list the fields
 * in exactly the same order.
 */
#include "game/replay/ReplayFile.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/storage/Compression.h"
#include "game/replay/SessionReplay.h"

namespace aimwell {
namespace {

constexpr std::array<std::uint8_t, 8> MAGIC{'A', 'I', 'M', 'W', 'R', 'E', 'P', 'L'};
// Magic, version, unpacked size, packed size and checksum: 22 bytes.
constexpr std::size_t HEADER_SIZE = 8 + 2 + 4 + 4 + 4;
// Text stores the length in one byte, so this must stay below 256.
constexpr std::size_t MAX_DATE_BYTES = 32;
// Bytes per frame in the payload: five 32-bit columns.
constexpr std::size_t FRAME_BYTES = 5 * 4;
// The shortest press is a one-byte frame gap and its kind; DecodeReplay uses this to bound the
// press count.
constexpr std::size_t MIN_EVENT_BYTES = 2;

// Bit copies between floats and integers (memcpy: the web build's library has no bit_cast).
template <typename To, typename From>
To BitCopy(From from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

// The CRC-32 that zlib also uses: reflected polynomial, all ones at the start, inverted at the
// end. The table is built on the first call; empty input gives 0.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFFu] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Appends values to `bytes`, low byte first whatever the machine's own order. Reader is its
// mirror, so a change to one encoding needs the same change there.
class Writer {
 public:
  void U8(std::uint8_t v) { bytes.push_back(v); }
  void U16(std::uint16_t v) { Raw(v, 2); }
  void U32(std::uint32_t v) { Raw(v, 4); }
  void U64(std::uint64_t v) { Raw(v, 8); }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void F32(float v) { U32(BitCopy<std::uint32_t>(v)); }
  void F64(double v) { U64(BitCopy<std::uint64_t>(v)); }
  void Vec3(engine::Vec3 v) {
    F32(v.x);
    F32(v.y);
    F32(v.z);
  }
  // Seven bits per byte, lowest first, with the high bit set while more follow: 300 becomes 0xAC
  // 0x02, and values below 128 take one byte.
  void Varint(std::uint32_t v) {
    while (v >= 0x80u) {
      U8(static_cast<std::uint8_t>(v | 0x80u));
      v >>= 7;
    }
    U8(static_cast<std::uint8_t>(v));
  }
  void Text(const std::string& s) {
    // Longer text is cut, since Reader::Text refuses a length above this limit.
    const std::size_t n = std::min(s.size(), MAX_DATE_BYTES);
    U8(static_cast<std::uint8_t>(n));
    bytes.insert(bytes.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
  }
  std::vector<std::uint8_t> bytes;

 private:
  void Raw(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
};

// Reads within bounds; the first read past the end marks the reader failed and
// every later read returns zeros.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : _data(data), _size(size) {}
  // Failure sticks, so a caller can read a whole run of fields and test once afterwards.
  bool failed() const { return _failed; }
  // `_pos` never passes `_size`, so this can't wrap below zero.
  std::size_t left() const { return _size - _pos; }
  std::uint8_t U8() { return static_cast<std::uint8_t>(Raw(1)); }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Raw(2)); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Raw(4)); }
  std::uint64_t U64() { return Raw(8); }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  float F32() { return BitCopy<float>(U32()); }
  double F64() { return BitCopy<double>(U64()); }
  engine::Vec3 Vec3() {
    const float x = F32(), y = F32(), z = F32();
    return {x, y, z};
  }
  bool Bool() {
    const std::uint8_t v = U8();
    // Writers store only 0 or 1; another value means the data is damaged or the fields are out of
    // step.
    if (v > 1) _failed = true;
    return v == 1;
  }
  std::uint32_t Varint() {
    std::uint32_t v = 0;
    for (int shift = 0; shift < 35; shift += 7) {
      const std::uint8_t b = U8();
      // The fifth byte holds only the top 4 of 32 bits. Anything above 0x0F would overflow or
      // announce a sixth byte.
      if (shift == 28 && b > 0x0Fu) _failed = true;
      v |= static_cast<std::uint32_t>(b & 0x7Fu) << shift;
      if (!(b & 0x80u)) return v;
    }
    _failed = true;
    return 0;
  }
  std::string Text() {
    const std::size_t n = U8();
    // Checked before the string is built, because this read bypasses Raw and its bounds test.
    if (n > MAX_DATE_BYTES || n > left()) {
      _failed = true;
      return {};
    }
    std::string s(reinterpret_cast<const char*>(_data + _pos), n);
    _pos += n;
    return s;
  }

 private:
  std::uint64_t Raw(int n) {
    if (_failed || left() < static_cast<std::size_t>(n)) {
      _failed = true;
      return 0;
    }
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(_data[_pos + static_cast<std::size_t>(i)]) << (8 * i);
    _pos += static_cast<std::size_t>(n);
    return v;
  }
  const std::uint8_t* _data;
  std::size_t _size;
  std::size_t _pos = 0;
  bool _failed = false;
};

bool Finite(float v) { return std::isfinite(v); }

// Bounds of a sound replay. The angles are those the look can reach by turning
// (unwrapped yaw) within any session this game can play.
constexpr float MAX_SESSION_SECONDS = 24.0f * 3600.0f;
// Limits a frame's length and also the gap between the start clock and the first frame's clock.
constexpr float MAX_FRAME_SECONDS = 10.0f;
constexpr float MAX_ANGLE = 1.0e7f;
// Bounds each coordinate, and the vertical velocity too.
constexpr float MAX_POSITION = 1.0e5f;
constexpr double MAX_CLOCK = 1.0e9;

bool InRange(float v, float lo, float hi) { return Finite(v) && v >= lo && v <= hi; }
bool InRange(engine::Vec3 v, float limit) {
  return InRange(v.x, -limit, limit) && InRange(v.y, -limit, limit) && InRange(v.z, -limit, limit);
}

}  // namespace

std::vector<std::uint8_t> EncodeReplay(const SessionReplayData& replay, const ReplayInfo& info) {
  return WrapReplayPayload(EncodeReplayPayload(replay, info));
}

std::vector<std::uint8_t> EncodeReplayPayload(const SessionReplayData& replay, const ReplayInfo& info) {
  Writer p;
  const ReplayStart& s = replay.start;
  p.I32(s.mode);
  p.F32(s.sessionLength);
  p.U64(s.seed);
  p.F64(s.clockAtStart);
  p.F64(s.clockOfFirstFrame);
  p.F32(s.look.yaw);
  p.F32(s.look.pitch);
  p.U8(s.look.aiming ? 1 : 0);
  p.F32(s.look.fieldOfView);
  p.Vec3(s.look.recoilOffset);
  p.Vec3(s.fire.currentRecoil);
  p.Vec3(s.fire.targetRecoil);
  p.U8(s.fire.fireHeld ? 1 : 0);
  p.F32(s.fire.lastFireTime);
  p.F32(s.fire.lastTrackingStatTime);
  p.Vec3(s.movement.bodyPosition);
  p.F32(s.movement.lastMoveTime);
  p.F32(s.movement.nextPenaltyTime);
  p.U8(s.movement.warningActive ? 1 : 0);
  p.U8(s.movement.shownInitialWarning ? 1 : 0);
  p.F32(s.movement.verticalVelocity);
  p.I32(replay.result.score);
  p.I32(replay.result.kills);
  p.I32(replay.result.shots);
  p.I32(replay.result.hits);
  p.Text(info.date);
  p.F32(info.accuracy);
  // This byte tells the decoder whether the three setup values follow.
  p.U8(info.setup ? 1 : 0);
  if (info.setup) {
    p.F32(info.setup->cm360);
    p.F32(info.setup->horizontalFov);
    p.F32(info.setup->dpi);
  }
  // The counts come before the data so that the decoder can test them against the bytes left
  // before it allocates.
  p.U32(static_cast<std::uint32_t>(replay.frames.size()));
  p.U32(static_cast<std::uint32_t>(replay.events.size()));
  // Columns, each value's bits XOR the previous frame's.
  const auto column = [&](auto field) {
    // Values that hold still turn into zeros, which compress well: a stick held at 1.0 for three
    // frames is stored as 0x3F800000, 0, 0. XOR of the bits loses nothing, where subtracting
    // floats could round. Each column starts again from 0, so its first value is stored unchanged.
    std::uint32_t previous = 0;
    for (const ReplayFrame& f : replay.frames) {
      const std::uint32_t bits = BitCopy<std::uint32_t>(field(f));
      p.U32(bits ^ previous);
      previous = bits;
    }
  };
  column([](const ReplayFrame& f) { return f.deltaTime; });
  column([](const ReplayFrame& f) { return f.yaw; });
  column([](const ReplayFrame& f) { return f.pitch; });
  column([](const ReplayFrame& f) { return f.move.x; });
  column([](const ReplayFrame& f) { return f.move.y; });
  std::uint32_t lastFrame = 0;
  for (const ReplayEvent& e : replay.events) {
    // Only the gap is stored: presses in frames 5, 5 and 9 give 5, 0 and 4. The presses must be in
    // frame order; going backwards would wrap to a huge gap that DecodeReplay rejects.
    p.Varint(e.frame - lastFrame);
    p.U8(static_cast<std::uint8_t>(e.kind));
    lastFrame = e.frame;
  }
  // `bytes` is a member, so without the move returning it would copy the whole payload.
  return std::move(p.bytes);
}

std::vector<std::uint8_t> WrapReplayPayload(const std::vector<std::uint8_t>& payload) {
  const std::vector<std::uint8_t> packed = engine::ZlibCompress(payload.data(), payload.size());
  Writer file;
  file.bytes.assign(MAGIC.begin(), MAGIC.end());
  file.U16(REPLAY_FORMAT_VERSION);
  file.U32(static_cast<std::uint32_t>(payload.size()));
  file.U32(static_cast<std::uint32_t>(packed.size()));
  // The checksum covers the uncompressed payload, so it also verifies the decompression.
  file.U32(Crc32(payload.data(), payload.size()));
  file.bytes.insert(file.bytes.end(), packed.begin(), packed.end());
  return std::move(file.bytes);
}

engine::Result<ReplayFileContents> DecodeReplay(const std::uint8_t* bytes, std::size_t size) {
  using R = engine::Result<ReplayFileContents>;
  // The size test comes first so that memcmp stays within the input. A file with the magic but
  // less than a full header is reported as cut short instead.
  if (size < MAGIC.size() || std::memcmp(bytes, MAGIC.data(), MAGIC.size()) != 0)
    return R::Failure("not an Aimwell replay file");
  if (size < HEADER_SIZE) return R::Failure("damaged: the file is cut short");
  Reader header(bytes + MAGIC.size(), HEADER_SIZE - MAGIC.size());
  const std::uint16_t version = header.U16();
  const std::uint32_t rawSize = header.U32();
  const std::uint32_t packedSize = header.U32();
  const std::uint32_t crc = header.U32();
  if (version == 0 || version > REPLAY_FORMAT_VERSION)
    return R::Failure("made by a newer version of Aimwell (replay format " + std::to_string(version) + ")");
  // The size is at least HEADER_SIZE here, so the subtraction can't wrap. Demanding equality
  // catches both missing and added bytes.
  if (packedSize != size - HEADER_SIZE) return R::Failure("damaged: the file is cut short or has extra bytes");
  // The claimed size comes from the file, so it is capped before it is passed to the decompressor.
  if (rawSize > engine::MAX_INFLATED_SIZE) return R::Failure("damaged: the replay claims to be too large");
  auto raw = engine::ZlibDecompress(bytes + HEADER_SIZE, packedSize, rawSize);
  if (!raw) return R::Failure("damaged: " + raw.error());
  // A match shows that the bytes are unchanged, not that the values make sense; the range checks
  // below are still needed.
  if (Crc32(raw->data(), raw->size()) != crc) return R::Failure("damaged: the checksum does not match");

  Reader p(raw->data(), raw->size());
  ReplayFileContents out;
  ReplayStart& s = out.replay.start;
  s.mode = p.I32();
  s.sessionLength = p.F32();
  s.seed = p.U64();
  s.clockAtStart = p.F64();
  s.clockOfFirstFrame = p.F64();
  s.look.yaw = p.F32();
  s.look.pitch = p.F32();
  s.look.aiming = p.Bool();
  s.look.fieldOfView = p.F32();
  s.look.recoilOffset = p.Vec3();
  s.fire.currentRecoil = p.Vec3();
  s.fire.targetRecoil = p.Vec3();
  s.fire.fireHeld = p.Bool();
  s.fire.lastFireTime = p.F32();
  s.fire.lastTrackingStatTime = p.F32();
  s.movement.bodyPosition = p.Vec3();
  s.movement.lastMoveTime = p.F32();
  s.movement.nextPenaltyTime = p.F32();
  s.movement.warningActive = p.Bool();
  s.movement.shownInitialWarning = p.Bool();
  s.movement.verticalVelocity = p.F32();
  ReplayResult& r = out.replay.result;
  r.score = p.I32();
  r.kills = p.I32();
  r.shots = p.I32();
  r.hits = p.I32();
  out.info.date = p.Text();
  out.info.accuracy = p.F32();
  if (p.Bool()) {
    SessionSetup setup;
    setup.cm360 = p.F32();
    setup.horizontalFov = p.F32();
    setup.dpi = p.F32();
    out.info.setup = setup;
  }
  const std::uint32_t frames = p.U32();
  const std::uint32_t events = p.U32();
  // One test covers all reads so far, since a failed Reader stays failed. It must come before the
  // checks below, which would otherwise judge zeros.
  if (p.failed()) return R::Failure("damaged: the replay's header is cut short");

  const double clockLimit = MAX_CLOCK;
  if (s.mode < 0 || s.mode > 4) return R::Failure("damaged: unknown training mode " + std::to_string(s.mode));
  // InRange accepts its lower bound, so zero needs the extra test.
  if (!InRange(s.sessionLength, 0.0f, MAX_SESSION_SECONDS) || s.sessionLength <= 0.0f)
    return R::Failure("damaged: the session length is out of range");
  // The first frame may share the start clock or follow it by up to MAX_FRAME_SECONDS, but not
  // come before it.
  if (!std::isfinite(s.clockAtStart) || !std::isfinite(s.clockOfFirstFrame) || s.clockAtStart < 0.0 ||
      s.clockAtStart > clockLimit || s.clockOfFirstFrame < s.clockAtStart ||
      s.clockOfFirstFrame > s.clockAtStart + MAX_FRAME_SECONDS)
    return R::Failure("damaged: the session's clock is out of range");
  if (!InRange(s.look.yaw, -MAX_ANGLE, MAX_ANGLE) || !InRange(s.look.pitch, -360.0f, 360.0f) ||
      !InRange(s.look.fieldOfView, 1.0f, 179.0f) || !InRange(s.look.recoilOffset, 360.0f) ||
      !InRange(s.fire.currentRecoil, 360.0f) || !InRange(s.fire.targetRecoil, 360.0f) || !Finite(s.fire.lastFireTime) ||
      !Finite(s.fire.lastTrackingStatTime) || !InRange(s.movement.bodyPosition, MAX_POSITION) ||
      !Finite(s.movement.lastMoveTime) || !Finite(s.movement.nextPenaltyTime) ||
      !InRange(s.movement.verticalVelocity, -MAX_POSITION, MAX_POSITION))
    return R::Failure("damaged: the start state is out of range");
  // The score may be any 32-bit number, negative ones included.
  if (r.kills < 0 || r.shots < 0 || r.hits < 0 || r.hits > r.shots)
    return R::Failure("damaged: the recorded result is impossible");
  if (!InRange(out.info.accuracy, 0.0f, 100.0f)) return R::Failure("damaged: the accuracy is out of range");
  if (out.info.setup &&
      (!Finite(out.info.setup->cm360) || !Finite(out.info.setup->horizontalFov) || !Finite(out.info.setup->dpi)))
    return R::Failure("damaged: the setup is out of range");
  // Tested before the resize, so a false count can't cause a huge allocation. Dividing the bytes
  // left avoids overflow in a product: 1000 bytes allow at most 50 frames.
  if (frames == 0 || frames > SessionReplay::MAX_FRAMES || frames > p.left() / FRAME_BYTES)
    return R::Failure("damaged: the frame count does not fit the file");
  // The frame test above guarantees that the subtraction doesn't wrap. With 1000 bytes left and 40
  // frames, 200 remain, enough for at most 100 presses.
  if (events > SessionReplay::MAX_EVENTS || events > (p.left() - frames * FRAME_BYTES) / MIN_EVENT_BYTES)
    return R::Failure("damaged: the press count does not fit the file");

  out.replay.frames.resize(frames);
  const auto column = [&](auto set) {
    std::uint32_t previous = 0;
    for (ReplayFrame& f : out.replay.frames) {
      // Undoes the encoder's XOR by running it forward: 0x3F800000, 0, 0 gives 1.0 three times.
      previous ^= p.U32();
      set(f, BitCopy<float>(previous));
    }
  };
  column([](ReplayFrame& f, float v) { f.deltaTime = v; });
  column([](ReplayFrame& f, float v) { f.yaw = v; });
  column([](ReplayFrame& f, float v) { f.pitch = v; });
  column([](ReplayFrame& f, float v) { f.move.x = v; });
  column([](ReplayFrame& f, float v) { f.move.y = v; });
  // A frame is complete only after the fifth column, so the check needs its own pass. The stick
  // may go somewhat beyond its -1..1 range.
  for (const ReplayFrame& f : out.replay.frames) {
    if (!InRange(f.deltaTime, 0.0f, MAX_FRAME_SECONDS) || !InRange(f.yaw, -MAX_ANGLE, MAX_ANGLE) ||
        !InRange(f.pitch, -360.0f, 360.0f) || !InRange(f.move.x, -1.5f, 1.5f) || !InRange(f.move.y, -1.5f, 1.5f))
      return R::Failure("damaged: a frame is out of range");
  }
  out.replay.events.resize(events);
  // 64 bits wide, so that adding a large gap can't wrap round to a frame that looks valid.
  std::uint64_t frame = 0;
  for (ReplayEvent& e : out.replay.events) {
    frame += p.Varint();
    const std::uint8_t kind = p.U8();
    // Leaves before the range test so that missing bytes are reported as a replay cut short.
    if (p.failed()) break;
    // A frame equal to the count is accepted: a press may come in the step after the last recorded
    // frame. The kind is tested before the cast, so only declared enumerators reach ReplayEvent.
    if (frame > frames || kind >= REPLAY_EVENT_KINDS) return R::Failure("damaged: a press is out of range");
    e.frame = static_cast<std::uint32_t>(frame);
    e.kind = static_cast<ReplayEventKind>(kind);
  }
  if (p.failed()) return R::Failure("damaged: the replay is cut short");
  // Leftover bytes mean that the counts and the data disagree.
  if (p.left() != 0) return R::Failure("damaged: the replay has extra bytes");
  return out;
}

engine::Result<ReplayFileContents> ReadReplayFile(const std::string& path) {
  using R = engine::Result<ReplayFileContents>;
  std::error_code ec;
  // With the error code this reports a missing file instead of throwing. The size is checked below
  // before the buffer is allocated.
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return R::Failure("cannot read " + path + ": " + ec.message());
  if (size > MAX_REPLAY_FILE_BYTES) return R::Failure(path + " is too large to be a replay file");
  std::ifstream in(path, std::ios::binary);
  if (!in) return R::Failure("cannot open " + path);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  // An empty file skips the read; DecodeReplay then refuses it by its size without touching the
  // data pointer.
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
    return R::Failure("cannot read " + path);
  auto decoded = DecodeReplay(bytes.data(), bytes.size());
  if (!decoded) return R::Failure(path + " is not a usable replay: " + decoded.error());
  return decoded;
}

// Writes a neighbouring ".part" file and renames it over `path` once complete, so a failed write
// leaves an earlier replay at `path` as it was. Each failure after the file is opened removes the
// partial one.
engine::Status WriteReplayFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const std::string temporary = path + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return engine::Status::Failure("cannot write " + path);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Pushes buffered bytes out now, so that a full disk shows in the stream's state before the
    // rename.
    out.flush();
    if (!out) {
      // Closed before removal, since some platforms refuse to delete an open file. On success the
      // end of the block closes it ahead of the rename.
      out.close();
      std::remove(temporary.c_str());
      return engine::Status::Failure("cannot write " + path);
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    std::remove(temporary.c_str());
    return engine::Status::Failure("cannot write " + path + ": " + ec.message());
  }
  return {};
}

}  // namespace aimwell
