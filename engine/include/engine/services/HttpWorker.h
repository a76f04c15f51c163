#pragma once
// HttpWorker: one background thread that sends HTTP requests to one server, in the
// order they were queued, and hands every answer back as a Task completed on the
// main thread. The frame only queues; connecting, sending and waiting happen on the
// worker, each bounded by the connect and read timeouts. The online services
// (leaderboard, analytics, reviews, ads) share this piece.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/Task.h"

namespace engine {

struct HttpRequest {
  std::string method = "GET";  // GET, POST, PUT or DELETE
  std::string path;            // "/v1/players", with any query
  std::string body;            // sent as application/json when not empty
  std::string bearerToken;     // sent as "Authorization: Bearer ..." when not empty
};

struct HttpResponse {
  /// The HTTP status; 0 when no answer was had (see `transportError`).
  int status = 0;
  std::string body;
  /// Why no answer was had ("connection refused", "read timed out", ...); empty
  /// when the server answered.
  std::string transportError;

  bool Answered() const { return status != 0; }
  bool Succeeded() const { return status >= 200 && status < 300; }
  /// One line for logs and error messages: the transport error, or the status with
  /// the server's {"error": ...} text when it sent one.
  std::string Describe() const;
};

struct HttpWorkerOptions {
  /// "http://127.0.0.1:8080" (scheme, host and port; no path).
  std::string baseUrl;
  std::chrono::milliseconds connectTimeout{3000};
  std::chrono::milliseconds readTimeout{4000};
  /// Requests waiting beyond this fail at once with "too many requests waiting".
  std::size_t maxQueued = 64;
};

class HttpWorker {
 public:
  explicit HttpWorker(HttpWorkerOptions options);
  /// Stops the worker: the request in flight is cut short and every request still
  /// waiting completes with the transport error "stopped". Their completions are
  /// posted to the main thread like any other.
  ~HttpWorker();
  HttpWorker(const HttpWorker&) = delete;
  HttpWorker& operator=(const HttpWorker&) = delete;

  /// Queues `request`; the task completes on the main thread with the answer or the
  /// transport error. Never blocks. Needs a running Engine.
  Task<HttpResponse> Send(HttpRequest request);

  /// Requests queued or in flight (for tests and diagnostics).
  std::size_t pending() const;
  const HttpWorkerOptions& options() const { return _options; }

 private:
  struct Job {
    HttpRequest request;
    TaskSource<HttpResponse> source;
  };
  class Connection;

  void Run();

  HttpWorkerOptions _options;
  std::unique_ptr<Connection> _connection;  // used by the worker thread only (and stop)
  mutable std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<Job> _queue;
  bool _busy = false;
  bool _stopping = false;
  std::thread _thread;
};

/// The server to use: `optionValue` (--server) when not empty, else the environment
/// variable AIMWELL_SERVER when set and not empty, else none (empty). A trailing "/"
/// is dropped.
std::string ResolveServerUrl(const std::string& optionValue);

/// An empty text when `url` is a usable server address (http://HOST[:PORT] or
/// https://...), else why it is not.
std::string CheckServerUrl(const std::string& url);

}  // namespace engine
