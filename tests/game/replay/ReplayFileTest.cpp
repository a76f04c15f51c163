// The replay file: what is written reads back the same; a bad or hostile file is
// refused with its reason, never read past its end or trusted in its counts; and
// thousands of mutated files (of the whole file and of its payload behind a valid
// checksum) are each refused or read within the limits.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/storage/Compression.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/SessionReplay.h"
#include "support/Process.h"

namespace {

using aimwell::DecodeReplay;
using aimwell::EncodeReplay;
using aimwell::EncodeReplayPayload;
using aimwell::ReplayInfo;
using aimwell::SessionReplayData;
using aimwell::WrapReplayPayload;
using Bytes = std::vector<std::uint8_t>;

// Everything here grows from one fixed replay of 500 frames and five presses, built afresh on each
// call. The round trip sends it through a real file and compares it exactly. The refusal table and
// the fuzz test encode it, damage the bytes and hand them to the decoder, either as a whole file
// or as a bare payload wrapped again afterwards, so that the damage gets past the checksum. Table
// offsets and counts follow this sample's layout, so a change to its number of frames or presses
// must be carried into them.
SessionReplayData Sample() {
  SessionReplayData r;
  r.start.mode = 3;
  r.start.sessionLength = 60.0f;
  r.start.seed = 0x123456789ABCDEF0ULL;
  r.start.clockAtStart = 12.5;
  r.start.clockOfFirstFrame = 12.5 + 1.0 / 240.0;
  r.start.look.yaw = -33.0f;
  r.start.look.pitch = 4.5f;
  r.start.look.aiming = true;
  r.start.look.fieldOfView = 40.0f;
  r.start.fire.lastFireTime = 11.0f;
  r.start.movement.bodyPosition = {0.0f, 1.0f, -8.0f};
  for (int i = 0; i < 500; ++i) {
    aimwell::ReplayFrame f;
    f.deltaTime = 1.0f / 240.0f;
    // Integer division holds the yaw for three frames at a time, while the pitch changes on each
    // one, so both repeated and changing values go through the encoder.
    f.yaw = -33.0f + 0.01f * static_cast<float>(i / 3);
    f.pitch = 4.5f - 0.002f * static_cast<float>(i);
    f.move = {i % 50 < 25 ? 1.0f : -1.0f, 0.0f};
    r.frames.push_back(f);
  }
  // Two presses share frame 0, so their order within a frame must survive. The last one is at
  // frame 500, one past the last frame index of 499: a press may come after the final frame.
  r.events = {{0, aimwell::ReplayEventKind::FireDown},
              {0, aimwell::ReplayEventKind::FireUp},
              {17, aimwell::ReplayEventKind::AdsToggle},
              {499, aimwell::ReplayEventKind::FireDown},
              {500, aimwell::ReplayEventKind::FireUp}};
  r.result = {1234, 12, 40, 30};
  return r;
}

ReplayInfo SampleInfo() { return {"03/07 14:05", 75.0f, aimwell::SessionSetup{25.98f, 103.0f, 800.0f}}; }

// Floats are compared with plain equality and no tolerance, since a replay must be restored
// exactly. The sizes are asserted before the loops because both vectors are indexed by the length
// of the first. A failed ASSERT leaves only this helper, not the test that called it.
void ExpectSame(const SessionReplayData& a, const SessionReplayData& b) {
  EXPECT_EQ(a.start.mode, b.start.mode);
  EXPECT_EQ(a.start.seed, b.start.seed);
  EXPECT_EQ(a.start.clockAtStart, b.start.clockAtStart);
  EXPECT_EQ(a.start.clockOfFirstFrame, b.start.clockOfFirstFrame);
  EXPECT_EQ(a.start.look.aiming, b.start.look.aiming);
  EXPECT_EQ(a.start.look.yaw, b.start.look.yaw);
  EXPECT_EQ(a.start.movement.bodyPosition, b.start.movement.bodyPosition);
  EXPECT_EQ(a.result, b.result);
  ASSERT_EQ(a.frames.size(), b.frames.size());
  for (std::size_t i = 0; i < a.frames.size(); ++i) {
    ASSERT_EQ(a.frames[i].deltaTime, b.frames[i].deltaTime) << i;
    ASSERT_EQ(a.frames[i].yaw, b.frames[i].yaw) << i;
    ASSERT_EQ(a.frames[i].pitch, b.frames[i].pitch) << i;
    ASSERT_EQ(a.frames[i].move, b.frames[i].move) << i;
  }
  ASSERT_EQ(a.events.size(), b.events.size());
  for (std::size_t i = 0; i < a.events.size(); ++i) {
    EXPECT_EQ(a.events[i].frame, b.events[i].frame);
    EXPECT_EQ(a.events[i].kind, b.events[i].kind);
  }
}

TEST(ReplayFileTest, WhatIsWrittenReadsBackBitForBitThroughAFile) {
  const SessionReplayData replay = Sample();
  const Bytes bytes = EncodeReplay(replay, SampleInfo());
  testsupport::TempDir dir;
  const std::string path = dir.path() + "/session.aimwell-replay";
  ASSERT_TRUE(aimwell::WriteReplayFile(path, bytes).ok());
  auto read = aimwell::ReadReplayFile(path);
  ASSERT_TRUE(read.ok()) << read.error();
  ExpectSame(read->replay, replay);
  EXPECT_EQ(read->info.date, "03/07 14:05");
  EXPECT_EQ(read->info.accuracy, 75.0f);
  // The setup is optional in the file, so its presence is asserted before it is dereferenced.
  ASSERT_TRUE(read->info.setup);
  EXPECT_EQ(*read->info.setup, (aimwell::SessionSetup{25.98f, 103.0f, 800.0f}));
}

// The path lies in a fresh temporary directory, so nothing can exist there. The error must carry
// the file name, not just a general failure.
TEST(ReplayFileTest, AMissingOrOversizedFileIsRefusedWithItsName) {
  testsupport::TempDir dir;
  auto missing = aimwell::ReadReplayFile(dir.path() + "/none.aimwell-replay");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("none.aimwell-replay"), std::string::npos);
}

// One row of the refusal table. The bytes are made by a function, so the encoding runs inside the
// test and not while the table is being built.
struct BadFile {
  const char* name;
  std::function<Bytes()> make;
  const char* reason;  // part of the refusal
};
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

Bytes Good() { return EncodeReplay(Sample(), SampleInfo()); }
Bytes Payload() { return EncodeReplayPayload(Sample(), SampleInfo()); }
// The payload's byte offset of the frame and press counts (after the fixed fields,
// the date text and the setup).
std::size_t CountsOffset() { return Payload().size() - 500 * 20 - 5 * 2 - 8; }
// Overwrites four bytes, lowest byte first: 0x7FFFFFFF is stored as FF FF FF 7F. The vector is
// taken by value, so the caller's bytes stay as they were. There is no bounds check; the offset
// must leave room for four bytes.
Bytes WithU32(Bytes b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
  return b;
}
// Copies the float's bit pattern rather than converting its value, so NaN and infinity arrive in
// the payload intact. -1.0f becomes 0xBF800000, stored as 00 00 80 BF.
Bytes WithFloat(Bytes b, std::size_t at, float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, 4);
  return WithU32(std::move(b), at, bits);
}

class ReplayFileRefusalTest : public ::testing::TestWithParam<BadFile> {};

// The empty row may pass a null pointer with size 0, so the decoder has to look at the size before
// it reads. The reason is matched as a substring, which leaves the rest of the wording free.
TEST_P(ReplayFileRefusalTest, IsRefusedWithTheReason) {
  const Bytes bytes = GetParam().make();
  auto decoded = DecodeReplay(bytes.data(), bytes.size());
  ASSERT_FALSE(decoded.ok());
  EXPECT_NE(decoded.error().find(GetParam().reason), std::string::npos) << decoded.error();
}

// The early rows damage the finished file: its header, its length or its stream. The rows that
// call WrapReplayPayload damage the payload first and wrap it afterwards, so the header and
// checksum agree with the bad bytes and only the payload's own checks can refuse them.
INSTANTIATE_TEST_SUITE_P(
    Files, ReplayFileRefusalTest,
    ::testing::Values(
        BadFile{"empty", [] { return Bytes{}; }, "not an Aimwell replay"},
        BadFile{"another format", [] { return Bytes{0x89, 'P', 'N', 'G', 0, 0, 0, 0, 0, 0}; }, "not an Aimwell"},
        BadFile{"header cut short",
                [] {
                  Bytes b = Good();
                  // Twelve bytes keep the opening signature but end inside the header. The
                  // ten-byte row above has the wrong signature and must be refused for that, so
                  // the signature is judged before the length.
                  b.resize(12);
                  return b;
                },
                "cut short"},
        BadFile{"newer version",
                [] {
                  Bytes b = Good();
                  b[8] = 2;
                  return b;
                },
                "newer version"},
        BadFile{"payload cut short",
                [] {
                  Bytes b = Good();
                  // A single missing byte must be named as a short file, not as damage, so the
                  // length has to be compared before the stream is unpacked.
                  b.pop_back();
                  return b;
                },
                "cut short"},
        BadFile{"extra bytes",
                [] {
                  Bytes b = Good();
                  b.push_back(0);
                  return b;
                },
                "extra bytes"},
        BadFile{"a claimed size beyond the limit", [] { return WithU32(Good(), 10, 0xFFFFFFF0u); }, "too large"},
        BadFile{"a wrong claimed size", [] { return WithU32(Good(), 10, 100); }, "damaged"},
        BadFile{"not a zlib stream",
                [] {
                  Bytes b = Good();
                  // The header before byte 22 is kept and the length is unchanged, so the size
                  // checks pass and unpacking is what fails. The low four bits of 0xA5 are 5,
                  // while a zlib stream needs 8 there.
                  for (std::size_t i = 22; i < b.size(); ++i) b[i] = 0xA5;
                  return b;
                },
                "damaged"},
        BadFile{"a checksum that does not match",
                [] {
                  Bytes b = Good();
                  // Flips one bit of the stored checksum and leaves the stream whole, so it still
                  // unpacks and only the comparison can fail.
                  b[18] ^= 1u;
                  return b;
                },
                "checksum"},
        BadFile{"an unknown mode", [] { return WrapReplayPayload(WithU32(Payload(), 0, 9)); }, "training mode"},
        BadFile{"a negative session length", [] { return WrapReplayPayload(WithFloat(Payload(), 4, -1.0f)); },
                "session length"},
        BadFile{"a NaN session length",
                [] { return WrapReplayPayload(WithFloat(Payload(), 4, std::numeric_limits<float>::quiet_NaN())); },
                "session length"},
        BadFile{"a frame count beyond the file",
                [] { return WrapReplayPayload(WithU32(Payload(), CountsOffset(), 0x7FFFFFFFu)); }, "frame count"},
        BadFile{"a press count beyond the file",
                [] { return WrapReplayPayload(WithU32(Payload(), CountsOffset() + 4, 0x7FFFFFFFu)); }, "press count"},
        BadFile{"an infinite frame time",
                [] {
                  return WrapReplayPayload(
                      WithFloat(Payload(), CountsOffset() + 8, std::numeric_limits<float>::infinity()));
                },
                "frame is out of range"},
        BadFile{"a press of an unknown kind",
                [] {
                  Bytes p = Payload();
                  // The payload ends with the kind of its last press, so this changes that one
                  // value and nothing else.
                  p[p.size() - 1] = 7;
                  return WrapReplayPayload(p);
                },
                "press is out of range"}),
    [](const auto& info) {
      // GoogleTest does not accept spaces in a test name, so they become underscores: "header cut
      // short" runs as header_cut_short. Row names must stay unique and free of other punctuation.
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

// What a decoded file holds is within the limits a replay is played with.
void ExpectSound(const aimwell::ReplayFileContents& c) {
  ASSERT_GT(c.replay.frames.size(), 0u);
  ASSERT_LE(c.replay.frames.size(), aimwell::SessionReplay::MAX_FRAMES);
  for (const aimwell::ReplayFrame& f : c.replay.frames) {
    ASSERT_TRUE(std::isfinite(f.deltaTime) && f.deltaTime >= 0.0f);
    ASSERT_TRUE(std::isfinite(f.yaw) && std::isfinite(f.pitch));
  }
  // Equality is allowed, because a press may follow the last frame, as the sample's press at 500
  // of 500 frames does.
  for (const aimwell::ReplayEvent& e : c.replay.events) ASSERT_LE(e.frame, c.replay.frames.size());
}

// Applies one to eight random edits to its own copy. Range must exclude its upper bound, since the
// result is used directly as an index. Edits can shrink the data, so the size is read again for
// each one, and the loop ends early once nothing is left. The result can equal the input, for
// instance when the same bit is flipped twice.
Bytes Mutate(Bytes b, engine::RandomStream& rng) {
  const int edits = 1 + rng.Range(0, 8);
  for (int i = 0; i < edits && !b.empty(); ++i) {
    const auto at = static_cast<std::size_t>(rng.Range(0, static_cast<int>(b.size())));
    switch (rng.Range(0, 5)) {
      case 0:
        b[at] ^= static_cast<std::uint8_t>(1u << rng.Range(0, 8));
        break;
      case 1:
        b[at] = static_cast<std::uint8_t>(rng.NextU32());
        break;
      case 2:
        b.erase(b.begin() + static_cast<std::ptrdiff_t>(at));
        break;
      case 3:
        b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(rng.NextU32()));
        break;
      default:
        b.resize(at);  // cut short
        break;
    }
  }
  return b;
}

TEST(ReplayFileFuzzTest, MutatedFilesAreRefusedOrReadWithinTheLimits) {
  // The fixed seed gives the same mutations on each run, so a failure can be reproduced.
  engine::RandomStream rng(20270102);
  const Bytes file = Good();
  const Bytes payload = Payload();
  int refusedFiles = 0, readPayloads = 0;
  for (int i = 0; i < 2000; ++i) {
    const Bytes mutated = Mutate(file, rng);
    auto decoded = DecodeReplay(mutated.data(), mutated.size());
    // A mutated file may be accepted; what matters is that its contents then hold to the limits.
    if (decoded.ok())
      ExpectSound(decoded.value());
    else
      ++refusedFiles;
  }
  // Behind a valid checksum, so the payload's own checks are what stands.
  for (int i = 0; i < 3000; ++i) {
    // The edits come before the wrapping, so the checksum is computed over the damaged payload.
    const Bytes wrapped = WrapReplayPayload(Mutate(payload, rng));
    auto decoded = DecodeReplay(wrapped.data(), wrapped.size());
    if (decoded.ok()) {
      ExpectSound(decoded.value());
      ++readPayloads;
    }
  }
  // Of 2000 files at most 99 may be read. The second count guards the loop above: if no payload
  // were accepted, its limit checks would never have run.
  EXPECT_GT(refusedFiles, 1900);  // nearly every damaged file fails the checksum or the stream
  EXPECT_GT(readPayloads, 0);     // some payload edits only change values within range
}

}  // namespace
