#pragma once
// A plain TCP client for the HTTP layer's tests: sends exactly the bytes given (malformed,
// slow, huge or pipelined requests) and reads the answers as they come.
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace aimwell::server::test {

struct RawAnswer {
  int status = 0;
  std::map<std::string, std::string> headers;  // names in lowercase
  std::string body;
  std::string Header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
  }
};

class RawClient {
 public:
  explicit RawClient(int port);  // connected (or not: see Connected)
  ~RawClient();
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool Connected() const { return _fd >= 0; }
  // Sends all of bytes; false when the server closed or reset the connection meanwhile.
  bool Send(std::string_view bytes);
  // Sends what next() gives (an empty piece ends it) until the server answers or closes;
  // returns the bytes sent.
  std::size_t SendUntilAnswered(const std::function<std::string()>& next);
  // The next answer on the connection (status line, headers, a Content-Length body; a HEAD
  // or 1xx/204/304 answer without one when bodyless); nullopt on a close or the timeout.
  std::optional<RawAnswer> Read(std::chrono::milliseconds timeout = std::chrono::seconds(10), bool bodyless = false);
  // True when the server closes the connection within timeout (what arrives is thrown away).
  bool ClosedWithin(std::chrono::milliseconds timeout);

 private:
  bool Fill(std::chrono::steady_clock::time_point deadline);

  int _fd = -1;
  std::string _received;
};

}  // namespace aimwell::server::test
