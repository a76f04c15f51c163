// The local analytics service: events go to the log at once and to a JSON-lines file
// in the data folder from a worker thread, so a click never waits for the disk.

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Task.h"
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
    return Queue(eventName, parameterName, value, std::nullopt);
  }

  Task<Status> LogEventConfirmed(std::string_view eventName, std::string_view parameterName, float value) override {
    TaskSource<Status> written;
    Task<Status> task = written.task();
    if (Status queued = Queue(eventName, parameterName, value, written); !queued)
      return Task<Status>::FromResult(queued);
    return task;
  }

 private:
  struct Line {
    std::string text;
    std::optional<TaskSource<Status>> written;  // told once the line is in the file, or not
  };

  Status Queue(std::string_view eventName, std::string_view parameterName, float value,
               std::optional<TaskSource<Status>> written) {
    Log::Info(AnalyticsLogLine(eventName, parameterName, value));
    Line line{AnalyticsJsonLine(eventName, parameterName, value, std::chrono::system_clock::now()), std::move(written)};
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

  void Run() {
    Log::SetThreadName("analytics");
    std::unique_lock lock(_mutex);
    for (;;) {
      _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
      if (_queue.empty() && _stopping) return;
      std::deque<Line> batch;
      batch.swap(_queue);
      lock.unlock();
      for (Line& line : batch) {
        Status appended = Append(line.text);
        if (!appended) Log::Warning("Analytics: " + appended.error() + "; the event was dropped");
        // Told on the main thread; no one is told once the engine is gone (shutting down).
        if (line.written && Engine::Exists()) line.written->SetResult(std::move(appended));
      }
      lock.lock();
    }
  }

  /// Keeps the two files within their bound: the file is moved to ".1" before it would
  /// pass it; a file already over it, or one that cannot be moved, starts again empty.
  void Rotate(std::size_t adding) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(_path, ec);
    if (ec || size + adding <= _maxFileBytes) return;
    std::filesystem::path old = _path;
    old += ".1";
    if (size <= _maxFileBytes) {
      std::filesystem::rename(_path, old, ec);
      if (!ec) return;
    }
    const std::string why = ec ? "it could not be moved to " + old.string() + " (" + ec.message() + ")"
                               : "it was " + std::to_string(size) + " bytes, over its bound";
    std::filesystem::resize_file(_path, 0, ec);
    Log::Warning("Analytics: " + _path.string() + " was emptied: " + why);
  }

  /// Worker thread only. The line goes in whole or not at all.
  Status Append(const std::string& text) {
    Rotate(text.size() + 1);
    // Opened by path, not by narrow string: on Windows the path is UTF-16.
    std::fstream file(_path, std::ios::binary | std::ios::in | std::ios::out | std::ios::app);
    if (!file) return Status::Failure(_path.string() + " could not be opened");
    file.seekg(0, std::ios::end);
    const std::streamoff before = file.tellg();
    std::string line;
    line.reserve(text.size() + 2);
    // A line cut short earlier (a kill during a write) is ended first, so this one is
    // not glued onto it.
    if (before > 0) {
      file.seekg(-1, std::ios::end);
      if (file.get() != '\n') line += '\n';
      file.clear();
    }
    line += text;
    line += '\n';
    file.seekp(0, std::ios::end);  // from reading to writing
    file.write(line.data(), static_cast<std::streamsize>(line.size()));
    file.flush();
    const bool written = static_cast<bool>(file);
    file.close();  // a failed write shows here too
    if (written && file) return {};
    // Whatever part of the line reached the file goes again.
    std::error_code ec;
    if (before >= 0) std::filesystem::resize_file(_path, static_cast<std::uintmax_t>(before), ec);
    return Status::Failure("writing " + _path.string() + " failed" + (ec ? " and it could not be cut back" : ""));
  }

  const std::filesystem::path _path;
  const std::uintmax_t _maxFileBytes;
  std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<Line> _queue;
  bool _stopping = false;
  std::thread _worker;
};

}  // namespace

std::unique_ptr<AnalyticsService> CreateFileAnalytics(const std::string& dataDir, std::uintmax_t maxFileBytes) {
  return std::make_unique<FileAnalytics>(dataDir, maxFileBytes);
}

}  // namespace engine
