#include "ServerOptions.h"

#include <charconv>
#include <cmath>
#include <functional>

#include "online/Validation.h"

namespace aimwell::server {

namespace {

template <typename T>
bool ParseNumber(const std::string& text, T& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// One option: its name, the name of its value (nullptr for a flag), its help line, and how
// it is applied (an empty answer, or the one-line error).
struct Option {
  const char* name;
  const char* value;
  const char* help;
  std::function<std::string(ServerOptions&, const std::string&)> apply;
};

std::function<std::string(ServerOptions&, const std::string&)> Text(std::string ServerOptions::*field) {
  return [field](ServerOptions& o, const std::string& v) {
    o.*field = v;
    return std::string();
  };
}

std::function<std::string(ServerOptions&, const std::string&)> Flag(bool ServerOptions::*field) {
  return [field](ServerOptions& o, const std::string&) {
    o.*field = true;
    return std::string();
  };
}

std::function<std::string(ServerOptions&, const std::string&)> Whole(int ServerOptions::*field, const char* name,
                                                                     int low, int high, const char* unit = "") {
  return [=](ServerOptions& o, const std::string& v) {
    int n = 0;
    if (!ParseNumber(v, n)) return std::string(name) + " needs a whole number";
    if (n < low || n > high) {
      return std::string(name) + " must be " + std::to_string(low) + ".." + std::to_string(high) + unit;
    }
    o.*field = n;
    return std::string();
  };
}

std::function<std::string(ServerOptions&, const std::string&)> Rate(double ServerOptions::*field, const char* name) {
  return [=](ServerOptions& o, const std::string& v) {
    double r = 0;
    if (!ParseNumber(v, r) || !std::isfinite(r) || r < 0 || r > 1e6) {
      return std::string(name) + " must be a number of requests a second, 0 to turn it off";
    }
    o.*field = r;
    return std::string();
  };
}

const std::vector<Option>& Options() {
  static const std::vector<Option> OPTIONS{
      {"--db", "FILE", "the SQLite file (created when missing)", Text(&ServerOptions::db)},
      {"--redis", "redis://[[USER]:PASSWORD@]HOST[:PORT][/DB]", "keep everything in Redis instead of SQLite",
       Text(&ServerOptions::redisUrl)},
      {"--sync", "normal|full", "SQLite synchronous setting",
       [](ServerOptions& o, const std::string& v) {
         if (v != "normal" && v != "full") return std::string("--sync takes normal or full");
         o.fullSync = v == "full";
         return std::string();
       }},
      {"--port", "N", "the port to listen on (0 picks a free one)", Whole(&ServerOptions::port, "--port", 0, 65535)},
      {"--bind", "ADDRESS", "the address to listen on", Text(&ServerOptions::bind)},
      {"--board", "NAME", "a board served (repeatable)",
       [](ServerOptions& o, const std::string& v) {
         if (!online::IsValidBoardName(v)) return "bad board name '" + v + "' (letters, digits, _ and -, at most 64)";
         o.boards.push_back(v);
         return std::string();
       }},
      {"--max-score", "N", "the highest accepted score",
       [](ServerOptions& o, const std::string& v) {
         int64_t n = 0;
         if (!ParseNumber(v, n) || n < 0 || n > MAX_SCORE_LIMIT) {
           return "--max-score must be a whole number 0.." + std::to_string(MAX_SCORE_LIMIT);
         }
         o.maxScore = n;
         return std::string();
       }},
      {"--token-rate", "R", "requests a second per player token (0: off)",
       Rate(&ServerOptions::tokenRate, "--token-rate")},
      {"--address-rate", "R", "requests a second per client address (0: off)",
       Rate(&ServerOptions::addressRate, "--address-rate")},
      {"--creatives", "FILE", "the interstitial creatives", Text(&ServerOptions::creativesFile)},
      {"--threads", "N", "network threads (0: one per core)", Whole(&ServerOptions::threads, "--threads", 0, 256)},
      {"--store-threads", "N", "threads waiting on the store",
       Whole(&ServerOptions::storeThreads, "--store-threads", 1, 1024)},
      {"--idle-timeout", "SECONDS", "closes a keep-alive connection idle for this long",
       Whole(&ServerOptions::idleTimeoutSeconds, "--idle-timeout", 1, 3600, " seconds")},
      {"--request-timeout", "SECONDS", "a request must arrive whole within this from its first byte",
       Whole(&ServerOptions::requestTimeoutSeconds, "--request-timeout", 1, 3600, " seconds")},
      {"--max-connections", "N", "open connections in total",
       Whole(&ServerOptions::maxConnections, "--max-connections", 1, 1'000'000)},
      {"--max-connections-per-address", "N", "open connections from one address (0: no limit)",
       Whole(&ServerOptions::maxConnectionsPerAddress, "--max-connections-per-address", 0, 1'000'000)},
      {"--drain-seconds", "SECONDS", "on SIGTERM, the time to answer what is in flight",
       Whole(&ServerOptions::drainSeconds, "--drain-seconds", 0, 3600, " seconds")},
      {"--access-log", nullptr, "one line per request on stderr", Flag(&ServerOptions::accessLog)},
      {"--help", nullptr, "this text", Flag(&ServerOptions::help)},
      {"--version", nullptr, "the version", Flag(&ServerOptions::version)},
  };
  return OPTIONS;
}

}  // namespace

std::string ServerUsage() {
  std::string usage = "usage: aimwell-server [OPTION]...\n";
  for (const Option& option : Options()) {
    std::string left = std::string("  ") + option.name + (option.value ? std::string(" ") + option.value : "");
    usage += left;
    usage += left.size() < 34 ? std::string(34 - left.size(), ' ') : "\n" + std::string(34, ' ');
    usage += option.help;
    usage += '\n';
  }
  return usage;
}

ParsedOptions ParseServerOptions(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i] == "-h" ? "--help" : args[i];
    const Option* option = nullptr;
    for (const Option& candidate : Options()) {
      if (name == candidate.name) option = &candidate;
    }
    if (!option) {
      parsed.error = "unknown option '" + args[i] + "'";
      return parsed;
    }
    std::string value;
    if (option->value) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        parsed.error = name + " needs a value";
        return parsed;
      }
      value = args[++i];
    }
    parsed.error = option->apply(parsed.options, value);
    if (!parsed.error.empty()) return parsed;
  }
  if (parsed.options.boards.empty()) parsed.options.boards.push_back(DEFAULT_BOARD);
  return parsed;
}

}  // namespace aimwell::server
