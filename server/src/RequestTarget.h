#pragma once
// The request target (origin form "/path?query", or absolute form) split and
// percent-decoded. Decoding fails on a malformed escape or a decoded NUL.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace aimwell::server {

struct RequestTarget {
  std::string path;
  std::vector<std::pair<std::string, std::string>> query;
};

std::optional<RequestTarget> ParseRequestTarget(std::string_view target);
// %XX escapes decoded (and '+' as a space when plusIsSpace); nullopt when malformed.
std::optional<std::string> PercentDecode(std::string_view text, bool plusIsSpace);

}  // namespace aimwell::server
