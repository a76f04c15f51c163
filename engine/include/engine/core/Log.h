#pragma once
// The engine's log: three levels, one sink. The default sink writes to stderr;
// tests install a capturing sink. Logging never stops the game.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  /// Replaces the sink; returns the previous one. An empty sink restores stderr.
  static Sink SetSink(Sink sink);
  /// Messages below this level are dropped (default Info: everything).
  static void SetMinimumLevel(LogLevel level);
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
