#pragma once
// FrameLog: one line per frame written to a file, "frame frame_ms input_to_swap_ms",
// off the frame thread. The frame thread puts each record into a fixed ring (no lock,
// no allocation, no disk); a writer thread takes them out and writes them every few
// milliseconds. Should the writer fall a whole ring behind, the records that find no
// room are counted as dropped, never waited for. Closing writes what is left. A
// failed write (a full disk) stops the writing and is kept for the caller to report.

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/Result.h"

namespace engine {

class FrameLog {
 public:
  static constexpr std::size_t RING = 16384;

  /// Opens (truncates) `path` and writes the header line; fails when it cannot be opened.
  static Result<std::unique_ptr<FrameLog>> Open(const std::string& path);
  ~FrameLog();
  FrameLog(const FrameLog&) = delete;
  FrameLog& operator=(const FrameLog&) = delete;

  /// Frame thread: one frame's record (seconds).
  void Add(std::uint64_t frame, float frameSeconds, float inputToSwapSeconds);
  /// Writes what is queued and stops the writer; later Adds are ignored.
  void Close();
  std::uint64_t written() const { return _written.load(); }
  std::uint64_t dropped() const { return _dropped.load(); }
  /// After Close: "PATH: reason" when writing the file failed (a full disk, an I/O
  /// error), else empty. The first failure stops the writing.
  const std::string& error() const { return _error; }

 private:
  struct Record {
    std::uint64_t frame;
    float frameSeconds;
    float inputToSwapSeconds;
  };
  FrameLog(std::FILE* file, std::string path);
  void Fail(int err);
  void Run();
  void Drain();

  std::FILE* _file;
  std::string _path;
  std::string _error;  // the writer's until Close has joined it
  std::array<Record, RING> _ring{};
  std::atomic<std::size_t> _head{0};  // next slot the frame thread fills
  std::atomic<std::size_t> _tail{0};  // next slot the writer takes
  std::atomic<std::uint64_t> _written{0};
  std::atomic<std::uint64_t> _dropped{0};
  std::mutex _mutex;
  std::condition_variable _wake;
  bool _stop = false;
  bool _closed = false;
  std::thread _writer;
};

}  // namespace engine
