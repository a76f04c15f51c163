#pragma once
// The engine's log: four levels, one sink. The default sink writes each line, with a
// UTC timestamp, its level and the name of the thread that wrote it, to stderr and to
// the log file when one is open (LogFile.h); tests install a capturing sink, which
// gets the message alone. Logging never stops the game.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

const char* LogLevelName(LogLevel level);
/// "debug", "info", "warning" (or "warn"), "error", in any case; none for anything else.
std::optional<LogLevel> ParseLogLevel(std::string_view text);

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Debug(std::string_view message);
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  /// Replaces the sink; returns the previous one. An empty sink restores the default
  /// (stderr and the log file).
  static Sink SetSink(Sink sink);
  /// Messages below this level are dropped (default Info).
  static void SetMinimumLevel(LogLevel level);
  static LogLevel minimumLevel();
  static bool Enabled(LogLevel level);

  /// The name the calling thread's lines carry ("main", "prefs", ...). A thread that
  /// never named itself is "thread-N", numbered in the order threads first log.
  static void SetThreadName(std::string name);
  static std::string threadName();

  /// What the default sink writes for one message: "2027-01-02T15:04:05.123Z [info]
  /// [main] message", the time in UTC with milliseconds.
  static std::string FormatLine(LogLevel level, std::string_view message, std::string_view thread,
                                long long unixMilliseconds);
};

/// Collects log lines while alive and restores the previous sink afterwards.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string message;
  };
  /// With passThrough the lines also go to the previous sink.
  explicit LogCapture(bool passThrough = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& lines() const { return _lines; }
  bool Contains(LogLevel level, std::string_view text) const;
  int Count(LogLevel level) const;
  void Clear() { _lines.clear(); }

 private:
  std::vector<Line> _lines;
  Log::Sink _previous;
  bool _passThrough;
};

}  // namespace engine
