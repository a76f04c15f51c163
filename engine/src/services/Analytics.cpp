#include "engine/services/Analytics.h"

#include "engine/core/Log.h"
#include "services/AnalyticsText.h"

namespace engine {

void Analytics::LogEvent(std::string_view eventName, std::string_view parameterName, float value) {
  if (Engine::Exists())
    if (AnalyticsService* service = Engine::Current().FindService<AnalyticsService>()) {
      service->LogEvent(eventName, parameterName, value);
      return;
    }
  Log::Info(AnalyticsLogLine(eventName, parameterName, value) + " (not recorded: no analytics service)");
}

}  // namespace engine
