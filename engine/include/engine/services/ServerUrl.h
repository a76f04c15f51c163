#pragma once
// The address of the online server: "http://HOST[:PORT]" or "https://HOST[:PORT]",
// where HOST is a name, an IPv4 address or an IPv6 address in brackets ("[::1]").
// The scheme and the host are read without regard to case; nothing may follow the
// port (no path, query, fragment or user name). One routine reads every address the
// game is given (--server, AIMWELL_SERVER).

#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

struct ServerUrl {
  std::string scheme;  // "http" or "https"
  std::string host;    // lower case; an IPv6 address keeps its brackets
  int port = 0;        // 0: the scheme's own (80 or 443)

  /// The address in its one written form: "http://host[:port]".
  std::string Text() const;
};

/// The address, or why `url` is not one.
Result<ServerUrl> ParseServerUrl(std::string_view url);

/// The server to use: `optionValue` (--server) when not empty, else the environment
/// variable AIMWELL_SERVER when set and not empty, else none (empty). A trailing "/"
/// is dropped, and an address that reads well is given in its written form.
std::string ResolveServerUrl(const std::string& optionValue);

/// An empty text when `url` is a usable server address, else why it is not.
std::string CheckServerUrl(const std::string& url);

}  // namespace engine
