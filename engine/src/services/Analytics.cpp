/*
 * Hands an event to the analytics service of the running engine, and writes it to the log when
 * there is no engine or no such service.
 */
#include "engine/services/Analytics.h"

#include "engine/core/Log.h"
#include "services/AnalyticsText.h"

namespace engine {

Status Analytics::LogEvent(std::string_view eventName, std::string_view parameterName, float value) {
  if (Engine::Exists())
    if (AnalyticsService* service = Engine::Current().FindService<AnalyticsService>()) {
      return service->LogEvent(eventName, parameterName, value);
    }
  Log::Info(AnalyticsLogLine(eventName, parameterName, value) + " (not recorded: no analytics service)");
  // An unrecorded event still counts as success here, unlike in LogEventConfirmed, whose caller
  // asked to know whether it was recorded.
  return Status();
}

Task<Status> Analytics::LogEventConfirmed(std::string_view eventName, std::string_view parameterName, float value) {
  if (Engine::Exists())
    if (AnalyticsService* service = Engine::Current().FindService<AnalyticsService>())
      return service->LogEventConfirmed(eventName, parameterName, value);
  Log::Info(AnalyticsLogLine(eventName, parameterName, value) + " (not recorded: no analytics service)");
  // The task is already finished, so a caller that awaits it is not left hanging.
  return Task<Status>::FromResult(Status::Failure("no analytics service"));
}

}  // namespace engine
