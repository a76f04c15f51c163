#pragma once
// One client connection: reads requests within the limits (HttpLimits.h) and deadlines,
// hands each whole request to the Api (on the store threads when it needs the store) and
// writes the answers in order. An idle connection holds no read buffer.
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "Api.h"
#include "ConnectionLimiter.h"
#include "RequestParser.h"

namespace aimwell::server {

class HttpSession;
class StaticFiles;

// What every connection of one server shares.
struct HttpShared {
  HttpShared(const ServerOptions& o, Api& a, Metrics& m, boost::asio::thread_pool& pool, StaticFiles* w)
      : options(o),
        api(a),
        metrics(m),
        storePool(pool),
        web(w),
        limiter(o.maxConnections, o.maxConnectionsPerAddress) {}

  const ServerOptions& options;
  Api& api;
  Metrics& metrics;
  boost::asio::thread_pool& storePool;  // also reads the web build's files
  StaticFiles* web;                     // may be null
  ConnectionLimiter limiter;
  std::atomic<bool> draining{false};

  std::mutex sessionsMutex;
  std::unordered_map<const HttpSession*, std::weak_ptr<HttpSession>> sessions;
};

class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  using Clock = std::chrono::steady_clock;
  using Socket = boost::asio::ip::tcp::socket;

  // The connection is already counted in shared.limiter under address.
  HttpSession(Socket socket, HttpShared& shared, std::string address);
  ~HttpSession();
  HttpSession(const HttpSession&) = delete;
  HttpSession& operator=(const HttpSession&) = delete;

  void Start();
  Socket::executor_type Executor() { return _socket.get_executor(); }
  // The server is stopping: an idle connection closes now, a busy one after its answer.
  void Drain();

 private:
  void SetDeadline(Clock::time_point deadline);
  void OnTimer(const boost::system::error_code& error);
  void WaitForData();
  void OnReadable(const boost::system::error_code& error);
  void Parse();
  bool LineTooLong();
  void Refuse(int status);
  void Dispatch();
  void Send(HttpAnswer answer, bool head);
  void OnWritten(const boost::system::error_code& error, bool close);
  void ContinueAfterAnswer();
  void Linger();
  void Close();

  Socket _socket;
  boost::asio::steady_timer _timer;
  HttpShared& _shared;
  std::string _address;
  boost::beast::flat_buffer _buffer;
  std::optional<RequestParser> _parser;
  bool _requestStarted = false;  // a byte of the current request has arrived
  bool _busy = false;            // a request is being answered (handler or write in flight)
  bool _closed = false;
  bool _lingering = false;
  bool _continueSent = false;
  std::size_t _scanned = 0;    // header bytes checked for line length
  std::size_t _lineStart = 0;  // where the current header line begins
  bool _firstLine = true;
  bool _headerScanned = false;   // the header's end has been seen
  std::size_t _headerBytes = 0;  // header bytes the parser has taken
  bool _keepAlive = true;
  Route _route = Route::Other;
  std::size_t _lingered = 0;  // bytes thrown away after a refusal
  double _startSeconds = 0;   // arrival of the current request's first byte
  std::string _head;          // the answer's status line and headers, while it is written
  HttpAnswer _answer;
  std::string _method;
  std::string _target;
};

double MonotonicSeconds();

}  // namespace aimwell::server
