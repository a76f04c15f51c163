// The local analytics service: events go to the log at once and to a JSON-lines file
// in the data folder from a worker thread, so a click never waits for the disk.

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Utf8Path.h"
#include "engine/services/Analytics.h"
#include "services/AnalyticsText.h"

namespace engine {
namespace {

/// Lines waiting for the worker beyond this are dropped (a burst the disk cannot
/// follow): the file is a record of what happened, not a queue that may grow forever.
constexpr std::size_t MAX_QUEUED_LINES = 256;

class FileAnalytics final : public AnalyticsService {
 public:
  FileAnalytics(const std::string& dataDir, std::uintmax_t maxFileBytes)
      : _path(PathFromUtf8(dataDir) / ANALYTICS_FILE_NAME), _maxFileBytes(maxFileBytes) {
    _worker = std::thread([this] { Run(); });
  }

  ~FileAnalytics() override {
    {
      std::lock_guard lock(_mutex);
      _stopping = true;
    }
    _wake.notify_one();
    _worker.join();
  }

  Status LogEvent(std::string_view eventName, std::string_view parameterName, float value) override {
    Log::Info(AnalyticsLogLine(eventName, parameterName, value));
    std::string line = AnalyticsJsonLine(eventName, parameterName, value, std::chrono::system_clock::now());
    bool dropped = false;
    {
      std::lock_guard lock(_mutex);
      if (_queue.size() >= MAX_QUEUED_LINES)
        dropped = true;
      else
        _queue.push_back(std::move(line));
    }
    if (dropped) {
      Log::Warning("Analytics: too many events waiting to be written; " + std::string(eventName) + " was dropped");
      return Status::Failure("too many events waiting to be written");
    }
    _wake.notify_one();
    return {};
  }

 private:
  void Run() {
    Log::SetThreadName("analytics");
    std::unique_lock lock(_mutex);
    for (;;) {
      _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
      if (_queue.empty() && _stopping) return;
      std::deque<std::string> batch;
      batch.swap(_queue);
      lock.unlock();
      for (const std::string& line : batch) Append(line);
      lock.lock();
    }
  }

  /// Worker thread only.
  void Append(const std::string& line) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(_path, ec);
    if (!ec && size + line.size() + 1 > _maxFileBytes) {
      std::filesystem::path old = _path;
      old += ".1";
      std::filesystem::rename(_path, old, ec);
      if (ec) Log::Warning("Analytics: " + _path.string() + " could not be rotated: " + ec.message());
    }
    // Opened by path, not by narrow string: on Windows the path is UTF-16.
    std::ofstream file(_path, std::ios::binary | std::ios::app);
    if (!file) {
      Log::Warning("Analytics: " + _path.string() + " could not be opened; the event was dropped");
      return;
    }
    file.write(line.data(), static_cast<std::streamsize>(line.size())).put('\n');
    file.close();  // flushes: a failed write shows here too
    if (!file) Log::Warning("Analytics: writing " + _path.string() + " failed; the event may be cut");
  }

  const std::filesystem::path _path;
  const std::uintmax_t _maxFileBytes;
  std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<std::string> _queue;
  bool _stopping = false;
  std::thread _worker;
};

}  // namespace

std::unique_ptr<AnalyticsService> CreateFileAnalytics(const std::string& dataDir, std::uintmax_t maxFileBytes) {
  return std::make_unique<FileAnalytics>(dataDir, maxFileBytes);
}

}  // namespace engine
