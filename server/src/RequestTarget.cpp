/*
 * Splits a request target into a path and a list of query pairs, decoding each part on its own.
 * ParseRequestTarget cuts the raw text at its separators first and only then calls PercentDecode,
 * so an escaped separator stays data: "a=1%262" is one pair with the value "1&2". One part that
 * can't be decoded fails the whole target.
 */
#include "RequestTarget.h"

namespace aimwell::server {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::string> PercentDecode(std::string_view text, bool plusIsSpace) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '%') {
      // Both digits must be there: in "%4" i + 2 is 2, the size, so it is refused, while "%41"
      // passes and gives 'A'.
      if (i + 2 >= text.size()) return std::nullopt;
      int high = HexValue(text[i + 1]);
      int low = HexValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      c = static_cast<char>(high * 16 + low);
      i += 2;
    } else if (c == '+' && plusIsSpace) {
      c = ' ';
    }
    // Tested after decoding, so a raw NUL and "%00" are both refused.
    if (c == '\0') return std::nullopt;
    out += c;
  }
  return out;
}

std::optional<RequestTarget> ParseRequestTarget(std::string_view target) {
  // Absolute form (http://host/path): the authority is not ours to check; keep the path.
  for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
    if (target.size() >= scheme.size() && target.substr(0, scheme.size()) == scheme) {
      std::size_t slash = target.find('/', scheme.size());
      target = slash == std::string_view::npos ? std::string_view("/") : target.substr(slash);
      break;
    }
  }
  // Also refuses the forms without a path, such as "*".
  if (target.empty() || target[0] != '/') return std::nullopt;
  std::size_t question = target.find('?');
  std::string_view rawPath = target.substr(0, question);
  if (std::size_t hash = rawPath.find('#'); hash != std::string_view::npos) rawPath = rawPath.substr(0, hash);
  // A '+' in the path stays a plus; it means a space only in the query.
  std::optional<std::string> path = PercentDecode(rawPath, false);
  if (!path) return std::nullopt;
  RequestTarget result{std::move(*path), {}};
  if (question == std::string_view::npos) return result;
  std::string_view rawQuery = target.substr(question + 1);
  if (std::size_t hash = rawQuery.find('#'); hash != std::string_view::npos) rawQuery = rawQuery.substr(0, hash);
  while (!rawQuery.empty()) {
    std::size_t amp = rawQuery.find('&');
    std::string_view pair = rawQuery.substr(0, amp);
    rawQuery = amp == std::string_view::npos ? std::string_view() : rawQuery.substr(amp + 1);
    // Skips the empty pieces of "a=1&&b=2". Order and repeated names are kept in the result.
    if (pair.empty()) continue;
    std::size_t equals = pair.find('=');
    std::optional<std::string> name = PercentDecode(pair.substr(0, equals), true);
    // Only the first '=' splits: "a=b=c" gives "a" and "b=c", and a bare "a" gets an empty value.
    std::optional<std::string> value =
        PercentDecode(equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1), true);
    if (!name || !value) return std::nullopt;
    result.query.emplace_back(std::move(*name), std::move(*value));
  }
  return result;
}

}  // namespace aimwell::server
