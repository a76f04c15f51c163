#pragma once
// The texts of an analytics event: its log line and its JSON line.

#include <chrono>
#include <string>
#include <string_view>

namespace engine {

/// "Analytics event: menu_mode_flicking (FTUE = 100)".
std::string AnalyticsLogLine(std::string_view eventName, std::string_view parameterName, float value);
/// {"event":"menu_mode_flicking","params":{"FTUE":100.0},"time":"2026-01-31T12:00:00Z"}
std::string AnalyticsJsonLine(std::string_view eventName, std::string_view parameterName, float value,
                              std::chrono::system_clock::time_point when);

}  // namespace engine
