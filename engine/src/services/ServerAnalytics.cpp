// Analytics to aimwell-server: each event is queued on the HTTP worker as
// POST /v1/events. Events logged before a player is signed in wait (a few) until
// one is; a failed delivery is logged as a warning.

#include <deque>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/services/Analytics.h"
#include "engine/services/DesktopOnlineServices.h"
#include "online/MessageJson.h"
#include "online/Routes.h"
#include "services/AnalyticsText.h"

namespace engine {

namespace {

/// Events kept while no player is signed in; more are refused.
constexpr std::size_t MAX_WAITING_EVENTS = 32;

class ServerAnalytics final : public AnalyticsService {
 public:
  explicit ServerAnalytics(OnlineServer& server) : _server(server) {}

  Status LogEvent(std::string_view eventName, std::string_view parameterName, float value) override {
    return Queue(eventName, parameterName, value, std::nullopt);
  }

  Task<Status> LogEventConfirmed(std::string_view eventName, std::string_view parameterName, float value) override {
    TaskSource<Status> delivered;
    Task<Status> task = delivered.task();
    if (Status queued = Queue(eventName, parameterName, value, delivered); !queued)
      return Task<Status>::FromResult(queued);
    return task;
  }

  // Events that waited for a sign-in go out once there is one.
  void OnEndFrame() override {
    if (_waiting.empty() || !_server.credentials()->valid()) return;
    while (!_waiting.empty()) {
      Waiting event = std::move(_waiting.front());
      _waiting.pop_front();
      // A failure to send is told here; the event's own source goes with it.
      const bool confirmed = event.delivered.has_value();
      TaskSource<Status> delivered = confirmed ? *event.delivered : TaskSource<Status>();
      if (Status sent = Send(std::move(event)); !sent) {
        Log::Warning("Analytics: an event could not be sent: " + sent.error());
        if (confirmed) delivered.SetResult(sent);
      }
    }
  }

 private:
  struct Waiting {
    std::string name;
    std::string body;
    std::optional<TaskSource<Status>> delivered;  // told once the server has it, or not
  };

  Status Queue(std::string_view eventName, std::string_view parameterName, float value,
               std::optional<TaskSource<Status>> delivered) {
    Log::Info(AnalyticsLogLine(eventName, parameterName, value));
    if (!_server.configured()) return Status::Failure(NO_SERVER_MESSAGE);
    aimwell::online::Event sent{std::string(eventName), {{std::string(parameterName), static_cast<double>(value)}}};
    Waiting event{std::string(eventName), aimwell::online::ToJson(sent), std::move(delivered)};
    if (!_server.credentials()->valid()) {
      if (_waiting.size() >= MAX_WAITING_EVENTS) return Status::Failure("too many events waiting for a sign-in");
      _waiting.push_back(std::move(event));
      return {};
    }
    return Send(std::move(event));
  }

  Status Send(Waiting event) {
    HttpWorker* worker = _server.worker();
    if (worker->pending() >= worker->options().maxQueued) return Status::Failure("too many requests waiting");
    worker
        ->Send({"POST", std::string(aimwell::online::EVENTS_PATH), std::move(event.body), _server.credentials()->token})
        .Then([name = std::move(event.name), delivered = std::move(event.delivered)](const HttpResponse& response) {
          Status outcome;
          if (!response.Succeeded()) {
            Log::Warning("Analytics: event " + name + " was not delivered: " + response.Describe());
            outcome = Status::Failure("the event was not delivered: " + response.Describe());
          }
          if (delivered) delivered->SetResult(std::move(outcome));
        });
    return {};
  }

  OnlineServer& _server;
  std::deque<Waiting> _waiting;
};

}  // namespace

std::unique_ptr<AnalyticsService> CreateServerAnalytics(OnlineServer& server) {
  return std::make_unique<ServerAnalytics>(server);
}

}  // namespace engine
