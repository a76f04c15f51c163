#include "ServerOptions.h"

#include <charconv>
#include <cmath>

#include "Validation.h"

namespace aimwell::server {

namespace {

template <typename T>
bool ParseNumber(const std::string& text, T& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

}  // namespace

const char* ServerUsage() {
  return "usage: aimwell-server [--db FILE | --redis redis://[:PASSWORD@]HOST[:PORT][/DB]] [--port N]\n"
         "                      [--bind ADDRESS] [--board NAME]... [--max-score N] [--token-rate R]\n"
         "                      [--address-rate R] [--creatives FILE] [--threads N] [--timeout SECONDS]\n"
         "                      [--sync normal|full] [--access-log] [--help] [--version]\n";
}

ParsedOptions ParseServerOptions(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  ServerOptions& o = parsed.options;
  auto fail = [&](std::string message) {
    parsed.error = std::move(message);
    return parsed;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--access-log") {
      o.accessLog = true;
    } else if (arg == "--db" || arg == "--redis" || arg == "--bind" || arg == "--board" || arg == "--creatives" ||
               arg == "--sync") {
      const std::string* v = value();
      if (!v || v->empty()) return fail(arg + " needs a value");
      if (arg == "--db") o.db = *v;
      if (arg == "--redis") o.redisUrl = *v;
      if (arg == "--bind") o.bind = *v;
      if (arg == "--creatives") o.creativesFile = *v;
      if (arg == "--board") {
        if (!IsValidBoardName(*v)) return fail("bad board name '" + *v + "' (letters, digits, _ and -, at most 64)");
        o.boards.push_back(*v);
      }
      if (arg == "--sync") {
        if (*v != "normal" && *v != "full") return fail("--sync takes normal or full");
        o.fullSync = *v == "full";
      }
    } else if (arg == "--port" || arg == "--threads" || arg == "--timeout") {
      const std::string* v = value();
      int n = 0;
      if (!v || !ParseNumber(*v, n)) return fail(arg + " needs a whole number");
      if (arg == "--port") {
        if (n < 0 || n > 65535) return fail("--port must be 0..65535");
        o.port = n;
      } else if (arg == "--threads") {
        if (n < 1 || n > 4096) return fail("--threads must be 1..4096");
        o.threads = n;
      } else {
        if (n < 1 || n > 3600) return fail("--timeout must be 1..3600 seconds");
        o.timeoutSeconds = n;
      }
    } else if (arg == "--max-score") {
      const std::string* v = value();
      int64_t n = 0;
      if (!v || !ParseNumber(*v, n) || n < 0 || n > MAX_SCORE_LIMIT) {
        return fail("--max-score must be a whole number 0.." + std::to_string(MAX_SCORE_LIMIT));
      }
      o.maxScore = n;
    } else if (arg == "--token-rate" || arg == "--address-rate") {
      const std::string* v = value();
      double r = 0;
      if (!v || !ParseNumber(*v, r) || !std::isfinite(r) || r < 0 || r > 1e6) {
        return fail(arg + " must be a number of requests a second, 0 to turn it off");
      }
      (arg == "--token-rate" ? o.tokenRate : o.addressRate) = r;
    } else {
      return fail("unknown option '" + arg + "'");
    }
  }
  if (o.boards.empty()) o.boards.push_back(DEFAULT_BOARD);
  return parsed;
}

}  // namespace aimwell::server
