#pragma once
// The web build's HTTP client for the HTTP worker (engine/src/services/HttpWorker.cpp):
// the part of cpp-httplib's client interface the worker uses, on the browser's
// XMLHttpRequest (the machinery emscripten's fetch uses). The worker calls it from its
// own thread, a Web Worker, where a request may block without stalling the page: the
// frame still only queues. Requests go to the page's own origin (the worker's base
// URL is that origin); timeouts are the XMLHttpRequest's. On the include path of the
// web build only, in place of cpp-httplib (cmake/web/WebBuild.cmake).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace httplib {

enum class Error {
  Success = 0,
  Unknown,
  Connection,
  BindIPAddress,
  Read,
  Write,
  ExceedRedirectCount,
  Canceled,
  SSLConnection,
  SSLLoadingCerts,
  SSLServerVerification,
  UnsupportedMultipartBoundaryChars,
  Compression,
  ConnectionTimeout,
};

std::string to_string(Error error);

using Headers = std::multimap<std::string, std::string>;

struct Response {
  int status = -1;
  Headers headers;
  std::string body;

  bool has_header(const std::string& name) const { return headers.find(name) != headers.end(); }
  std::string get_header_value(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? "" : it->second;
  }
};

using ResponseHandler = std::function<bool(const Response&)>;
using ContentReceiver = std::function<bool(const char*, std::size_t, std::uint64_t, std::uint64_t)>;

struct Request {
  std::string method;
  std::string path;
  Headers headers;
  std::string body;
  /// Sees the status and headers first; false drops the answer (Error::Canceled).
  ResponseHandler response_handler;
  /// Takes the body; false drops it (Error::Canceled). Without one the body goes to
  /// the Response.
  ContentReceiver content_receiver;
};

class Result {
 public:
  Result(std::unique_ptr<Response>&& response, Error error) : _response(std::move(response)), _error(error) {}
  explicit operator bool() const { return _response != nullptr; }
  Response* operator->() const { return _response.get(); }
  Response& value() const { return *_response; }
  Error error() const { return _error; }

 private:
  std::unique_ptr<Response> _response;
  Error _error;
};

class Client {
 public:
  /// "http://host:port": the page's origin.
  explicit Client(std::string baseUrl) : _baseUrl(std::move(baseUrl)) {}

  void set_connection_timeout(time_t seconds, time_t micros) { _connectMs = Millis(seconds, micros); }
  void set_read_timeout(time_t seconds, time_t micros) { _readMs = Millis(seconds, micros); }
  void set_write_timeout(time_t seconds, time_t micros) { _writeMs = Millis(seconds, micros); }
  void set_keep_alive(bool) {}
  /// A request in flight cannot be cut short from another thread; it ends at its timeout.
  void stop() {}

  /// Sends `request`; false (with `error`) when no answer was had or a handler
  /// dropped it.
  bool send(Request& request, Response& response, Error& error);

  Result Get(const std::string& path, const Headers& headers) { return Send("GET", path, headers, "", ""); }
  Result Post(const std::string& path, const Headers& headers, const std::string& body, const char* type) {
    return Send("POST", path, headers, body, type);
  }
  Result Put(const std::string& path, const Headers& headers, const std::string& body, const char* type) {
    return Send("PUT", path, headers, body, type);
  }
  Result Delete(const std::string& path, const Headers& headers, const std::string& body, const char* type) {
    return Send("DELETE", path, headers, body, type);
  }

 private:
  static long Millis(time_t seconds, time_t micros) {
    return static_cast<long>(seconds) * 1000 + static_cast<long>(micros) / 1000;
  }
  Result Send(const char* method, const std::string& path, const Headers& headers, const std::string& body,
              const char* type);

  std::string _baseUrl;
  long _connectMs = 3000;
  long _readMs = 4000;
  long _writeMs = 4000;
};

}  // namespace httplib
