#pragma once
// HttpWorker: one background thread that sends HTTP requests to one server, in the
// order they were queued, and hands every answer back as a Task completed on the
// main thread. The frame only queues; connecting, sending, waiting and decoding the
// answer happen on the worker. Every request is bounded: by the connect and read
// timeouts, by an overall deadline (a server that trickles its answer is cut off),
// and by the size of the answer it accepts (a bigger or endless one is refused).
// The online services (leaderboard, analytics, reviews, ads) share this piece.

#include <any>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/Task.h"
#include "engine/services/ServerUrl.h"  // the address the worker is given

namespace engine {

struct HttpRequest {
  std::string method = "GET";  // GET, POST, PUT or DELETE
  std::string path;            // "/v1/players", with any query
  std::string body;            // sent as application/json when not empty
  std::string bearerToken;     // sent as "Authorization: Bearer ..." when not empty
  /// Run on the worker thread with the body of a successful answer; what it returns
  /// is the answer's `decoded` (see TakeDecoded). It must touch nothing shared.
  std::function<std::any(const std::string& body)> decode = {};
};

struct HttpResponse {
  /// The HTTP status; 0 when no answer was had (see `transportError`).
  int status = 0;
  std::string body;
  /// Why no answer was had ("connection refused", "read timed out", ...); empty
  /// when the server answered.
  std::string transportError;
  /// What the request's `decode` made of the body (empty without one).
  std::any decoded = {};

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
  /// The whole request, from taking it off the queue to the last byte of its answer.
  std::chrono::milliseconds deadline{10000};
  /// The longest answer body accepted; a longer one fails as "answer too large".
  std::size_t maxAnswerBytes = 64 * 1024;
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
  /// The deadline's watchdog: cuts the request in flight short when its time is up.
  void Watch();

  HttpWorkerOptions _options;
  std::unique_ptr<Connection> _connection;  // used by the worker thread only (and stop)
  mutable std::mutex _mutex;
  std::condition_variable _wake;
  std::condition_variable _watch;  // a request started or ended, or stop
  std::deque<Job> _queue;
  bool _busy = false;
  bool _stopping = false;
  std::uint64_t _started = 0;  // requests taken off the queue so far
  std::chrono::steady_clock::time_point _deadline;
  bool _cutOff = false;  // the request in flight was stopped at its deadline
  std::thread _thread;
  std::thread _watchdog;
};

/// What the worker decoded for `response`, or, for an answer that came without it
/// (made by hand, or by a request without `decode`), `decode(response.body)` run here.
template <typename T, typename Decode>
T TakeDecoded(HttpResponse& response, Decode decode) {
  if (T* done = std::any_cast<T>(&response.decoded)) return std::move(*done);
  return decode(response.body);
}

}  // namespace engine
