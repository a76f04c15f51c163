/*
 * Turns the command line into ServerOptions, driven by one list that pairs each option's help row
 * with the function that applies it. Table copies the rows out of that list for scanning, usage
 * text and manual page, so a new option needs just one new entry in Options. ParseServerOptions
 * lets the table split the arguments, then applies them in the order given and stops at the first
 * error. The small factories Text, Flag, Whole and Rate build the common apply functions; options
 * with rules of their own have a lambda in the list.
 */
#include "ServerOptions.h"

#include <charconv>
#include <cmath>
#include <functional>

#include "engine/core/OptionTable.h"
#include "online/Validation.h"

namespace aimwell::server {

namespace {

// Succeeds only when the number takes up the whole text: "12" passes, while "12x", " 12", "+12"
// and an empty text fail, as does a number too large for T. It doesn't depend on the locale.
template <typename T>
bool ParseNumber(const std::string& text, T& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// One option: its row of the command line's table (name, the name of its value, empty for
// a flag, and its help line) and how it is applied (an empty answer, or the one-line error).
struct Option {
  // An empty value name marks a flag, and ParseServerOptions then doesn't ask for a value.
  engine::OptionRow row;
  std::function<std::string(ServerOptions&, const std::string&)> apply;
};

// Takes a pointer to the member, so one function serves all plain text options. The text is stored
// unchecked, and an option given twice keeps its last value.
std::function<std::string(ServerOptions&, const std::string&)> Text(std::string ServerOptions::*field) {
  return [field](ServerOptions& o, const std::string& v) {
    o.*field = v;
    return std::string();
  };
}

// Can only switch the field on, so a flag's field must start as false.
std::function<std::string(ServerOptions&, const std::string&)> Flag(bool ServerOptions::*field) {
  return [field](ServerOptions& o, const std::string&) {
    o.*field = true;
    return std::string();
  };
}

// Both bounds are allowed. For --port, 65535 is stored and 65536 gives "--port must be 0..65535";
// the field changes only after both checks. The lambda keeps the name and unit pointers, not
// copies of their text, so pass string literals.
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
    // from_chars also reads "inf" and "nan". The isfinite test is needed for NaN, which is neither
    // below 0 nor above 1e6 and would pass the two comparisons.
    if (!ParseNumber(v, r) || !std::isfinite(r) || r < 0 || r > 1e6) {
      return std::string(name) + " must be a number of requests a second, 0 to turn it off";
    }
    o.*field = r;
    return std::string();
  };
}

// Built on the first call and kept for the life of the process, so pointers into it stay good.
// Each name must be unique, as ParseServerOptions finds the entry by name.
const std::vector<Option>& Options() {
  static const std::vector<Option> OPTIONS{
      {{"--db", "FILE", "the SQLite file (created when missing)"},
       [](ServerOptions& o, const std::string& v) {
         o.db = v;
         // Records that the file was chosen, which the text alone can't show when it equals the
         // default.
         o.dbGiven = true;
         return std::string();
       }},
      {{"--redis", "redis://[[USER]:PASSWORD@]HOST[:PORT][/DB]",
        "keep everything in Redis instead of SQLite (or REDIS_URL in the environment)"},
       Text(&ServerOptions::redisUrl)},
      {{"--redis-password-file", "FILE", "the Redis password, from the file's first line"},
       Text(&ServerOptions::redisPasswordFile)},
      {{"--sync", "normal|full", "SQLite synchronous setting"},
       [](ServerOptions& o, const std::string& v) {
         // Only these two spellings in lower case are accepted.
         if (v != "normal" && v != "full") return std::string("--sync takes normal or full");
         o.fullSync = v == "full";
         return std::string();
       }},
      {{"--port", "N", "the port to listen on (0 picks a free one)"}, Whole(&ServerOptions::port, "--port", 0, 65535)},
      {{"--bind", "ADDRESS", "the address to listen on"}, Text(&ServerOptions::bind)},
      {{"--board", "NAME", "a board served (repeatable)"},
       [](ServerOptions& o, const std::string& v) {
         // Each valid name is added to the list, unlike the other options with a value, where the
         // last one wins. The same name given twice is listed twice.
         if (!online::IsValidBoardName(v)) return "bad board name '" + v + "' (letters, digits, _ and -, at most 64)";
         o.boards.push_back(v);
         return std::string();
       }},
      {{"--max-score", "N", "the highest accepted score"},
       [](ServerOptions& o, const std::string& v) {
         // Whole writes to an int field and maxScore is an int64_t, so this option parses for
         // itself, with the same strict reading and both bounds allowed.
         int64_t n = 0;
         if (!ParseNumber(v, n) || n < 0 || n > MAX_SCORE_LIMIT) {
           return "--max-score must be a whole number 0.." + std::to_string(MAX_SCORE_LIMIT);
         }
         o.maxScore = n;
         return std::string();
       }},
      {{"--token-rate", "R", "requests a second per player token (0: off)"},
       Rate(&ServerOptions::tokenRate, "--token-rate")},
      {{"--address-rate", "R", "requests a second per client address (0: off)"},
       Rate(&ServerOptions::addressRate, "--address-rate")},
      {{"--signup-rate", "N", "new players a minute per client address, burst 4N (0: off)"},
       [](ServerOptions& o, const std::string& v) {
         // The same limits as Rate, written out because the message speaks of players a minute.
         // The number is stored as given, still per minute.
         double r = 0;
         if (!ParseNumber(v, r) || !std::isfinite(r) || r < 0 || r > 1e6) {
           return std::string("--signup-rate must be a number of new players a minute, 0 to turn it off");
         }
         o.signupRate = r;
         return std::string();
       }},
      {{"--idle-player-days", "N", "removes players that never uploaded after N days (0: never)"},
       Whole(&ServerOptions::idlePlayerDays, "--idle-player-days", 0, 100'000)},
      {{"--creatives", "FILE", "the interstitial creatives"}, Text(&ServerOptions::creativesFile)},
      {{"--web", "DIR", "serves the web build in DIR at / (default: ../share/aimwell/web)"},
       Text(&ServerOptions::webDir)},
      {{"--threads", "N", "network threads (0: one per core)"}, Whole(&ServerOptions::threads, "--threads", 0, 256)},
      {{"--store-threads", "N", "threads waiting on the store"},
       Whole(&ServerOptions::storeThreads, "--store-threads", 1, 1024)},
      {{"--idle-timeout", "SECONDS", "closes a keep-alive connection idle for this long"},
       Whole(&ServerOptions::idleTimeoutSeconds, "--idle-timeout", 1, 3600, " seconds")},
      {{"--request-timeout", "SECONDS", "a request must arrive whole within this from its first byte"},
       Whole(&ServerOptions::requestTimeoutSeconds, "--request-timeout", 1, 3600, " seconds")},
      {{"--max-connections", "N", "open connections in total"},
       Whole(&ServerOptions::maxConnections, "--max-connections", 1, 1'000'000)},
      {{"--max-connections-per-address", "N", "open connections from one address (0: no limit)"},
       Whole(&ServerOptions::maxConnectionsPerAddress, "--max-connections-per-address", 0, 1'000'000)},
      {{"--drain-seconds", "SECONDS", "on SIGTERM, the time to answer what is in flight"},
       Whole(&ServerOptions::drainSeconds, "--drain-seconds", 0, 3600, " seconds")},
      {{"--access-log", "", "one line per request on stderr"}, Flag(&ServerOptions::accessLog)},
      {{"--help", "", "this text", "-h"}, Flag(&ServerOptions::help)},
      {{"--version", "", "the version"}, Flag(&ServerOptions::version)},
      {{"--man", "", "the manual page (roff)", "", false, true}, Flag(&ServerOptions::man)},
  };
  return OPTIONS;
}

// Holds copies of the rows, made once on first use. They keep the order of Options.
const engine::OptionTable& Table() {
  static const engine::OptionTable table = [] {
    std::vector<engine::OptionRow> rows;
    for (const Option& option : Options()) rows.push_back(option.row);
    return engine::OptionTable(std::move(rows));
  }();
  return table;
}

}  // namespace

std::string ServerUsage() {
  return "usage: aimwell-server [OPTION]...   (--option VALUE or --option=VALUE)\n" + Table().HelpText();
}

// The option details come from the table, but the sections below are plain text.
std::string ServerManualPage(const std::string& version) {
  engine::OptionTable::ManPage page;
  page.program = "aimwell-server";
  page.section = "8";
  page.version = "aimwell-server " + version;
  page.manual = "System Manager's Manual";
  page.summary = "online service of the Aimwell aim trainer";
  page.synopsis = "aimwell-server [--db FILE | --redis URL] [--port N] [--bind ADDRESS] [OPTION]...";
  // This text repeats facts held elsewhere, such as the default of bind, so a change to a default
  // in ServerOptions has to be made here too.
  page.sectionsBefore = {
      {"DESCRIPTION",
       "aimwell-server keeps Aimwell's global leaderboards, anonymous players, analytics events, reviews and ad "
       "creatives, and answers the game over HTTP with JSON. Its store is an SQLite file (--db), or Redis "
       "(--redis), in which case many servers can share one store behind a load balancer.\n"
       "\n"
       "It listens on 127.0.0.1 unless --bind says otherwise, and stops on SIGTERM or SIGINT after answering "
       "what is in flight (--drain-seconds). /healthz answers while it runs, /readyz while its store can be "
       "written.\n"
       "\n"
       "Every option is given as --option VALUE or --option=VALUE. A bad option prints its error and the "
       "usage and exits with status 2; a store that cannot be opened, or an address that cannot be bound, "
       "exits with status 1."},
  };
  // The file name repeats the default of ServerOptions::db and must follow it.
  page.sectionsAfter = {
      {"FILES",
       "aimwell-server.sqlite3\n  The default --db, in the working folder.\n"
       "\n"
       "/usr/lib/systemd/system/aimwell-server.service\n  The packaged service: it runs the server as a user of its "
       "own with its database in /var/lib/aimwell-server/. Change its options with systemctl edit "
       "aimwell-server."},
      {"SEE ALSO", "aimwell(6), systemctl(1)"},
  };
  return Table().ManText(page);
}

// Check error before using the options: after a failure they hold whatever was applied before the
// bad argument, and the default board has not been filled in.
ParsedOptions ParseServerOptions(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  engine::OptionScan scan = Table().Scan(args);
  if (!scan.error.empty()) {
    parsed.error = scan.error;
    return parsed;
  }
  for (const engine::OptionArg& arg : scan.args) {
    const Option* option = nullptr;
    // Finds the way back from a scanned row to its apply function. This relies on Table being made
    // from the same list, so that each row's name has an entry here.
    for (const Option& candidate : Options())
      if (candidate.row.name == arg.row->name) option = &candidate;
    // Refuses an empty value as well as an absent one, so "--db=" is an error and the apply
    // functions of options with a value don't see an empty text.
    if (!option->row.value.empty() && (!arg.hasValue || arg.value.empty())) {
      parsed.error = option->row.name + " needs a value";
      return parsed;
    }
    // A successful apply returns an empty text, so error stays empty from one argument to the
    // next.
    parsed.error = option->apply(parsed.options, arg.value);
    if (!parsed.error.empty()) return parsed;
  }
  // Added after the loop rather than as a starting value, so naming a board replaces the default
  // instead of joining it. On success boards therefore has at least one name.
  if (parsed.options.boards.empty()) parsed.options.boards.push_back(DEFAULT_BOARD);
  return parsed;
}

}  // namespace aimwell::server
