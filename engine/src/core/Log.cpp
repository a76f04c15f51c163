/*
 * Filters messages by a minimum level and hands those that pass to a replaceable sink, or to the
 * default writer when no sink is set. The sink sits behind a mutex, the level is an atomic and the
 * thread name is kept per thread, because log calls may come from several threads. LogCapture
 * installs itself as the sink for its lifetime and puts the previous one back when destroyed, so
 * nested captures must end in reverse order.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <mutex>

#include "engine/core/LogFile.h"

namespace engine {
namespace {
// Built on first use, so a log call made while another file's statics are being initialised still
// finds a constructed mutex.
std::mutex& SinkMutex() {
  static std::mutex m;
  return m;
}
Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}
std::atomic<int>& MinimumLevel() {
  static std::atomic<int> level{static_cast<int>(LogLevel::Info)};
  return level;
}
std::string& ThreadName() {
  thread_local std::string name;
  return name;
}
std::atomic<int> g_unnamedThreads{0};

long long NowUnixMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The default sink: one formatted line to stderr and to the log file.
void WriteDefault(LogLevel level, std::string_view message) {
  std::string line = Log::FormatLine(level, message, Log::threadName(), NowUnixMilliseconds());
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  LogFile::Append(line);
}

// Days since 1970-01-01 to a proleptic Gregorian date (H. Hinnant's civil_from_days).
void CivilFromDays(long long days, long long& year, unsigned& month, unsigned& day) {
  // Moves the origin to 0000-03-01, which puts the leap day at the end of a year counted from
  // March. Day 0 becomes 719468, then era 4, doe 135080, yoe 369, doy 306 and mp 10, which gives
  // 1970-01-01.
  days += 719468;
  // Division truncates toward zero, so negative days are shifted first to round down: -1 lands in
  // era -1, not 0.
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const auto doe = static_cast<unsigned>(days - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = doy - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  // January and February close the March-based year, so they belong to the next calendar year.
  year = static_cast<long long>(yoe) + era * 400 + (month <= 2 ? 1 : 0);
}
}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

std::optional<LogLevel> ParseLogLevel(std::string_view text) {
  std::string lower;
  // std::tolower is undefined for negative values other than EOF, and a plain char may be
  // negative.
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "debug") return LogLevel::Debug;
  if (lower == "info") return LogLevel::Info;
  if (lower == "warning" || lower == "warn") return LogLevel::Warning;
  if (lower == "error") return LogLevel::Error;
  return std::nullopt;
}

void Log::Debug(std::string_view m) { Write(LogLevel::Debug, m); }
void Log::Info(std::string_view m) { Write(LogLevel::Info, m); }
void Log::Warning(std::string_view m) { Write(LogLevel::Warning, m); }
void Log::Error(std::string_view m) { Write(LogLevel::Error, m); }

bool Log::Enabled(LogLevel level) { return static_cast<int>(level) >= MinimumLevel().load(std::memory_order_relaxed); }

void Log::Write(LogLevel level, std::string_view message) {
  if (!Enabled(level)) return;
  Sink sink;
  {
    // The sink is copied under the lock and called after it is released. A sink that logs or calls
    // SetSink would otherwise deadlock on this non-recursive mutex.
    std::lock_guard lock(SinkMutex());
    sink = CurrentSink();
  }
  if (sink) {
    sink(level, message);
  } else {
    WriteDefault(level, message);
  }
}

// The old sink goes back to the caller so that it can be restored later. An empty sink selects
// WriteDefault.
Log::Sink Log::SetSink(Sink sink) {
  std::lock_guard lock(SinkMutex());
  Sink old = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return old;
}

void Log::SetMinimumLevel(LogLevel level) { MinimumLevel().store(static_cast<int>(level), std::memory_order_relaxed); }
LogLevel Log::minimumLevel() { return static_cast<LogLevel>(MinimumLevel().load(std::memory_order_relaxed)); }

void Log::SetThreadName(std::string name) { ThreadName() = std::move(name); }

std::string Log::threadName() {
  std::string& name = ThreadName();
  // The generated name is stored in the thread's own slot, so the number is drawn once and stays
  // the same. The first unnamed thread to ask becomes "thread-1".
  if (name.empty()) name = "thread-" + std::to_string(g_unnamedThreads.fetch_add(1) + 1);
  return name;
}

std::string Log::FormatLine(LogLevel level, std::string_view message, std::string_view thread,
                            long long unixMilliseconds) {
  constexpr long long MS_PER_DAY = 86'400'000;
  long long days = unixMilliseconds / MS_PER_DAY;
  long long ms = unixMilliseconds % MS_PER_DAY;
  // Times before 1970 leave a negative remainder. For -1 ms this gives day -1 and ms 86399999,
  // which prints as 1969-12-31T23:59:59.999Z.
  if (ms < 0) {
    ms += MS_PER_DAY;
    --days;
  }
  long long year = 0;
  unsigned month = 0, day = 0;
  CivilFromDays(days, year, month, day);
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "%04lld-%02u-%02uT%02lld:%02lld:%02lld.%03lldZ", year, month, day, ms / 3'600'000,
                ms / 60'000 % 60, ms / 1000 % 60, ms % 1000);
  std::string line = stamp;
  line += " [";
  line += LogLevelName(level);
  line += "] [";
  line += thread;
  line += "] ";
  line += message;
  return line;
}

LogCapture::LogCapture(bool passThrough) : _passThrough(passThrough) {
  // The lambda holds this, so the object must stay at its address while it is the sink.
  _previous = Log::SetSink([this](LogLevel level, std::string_view message) {
    _lines.push_back({level, std::string(message)});
    if (_passThrough) {
      if (_previous)
        _previous(level, message);
      else
        WriteDefault(level, message);
    }
  });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(_previous)); }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  for (const auto& l : _lines)
    if (l.level == level && l.message.find(text) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (const auto& l : _lines)
    if (l.level == level) ++n;
  return n;
}

}  // namespace engine
