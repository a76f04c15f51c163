// httplib::Client for the web build on a blocking XMLHttpRequest in the calling Web
// Worker (fetch/httplib.h).

#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "httplib.h"

namespace {

// Sends one request from the calling thread's Web Worker and waits for it. Returns the
// HTTP status (0 when no answer came: refused, timed out, cut off) and the body in a
// malloc'd string the caller frees. `headers` is "Name: value" lines.
// clang-format off
EM_JS(int, aimwell_xhr_send, (const char* method, const char* url, const char* headers, const char* body,
                              int hasBody, int timeoutMs, char** bodyOut, char** headersOut, int* timedOut), {
  var xhr = new XMLHttpRequest();
  var status = 0;
  var text = "";
  HEAP32[timedOut >> 2] = 0;
  HEAP32[headersOut >> 2] = 0;
  try {
    xhr.open(UTF8ToString(method), UTF8ToString(url), false);
    // A blocking request in a worker may have a timeout (a page's may not).
    xhr.timeout = timeoutMs;
    UTF8ToString(headers).split("\n").forEach(function(line) {
      var colon = line.indexOf(": ");
      if (colon > 0) xhr.setRequestHeader(line.substring(0, colon), line.substring(colon + 2));
    });
    xhr.send(hasBody ? UTF8ToString(body) : null);
    status = xhr.status;
    text = xhr.responseText || "";
    var head = xhr.getAllResponseHeaders() || "";
    var headLength = lengthBytesUTF8(head) + 1;
    var headOut = _malloc(headLength);
    stringToUTF8(head, headOut, headLength);
    HEAP32[headersOut >> 2] = headOut;
  } catch (e) {
    status = 0;
    if (e && e.name === "TimeoutError") HEAP32[timedOut >> 2] = 1;
  }
  var length = lengthBytesUTF8(text) + 1;
  var out = _malloc(length);
  stringToUTF8(text, out, length);
  HEAP32[bodyOut >> 2] = out;
  return status;
});
// clang-format on

}  // namespace

namespace httplib {

std::string to_string(Error error) { return "error " + std::to_string(static_cast<int>(error)); }

bool Client::send(Request& request, Response& response, Error& error) {
  std::string lines;
  for (const auto& [name, value] : request.headers) lines += name + ": " + value + "\n";
  const bool hasBody = request.method != "GET";
  char* answer = nullptr;
  char* head = nullptr;
  int timedOut = 0;
  const long timeout = _connectMs + _readMs;
  const int status =
      aimwell_xhr_send(request.method.c_str(), (_baseUrl + request.path).c_str(), lines.c_str(), request.body.c_str(),
                       hasBody ? 1 : 0, static_cast<int>(timeout), &answer, &head, &timedOut);
  std::string body = answer ? answer : "";
  std::string headText = head ? head : "";
  std::free(answer);
  std::free(head);
  if (status == 0) {
    error = timedOut ? Error::Read : Error::Connection;
    return false;
  }
  response.status = status;
  response.headers.clear();
  // "name: value\r\n" lines; XMLHttpRequest gives the names in lower case.
  std::size_t at = 0;
  while (at < headText.size()) {
    std::size_t end = headText.find("\r\n", at);
    if (end == std::string::npos) end = headText.size();
    const std::string line = headText.substr(at, end - at);
    if (const std::size_t colon = line.find(": "); colon != std::string::npos) {
      std::string name = line.substr(0, colon);
      // The worker asks by the usual spelling ("Content-Length").
      bool upper = true;
      for (char& c : name) {
        if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        upper = c == '-';
      }
      response.headers.emplace(std::move(name), line.substr(colon + 2));
    }
    at = end + 2;
  }
  if (request.response_handler && !request.response_handler(response)) {
    error = Error::Canceled;
    return false;
  }
  if (request.content_receiver) {
    if (!body.empty() && !request.content_receiver(body.data(), body.size(), 0, body.size())) {
      error = Error::Canceled;
      return false;
    }
  } else {
    response.body = std::move(body);
  }
  error = Error::Success;
  return true;
}

Result Client::Send(const char* method, const std::string& path, const Headers& headers, const std::string& body,
                    const char* type) {
  Request request;
  request.method = method;
  request.path = path;
  request.headers = headers;
  if (type && *type && std::string(method) != "GET") request.headers.emplace("Content-Type", type);
  request.body = body;
  auto response = std::make_unique<Response>();
  Error error = Error::Success;
  if (!send(request, *response, error)) return Result(nullptr, error);
  return Result(std::move(response), Error::Success);
}

}  // namespace httplib
