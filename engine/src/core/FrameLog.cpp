#include "engine/core/FrameLog.h"

#include <cerrno>
#include <chrono>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

Result<std::unique_ptr<FrameLog>> FrameLog::Open(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (!file) return Result<std::unique_ptr<FrameLog>>::Failure(path + ": " + std::strerror(errno));
  std::fputs("frame frame_ms input_to_swap_ms\n", file);
  return std::unique_ptr<FrameLog>(new FrameLog(file));
}

FrameLog::FrameLog(std::FILE* file) : _file(file) {
  _writer = std::thread([this] { Run(); });
}

FrameLog::~FrameLog() { Close(); }

void FrameLog::Add(std::uint64_t frame, float frameSeconds, float inputToSwapSeconds) {
  const std::size_t head = _head.load(std::memory_order_relaxed);
  const std::size_t tail = _tail.load(std::memory_order_acquire);
  if (_closed || head - tail >= RING) {
    _dropped.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  _ring[head % RING] = {frame, frameSeconds, inputToSwapSeconds};
  _head.store(head + 1, std::memory_order_release);
}

void FrameLog::Drain() {
  const std::size_t head = _head.load(std::memory_order_acquire);
  std::size_t tail = _tail.load(std::memory_order_relaxed);
  for (; tail != head; ++tail) {
    const Record& r = _ring[tail % RING];
    std::fprintf(_file, "%llu %.3f %.3f\n", static_cast<unsigned long long>(r.frame),
                 static_cast<double>(r.frameSeconds) * 1000.0, static_cast<double>(r.inputToSwapSeconds) * 1000.0);
    _written.fetch_add(1, std::memory_order_relaxed);
  }
  _tail.store(tail, std::memory_order_release);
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
  Drain();
  std::fflush(_file);
}

void FrameLog::Close() {
  if (_closed) return;
  _closed = true;
  {
    std::lock_guard lock(_mutex);
    _stop = true;
  }
  _wake.notify_one();
  if (_writer.joinable()) _writer.join();
  std::fclose(_file);
}

}  // namespace engine
