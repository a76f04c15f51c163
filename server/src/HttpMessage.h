#pragma once
// A request as the handlers see it (read whole and checked by the HTTP layer) and the
// answer they give back.
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace aimwell::server {

struct HttpRequest {
  std::string method;                                      // as sent: GET, PUT, ...
  std::string path;                                        // percent-decoded
  std::vector<std::pair<std::string, std::string>> query;  // decoded names and values, in order
  std::string authorization;
  std::string acceptEncoding;
  std::string ifNoneMatch;
  std::string body;
  std::string remoteAddress;

  // The first query value of name, or nullptr.
  const std::string* Query(const std::string& name) const {
    for (const auto& [key, value] : query) {
      if (key == name) return &value;
    }
    return nullptr;
  }
};

struct HttpAnswer {
  int status = 200;
  std::string contentType;
  std::string body;
  // A body shared between answers (static files); used instead of body when set.
  std::shared_ptr<const std::string> sharedBody;
  std::vector<std::pair<std::string, std::string>> headers;
  bool close = false;  // close the connection after this answer

  const std::string& Body() const { return sharedBody ? *sharedBody : body; }
};

// {"error":"message"} with status.
HttpAnswer ErrorAnswer(int status, const std::string& message);
// The short error text of a status the HTTP layer answers by itself.
const char* StatusErrorText(int status);
const char* StatusReason(int status);

}  // namespace aimwell::server
