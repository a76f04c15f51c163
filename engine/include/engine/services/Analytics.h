#pragma once
// Analytics: named events with one floating-point parameter, handed to the installed
// AnalyticsService (an engine service; the app installs one at start-up, tests a
// recording one). Logging an event returns at once; the error it may return is a
// failure to hand the event over (the sending itself happens later).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Result.h"
#include "engine/core/Task.h"

namespace engine {

class AnalyticsService : public EngineService {
 public:
  /// Records one event named `eventName` carrying `parameterName` = `value`.
  virtual Status LogEvent(std::string_view eventName, std::string_view parameterName, float value) = 0;
  /// As LogEvent; the task completes (on the main thread) once the event is written
  /// or sent, or with why it could not be. By default, with the hand-over's outcome.
  virtual Task<Status> LogEventConfirmed(std::string_view eventName, std::string_view parameterName, float value) {
    return Task<Status>::FromResult(LogEvent(eventName, parameterName, value));
  }
};

class Analytics {
 public:
  /// Through the running engine's AnalyticsService; without one the event only goes
  /// to the log (information level).
  static Status LogEvent(std::string_view eventName, std::string_view parameterName, float value);
  /// The same, for an event whose recording matters (a once-only event): the task
  /// says whether it was written or sent. Without a service: a failure.
  static Task<Status> LogEventConfirmed(std::string_view eventName, std::string_view parameterName, float value);
};

/// Name of the event file in the data folder.
inline constexpr const char* ANALYTICS_FILE_NAME = "analytics.jsonl";
/// Size of the event file at which it is rotated to "analytics.jsonl.1" (replacing
/// an older one): the two files together stay below twice this, bytes. A file that
/// is already larger, or one that cannot be moved (something else in the way), is
/// emptied instead.
inline constexpr std::uintmax_t ANALYTICS_MAX_FILE_BYTES = 1u << 20;

/// The local service: every event is logged at information level and appended as
/// one JSON line {"event":..., "params":{name: value}, "time": ISO 8601 UTC} to
/// `dataDir`/analytics.jsonl by a worker thread (the frame only queues the line).
/// A line is written whole or not at all (a failed write is cut back off the file).
/// Write failures are logged as warnings and the event is dropped; the game goes on.
/// Destroying the service writes what is queued.
std::unique_ptr<AnalyticsService> CreateFileAnalytics(const std::string& dataDir,
                                                      std::uintmax_t maxFileBytes = ANALYTICS_MAX_FILE_BYTES);

}  // namespace engine
