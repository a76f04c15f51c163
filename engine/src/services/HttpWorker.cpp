// The HTTP worker: cpp-httplib's blocking client, driven from one thread.

#include "engine/services/HttpWorker.h"

#include <httplib.h>

#include <cstdint>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/storage/Json.h"

namespace engine {

namespace {

std::string TransportErrorText(httplib::Error error) {
  switch (error) {
    case httplib::Error::Connection:
      return "cannot connect to the server";
    case httplib::Error::Read:
      return "the server's answer could not be read (timed out or cut off)";
    case httplib::Error::Write:
      return "the request could not be sent";
    case httplib::Error::ConnectionTimeout:
      return "connecting to the server timed out";
    case httplib::Error::Canceled:
      return "stopped";
    case httplib::Error::SSLConnection:
    case httplib::Error::SSLLoadingCerts:
    case httplib::Error::SSLServerVerification:
      return "secure connection failed";
    default:
      return "request failed (" + httplib::to_string(error) + ")";
  }
}

template <typename Duration>
std::pair<time_t, time_t> SecondsAndMicros(Duration d) {
  auto us = std::chrono::duration_cast<std::chrono::microseconds>(d).count();
  return {static_cast<time_t>(us / 1000000), static_cast<time_t>(us % 1000000)};
}

}  // namespace

std::string HttpResponse::Describe() const {
  if (!Answered()) return transportError.empty() ? "no answer" : transportError;
  std::string text = "HTTP " + std::to_string(status);
  if (Result<JsonValue> parsed = ParseJson(body); parsed.ok() && parsed->isObject())
    if (const JsonValue* error = parsed->Find("error"); error && error->isString() && !error->asString().empty())
      text += ": " + error->asString();
  return text;
}

class HttpWorker::Connection {
 public:
  explicit Connection(const HttpWorkerOptions& options) : client(options.baseUrl) {
    auto [cs, cu] = SecondsAndMicros(options.connectTimeout);
    auto [rs, ru] = SecondsAndMicros(options.readTimeout);
    client.set_connection_timeout(cs, cu);
    client.set_read_timeout(rs, ru);
    client.set_write_timeout(rs, ru);
    // A connection per request: an idle connection the server closed can never fail
    // the next request, and requests are few.
    client.set_keep_alive(false);
  }

  HttpResponse Execute(const HttpRequest& request, std::size_t maxAnswerBytes,
                       std::chrono::steady_clock::time_point deadline) {
    if (request.method != "GET" && request.method != "POST" && request.method != "PUT" && request.method != "DELETE")
      return HttpResponse{0, "", "unsupported method " + request.method};
    httplib::Request req;
    req.method = request.method;
    req.path = request.path;
    if (!request.bearerToken.empty()) req.headers.emplace("Authorization", "Bearer " + request.bearerToken);
    if (request.method != "GET") {
      req.headers.emplace("Content-Type", "application/json");
      req.body = request.body;
    }
    // The body is collected here, never beyond the bound: a larger (or endless) answer
    // is cut off as soon as it shows, by its Content-Length or by its bytes.
    std::string body;
    bool tooLarge = false;
    req.response_handler = [&](const httplib::Response& head) {
      if (!head.has_header("Content-Length")) return true;
      const std::string length = head.get_header_value("Content-Length");
      tooLarge = length.size() > 19 || std::strtoull(length.c_str(), nullptr, 10) > maxAnswerBytes;
      return !tooLarge;
    };
    bool late = false;
    req.content_receiver = [&](const char* data, std::size_t size, std::uint64_t, std::uint64_t) {
      // A body that trickles in is given up at the deadline here too (the watchdog
      // covers the rest of the exchange).
      if (std::chrono::steady_clock::now() > deadline) {
        late = true;
        return false;
      }
      if (size > maxAnswerBytes - body.size()) {
        tooLarge = true;
        return false;
      }
      body.append(data, size);
      return true;
    };
    httplib::Response res;
    httplib::Error error = httplib::Error::Success;
    const bool sent = client.send(req, res, error);
    HttpResponse response;
    if (late) {
      response.transportError = "past the deadline";  // worded by the caller
      return response;
    }
    if (tooLarge) {
      response.transportError = "the server's answer is too large (over " + std::to_string(maxAnswerBytes) + " bytes)";
      return response;
    }
    if (!sent) {
      response.transportError = TransportErrorText(error);
      return response;
    }
    response.status = res.status;
    response.body = std::move(body);
    if (response.status <= 0) {
      response.status = 0;
      response.transportError = "the server's answer had no status";
    }
    return response;
  }

  httplib::Client client;
};

namespace {
// cpp-httplib's client can be stopped from another thread; the web build's stand-in
// (which defines no version) cannot, and its requests end at their own timeout, so it
// has no use for a watchdog thread.
#ifdef CPPHTTPLIB_VERSION
constexpr bool CLIENT_CAN_BE_STOPPED = true;
#else
constexpr bool CLIENT_CAN_BE_STOPPED = false;
#endif
}  // namespace

HttpWorker::HttpWorker(HttpWorkerOptions options)
    : _options(std::move(options)), _connection(std::make_unique<Connection>(_options)) {
  _thread = std::thread([this] { Run(); });
  if (CLIENT_CAN_BE_STOPPED) _watchdog = std::thread([this] { Watch(); });
}

HttpWorker::~HttpWorker() {
  std::deque<Job> dropped;
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
    dropped.swap(_queue);
  }
  _wake.notify_one();
  _watch.notify_all();
  _connection->client.stop();
  _thread.join();
  if (_watchdog.joinable()) _watchdog.join();
  for (Job& job : dropped) job.source.SetResult(HttpResponse{0, "", "stopped"});
}

Task<HttpResponse> HttpWorker::Send(HttpRequest request) {
  Job job{std::move(request), {}};
  Task<HttpResponse> task = job.source.task();
  {
    std::lock_guard lock(_mutex);
    // A refused job completes here, in the branch that did not move it into the queue.
    if (_stopping) {
      job.source.SetResult(HttpResponse{0, "", "stopped"});
    } else if (_queue.size() >= _options.maxQueued) {
      job.source.SetResult(HttpResponse{0, "", "too many requests waiting"});
    } else {
      _queue.push_back(std::move(job));
      _wake.notify_one();
    }
  }
  return task;
}

std::size_t HttpWorker::pending() const {
  std::lock_guard lock(_mutex);
  return _queue.size() + (_busy ? 1 : 0);
}

void HttpWorker::Run() {
  Log::SetThreadName("http");
  std::unique_lock lock(_mutex);
  for (;;) {
    _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
    if (_stopping) return;
    Job job = std::move(_queue.front());
    _queue.pop_front();
    _busy = true;
    ++_started;
    _deadline = std::chrono::steady_clock::now() + _options.deadline;
    _cutOff = false;
    const auto deadline = _deadline;
    _watch.notify_all();
    lock.unlock();
    HttpResponse response = _connection->Execute(job.request, _options.maxAnswerBytes, deadline);
    // Decoding is the worker's too: the main thread only gets the result.
    if (response.Succeeded() && job.request.decode) response.decoded = job.request.decode(response.body);
    lock.lock();
    _busy = false;
    _watch.notify_all();
    if ((_cutOff || response.transportError == "past the deadline") && !response.Answered()) {
      const long long ms = static_cast<long long>(_options.deadline.count());
      response.transportError = "the server did not answer within " +
                                (ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms");
    }
    if (_stopping && !response.Answered()) response.transportError = "stopped";
    job.source.SetResult(std::move(response));
  }
}

void HttpWorker::Watch() {
  Log::SetThreadName("http-deadline");
  std::unique_lock lock(_mutex);
  for (;;) {
    _watch.wait(lock, [this] { return _stopping || _busy; });
    if (_stopping) return;
    const std::uint64_t request = _started;
    const auto over = [&] { return _stopping || !_busy || _started != request; };
    if (_watch.wait_until(lock, _deadline, over)) continue;
    // Still the same request, and its time is up: its socket is shut, so the worker's
    // wait ends now, however the server trickles.
    _cutOff = true;
    _connection->client.stop();
    _watch.wait(lock, over);
  }
}

}  // namespace engine
