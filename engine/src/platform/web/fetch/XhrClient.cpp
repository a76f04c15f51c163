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
                              int hasBody, int timeoutMs, char** bodyOut, int* timedOut), {
  var xhr = new XMLHttpRequest();
  var status = 0;
  var text = "";
  HEAP32[timedOut >> 2] = 0;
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

Result Client::Send(const char* method, const std::string& path, const Headers& headers, const std::string& body,
                    const char* type) {
  std::string lines;
  for (const auto& [name, value] : headers) lines += name + ": " + value + "\n";
  const bool hasBody = type && *type && (!body.empty() || std::string(method) != "GET");
  if (hasBody) lines += std::string("Content-Type: ") + type + "\n";
  char* answer = nullptr;
  int timedOut = 0;
  const long timeout = _connectMs + _readMs;
  const int status = aimwell_xhr_send(method, (_baseUrl + path).c_str(), lines.c_str(), body.c_str(), hasBody ? 1 : 0,
                                      static_cast<int>(timeout), &answer, &timedOut);
  std::string text = answer ? answer : "";
  std::free(answer);
  if (status == 0) return Result(nullptr, timedOut ? Error::Read : Error::Connection);
  auto response = std::make_unique<Response>();
  response->status = status;
  response->body = std::move(text);
  return Result(std::move(response), Error::Success);
}

}  // namespace httplib
