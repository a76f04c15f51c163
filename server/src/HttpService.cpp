#include "HttpService.h"

#include <httplib.h>

#include <sys/socket.h>

#include <chrono>
#include <iostream>
#include <thread>

namespace aimwell::server {

namespace {

const char* ErrorText(int status) {
  switch (status) {
    case 400:
      return "bad request";
    case 401:
      return "unauthorized";
    case 404:
      return "not found";
    case 405:
      return "method not allowed";
    case 413:
      return "request too large";
    case 414:
      return "request line too long";
    case 429:
      return "too many requests";
    case 503:
      return "service unavailable";
    default:
      return status >= 500 ? "internal error" : "request refused";
  }
}

}  // namespace

HttpService::HttpService(Store& store, const ServerOptions& options, Creatives creatives)
    : _options(options),
      _api(store, options, std::move(creatives), _metrics),
      _server(std::make_unique<httplib::Server>()) {
  httplib::Server& s = *_server;
  int threads = options.threads;
  s.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
  s.set_socket_options([this](int sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    _listenSocket = sock;
  });
  s.set_tcp_nodelay(true);  // answers go out at once, not after the peer's delayed ACK
  s.set_payload_max_length(MAX_BODY_BYTES);
  s.set_read_timeout(options.timeoutSeconds, 0);
  s.set_write_timeout(options.timeoutSeconds, 0);
  s.set_keep_alive_timeout(options.timeoutSeconds);
  s.set_keep_alive_max_count(1000);
  s.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
    CurrentRequest() = RequestTiming{Route::Other, MonotonicSeconds()};
    return httplib::Server::HandlerResponse::Unhandled;
  });
  // Answers httplib refuses by itself (413, unknown paths) get a JSON body too.
  s.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty()) {
      res.set_content(std::string("{\"error\":\"") + ErrorText(res.status) + "\"}", "application/json");
    }
    return httplib::Server::HandlerResponse::Handled;
  }));
  s.set_exception_handler([](const httplib::Request&, httplib::Response& res, const std::exception_ptr& error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      std::cerr << "aimwell-server: internal error: " << e.what() << std::endl;
    } catch (...) {
      std::cerr << "aimwell-server: internal error" << std::endl;
    }
    res.status = 500;
    res.set_content("{\"error\":\"internal error\"}", "application/json");
  });
  // Counted just before the answer is written (so a client that has its answer finds it in
  // /metrics); this runs for every answer, also the library's own refusals.
  s.set_post_routing_handler([this](const httplib::Request&, httplib::Response& res) {
    RequestTiming& timing = CurrentRequest();
    timing.seconds = timing.startSeconds > 0 ? MonotonicSeconds() - timing.startSeconds : 0;
    _metrics.Record(timing.route, res.status, timing.seconds);
  });
  bool accessLog = options.accessLog;
  s.set_logger([accessLog](const httplib::Request& req, const httplib::Response& res) {
    RequestTiming& timing = CurrentRequest();
    if (accessLog) {
      // Method, path and status only: tokens travel in a header and are never written out.
      std::cerr << req.remote_addr << ' ' << req.method << ' ' << req.path << ' ' << res.status << ' '
                << static_cast<long>(timing.seconds * 1e6) << "us\n";
    }
    timing = RequestTiming{};
  });
  _api.Register(s);
}

HttpService::~HttpService() = default;

bool HttpService::Bind(std::string& error) {
  if (_options.port == 0) {
    _port = _server->bind_to_any_port(_options.bind);
  } else {
    _port = _server->bind_to_port(_options.bind, _options.port) ? _options.port : -1;
  }
  if (_port <= 0) {
    error = "cannot listen on " + _options.bind + ":" + std::to_string(_options.port);
    return false;
  }
  // httplib listens with a backlog of 5, which drops connections when many clients connect
  // at once; listening again on the bound socket raises it.
  if (_listenSocket >= 0) ::listen(_listenSocket, SOMAXCONN);
  return true;
}

void HttpService::Serve() {
  _server->listen_after_bind();
  _served = true;
}

void HttpService::Stop() {
  // httplib ignores a stop before its listen loop runs, and the stop signal can come right
  // after start-up (the start-up line is printed before Serve): wait until it runs.
  while (!_server->is_running() && !_served) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  _server->stop();
}

}  // namespace aimwell::server
