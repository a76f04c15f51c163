/*
 * Writes per-frame timings to a text file without making the frame loop wait for the disk. Add
 * puts records into a ring that a writer thread empties about every 20 ms; Add alone moves _head
 * and Drain alone moves _tail, so neither needs the mutex, which only guards _stop.
 */
#include "engine/core/FrameLog.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

Result<std::unique_ptr<FrameLog>> FrameLog::Open(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (!file) return Result<std::unique_ptr<FrameLog>>::Failure(path + ": " + std::strerror(errno));
  auto log = std::unique_ptr<FrameLog>(new FrameLog(file, path));
  if (std::fputs("frame frame_ms input_to_swap_ms\n", file) < 0) log->Fail(errno);
  // Started after the header is written; from here until Close joins it, the file and _error
  // belong to the writer.
  log->_writer = std::thread([raw = log.get()] { raw->Run(); });
  return log;
}

FrameLog::FrameLog(std::FILE* file, std::string path) : _file(file), _path(std::move(path)) {}

void FrameLog::Fail(int err) {
  // Only the first error is kept; an errno of 0 is reported as EIO.
  if (_error.empty()) _error = _path + ": " + std::strerror(err ? err : EIO);
}

FrameLog::~FrameLog() { Close(); }

void FrameLog::Add(std::uint64_t frame, float frameSeconds, float inputToSwapSeconds) {
  const std::size_t head = _head.load(std::memory_order_relaxed);
  const std::size_t tail = _tail.load(std::memory_order_acquire);
  // Both counters keep growing and are reduced modulo RING only on access, so their difference is
  // the fill level. A full ring drops the new record and counts it.
  if (_closed || head - tail >= RING) {
    _dropped.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  _ring[head % RING] = {frame, frameSeconds, inputToSwapSeconds};
  // The release store publishes the filled record to the acquire load in Drain.
  _head.store(head + 1, std::memory_order_release);
}

void FrameLog::Drain() {
  const std::size_t head = _head.load(std::memory_order_acquire);
  std::size_t tail = _tail.load(std::memory_order_relaxed);
  for (; tail != head; ++tail) {
    if (!_error.empty()) continue;  // taken off the ring all the same, so frames never wait
    const Record& r = _ring[tail % RING];
    errno = 0;
    if (std::fprintf(_file, "%llu %.3f %.3f\n", static_cast<unsigned long long>(r.frame),
                     static_cast<double>(r.frameSeconds) * 1000.0,
                     static_cast<double>(r.inputToSwapSeconds) * 1000.0) < 0) {
      Fail(errno);
      continue;
    }
    _written.fetch_add(1, std::memory_order_relaxed);
  }
  _tail.store(tail, std::memory_order_release);
  // Written through to the file now and then, so a full disk shows while the run goes on.
  errno = 0;
  if (_error.empty() && std::fflush(_file) != 0) Fail(errno);
}

void FrameLog::Run() {
  Log::SetThreadName("frame-log");
  std::unique_lock lock(_mutex);
  while (!_stop) {
    _wake.wait_for(lock, std::chrono::milliseconds(20), [this] { return _stop; });
    lock.unlock();
    Drain();
    lock.lock();
  }
  lock.unlock();
  // One last pass after the stop signal writes what was added since the previous drain.
  Drain();
}

void FrameLog::Close() {
  if (_closed) return;
  // Set first, so a later Add is counted as dropped.
  _closed = true;
  {
    std::lock_guard lock(_mutex);
    _stop = true;
  }
  _wake.notify_one();
  if (_writer.joinable()) _writer.join();
  errno = 0;
  if (std::fclose(_file) != 0) Fail(errno);
}

}  // namespace engine
