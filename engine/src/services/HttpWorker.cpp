// The HTTP worker: cpp-httplib's blocking client, driven from one thread.

#include "engine/services/HttpWorker.h"

#include <httplib.h>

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

  HttpResponse Execute(const HttpRequest& request) {
    httplib::Headers headers;
    if (!request.bearerToken.empty()) headers.emplace("Authorization", "Bearer " + request.bearerToken);
    const char* type = "application/json";
    httplib::Result result(nullptr, httplib::Error::Unknown);
    if (request.method == "GET")
      result = client.Get(request.path, headers);
    else if (request.method == "POST")
      result = client.Post(request.path, headers, request.body, type);
    else if (request.method == "PUT")
      result = client.Put(request.path, headers, request.body, type);
    else if (request.method == "DELETE")
      result = client.Delete(request.path, headers, request.body, type);
    else
      return HttpResponse{0, "", "unsupported method " + request.method};
    HttpResponse response;
    if (!result) {
      response.transportError = TransportErrorText(result.error());
      return response;
    }
    response.status = result->status;
    response.body = std::move(result->body);
    if (response.status == 0) response.transportError = "the server's answer had no status";
    return response;
  }

  httplib::Client client;
};

HttpWorker::HttpWorker(HttpWorkerOptions options)
    : _options(std::move(options)), _connection(std::make_unique<Connection>(_options)) {
  _thread = std::thread([this] { Run(); });
}

HttpWorker::~HttpWorker() {
  std::deque<Job> dropped;
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
    dropped.swap(_queue);
  }
  _wake.notify_one();
  _connection->client.stop();
  _thread.join();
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
    lock.unlock();
    HttpResponse response = _connection->Execute(job.request);
    lock.lock();
    _busy = false;
    if (_stopping && !response.Answered()) response.transportError = "stopped";
    job.source.SetResult(std::move(response));
  }
}

std::string ResolveServerUrl(const std::string& optionValue) {
  std::string url = optionValue;
  if (url.empty())
    if (const char* env = std::getenv("AIMWELL_SERVER")) url = env;
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

std::string CheckServerUrl(const std::string& url) {
  auto scheme = url.find("://");
  if (scheme == std::string::npos) return "the server address needs a scheme: http://HOST[:PORT]";
  std::string s = url.substr(0, scheme);
  if (s != "http" && s != "https") return "the server address must start with http:// or https://";
  std::string rest = url.substr(scheme + 3);
  if (rest.empty() || rest.front() == ':' || rest.front() == '/') return "the server address has no host";
  if (rest.find('/') != std::string::npos) return "the server address takes no path: http://HOST[:PORT]";
  if (auto colon = rest.rfind(':'); colon != std::string::npos && rest.find(']') == std::string::npos) {
    std::string port = rest.substr(colon + 1);
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(port) < 1 || std::stoi(port) > 65535)
      return "the server address has a bad port (1 to 65535)";
  }
  return "";
}

}  // namespace engine
