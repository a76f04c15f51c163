/*
 * Checks a server address and brings it to one form: lower-case scheme and host, the port only if
 * one was given, no path. ParseServerUrl cuts the text from left to right and stops at the first
 * fault. Resolving picks the address and normalises it, but passes on text that does not parse, so
 * that CheckServerUrl can still say what is wrong with it.
 */
#include "engine/services/ServerUrl.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace engine {
namespace {

constexpr const char* FORM = "http://HOST[:PORT]";

std::string Lower(std::string_view text) {
  std::string out(text);
  // The unsigned char parameter matters: std::tolower is undefined for a negative char, which a
  // non-ASCII byte can be.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

bool IsNameChar(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_'; }

bool IsIpv6Char(unsigned char c) { return std::isxdigit(c) || c == ':' || c == '.'; }

}  // namespace

// Port 0 means none was given. An IPv6 host still has its brackets here, so the port's colon
// cannot be mistaken for part of the address.
std::string ServerUrl::Text() const {
  return scheme + "://" + host + (port != 0 ? ":" + std::to_string(port) : std::string());
}

Result<ServerUrl> ParseServerUrl(std::string_view url) {
  using R = Result<ServerUrl>;
  const std::size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string_view::npos) return R::Failure(std::string("the server address needs a scheme: ") + FORM);
  ServerUrl out;
  out.scheme = Lower(url.substr(0, schemeEnd));
  if (out.scheme != "http" && out.scheme != "https")
    return R::Failure("the server address must start with http:// or https://");
  std::string_view rest = url.substr(schemeEnd + 3);
  // Even a lone trailing slash is refused here; ResolveServerUrl strips those before it parses.
  if (rest.find_first_of("/?#") != std::string_view::npos)
    return R::Failure(std::string("the server address takes no path: ") + FORM);
  if (rest.find('@') != std::string_view::npos)
    return R::Failure(std::string("the server address takes no user name: ") + FORM);

  // The host: a bracketed IPv6 address, or a name (or IPv4 address) up to the colon.
  std::string_view host;
  std::string_view afterHost;
  if (!rest.empty() && rest.front() == '[') {
    const std::size_t close = rest.find(']');
    if (close == std::string_view::npos) return R::Failure("the server address has an IPv6 host without its ']'");
    host = rest.substr(0, close + 1);
    const std::string_view inside = host.substr(1, host.size() - 2);
    if (inside.empty() || inside.find(':') == std::string_view::npos ||
        !std::all_of(inside.begin(), inside.end(), [](unsigned char c) { return IsIpv6Char(c); }))
      return R::Failure("the server address has a bad IPv6 host '" + std::string(host) + "'");
    afterHost = rest.substr(close + 1);
  } else {
    const std::size_t colon = rest.find(':');
    // Without a colon the count is npos, and the host is all that remains.
    host = rest.substr(0, colon);
    afterHost = colon == std::string_view::npos ? std::string_view() : rest.substr(colon);
    if (host.empty()) return R::Failure("the server address has no host");
    if (!std::all_of(host.begin(), host.end(), [](unsigned char c) { return IsNameChar(c); }))
      return R::Failure("the server address has a bad host '" + std::string(host) + "'");
  }
  out.host = Lower(host);

  if (!afterHost.empty()) {
    if (afterHost.front() != ':') return R::Failure(std::string("the server address has text after its host: ") + FORM);
    const std::string_view port = afterHost.substr(1);
    // Five digits at most keep atoi within int: "99999" converts and fails the range check below,
    // while "123456" or an empty port becomes 0 and fails there too.
    const bool digits = !port.empty() && port.size() <= 5 &&
                        std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); });
    const int number = digits ? std::atoi(std::string(port).c_str()) : 0;
    if (number < 1 || number > 65535) return R::Failure("the server address has a bad port (1 to 65535)");
    out.port = number;
  }
  return out;
}

std::string ResolveServerUrl(const std::string& optionValue) {
  std::string url = optionValue;
  if (url.empty())
    if (const char* env = std::getenv("AIMWELL_SERVER")) url = env;
  while (!url.empty() && url.back() == '/') url.pop_back();
  if (Result<ServerUrl> parsed = ParseServerUrl(url); parsed.ok()) return parsed->Text();
  return url;
}

// An empty result means the address is acceptable; otherwise it is the parser's message.
std::string CheckServerUrl(const std::string& url) {
  Result<ServerUrl> parsed = ParseServerUrl(url);
  return parsed.ok() ? std::string() : parsed.error();
}

}  // namespace engine
