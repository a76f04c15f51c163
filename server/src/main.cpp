// aimwell-server: the online service of Aimwell. See docs/SERVER.md.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>

#include "HttpService.h"
#include "RedisStore.h"
#include "ServerLog.h"
#include "SqliteStore.h"
#include "StaticFiles.h"

using namespace aimwell::server;

namespace {

// The Redis URL: --redis, else REDIS_URL in the environment (unless --db was given).
std::string RedisUrl(const ServerOptions& options) {
  if (!options.redisUrl.empty()) return options.redisUrl;
  const char* fromEnvironment = std::getenv("REDIS_URL");
  if (!options.dbGiven && fromEnvironment && *fromEnvironment) return fromEnvironment;
  return {};
}

std::unique_ptr<Store> OpenStore(const ServerOptions& options) {
  std::string url = RedisUrl(options);
  if (url.empty()) return std::make_unique<SqliteStore>(options.db, options.fullSync, options.idlePlayerDays);
  std::optional<RedisAddress> address = ParseRedisUrl(url);
  if (!address) throw StoreError("bad Redis URL (expected redis://[[USER]:PASSWORD@]HOST[:PORT][/DB])");
  if (!options.redisPasswordFile.empty()) {
    std::ifstream file(options.redisPasswordFile);
    std::string password;
    if (!file || !std::getline(file, password)) {
      throw StoreError("cannot read the Redis password from " + options.redisPasswordFile);
    }
    if (!password.empty() && password.back() == '\r') password.pop_back();
    address->password = password;
  } else if (!options.redisUrl.empty() && !address->password.empty()) {
    std::cerr << "aimwell-server: warning: the Redis password in --redis is visible to every user of this machine"
                 " (ps); use --redis-password-file FILE or REDIS_URL\n";
  }
  return std::make_unique<RedisStore>(*address, options.idlePlayerDays);
}

// Each connection is a file descriptor: take what the system allows this process.
void RaiseOpenFileLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

}  // namespace

int main(int argc, char** argv) {
  ParsedOptions parsed = ParseServerOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::cerr << "aimwell-server: " << parsed.error << "\n" << ServerUsage();
    return 2;
  }
  const ServerOptions& options = parsed.options;
  if (options.help) {
    std::cout << ServerUsage();
    return 0;
  }
  if (options.version) {
    std::cout << "aimwell-server " << AIMWELL_VERSION << "\n";
    return 0;
  }
  if (options.man) {
    std::cout << ServerManualPage(AIMWELL_VERSION);
    return 0;
  }
  signal(SIGPIPE, SIG_IGN);
  // A file-size limit makes a write fail (and the store answer 503), not kill the server.
  signal(SIGXFSZ, SIG_IGN);
  // The database and everything else the server creates is for its own user only.
  umask(077);
  RaiseOpenFileLimit();

  std::optional<Creatives> creatives = Creatives::BuiltIn();
  if (!options.creativesFile.empty()) {
    std::string error;
    creatives = Creatives::Load(options.creativesFile, error);
    if (!creatives) {
      std::cerr << "aimwell-server: " << error << "\n";
      return 2;
    }
  }

  std::unique_ptr<StaticFiles> web;
  std::optional<std::filesystem::path> webDir =
      options.webDir.empty() ? StaticFiles::DefaultFolder() : std::optional<std::filesystem::path>(options.webDir);
  if (webDir) {
    std::string error;
    web = StaticFiles::Open(*webDir, error);
    if (!web) {
      std::cerr << "aimwell-server: " << error << "\n";
      return 2;
    }
  }

  std::unique_ptr<Store> store;
  try {
    store = OpenStore(options);
  } catch (const StoreError& error) {
    std::cerr << "aimwell-server: " << error.what() << "\n";
    return 1;
  }

  // The service takes SIGTERM and SIGINT from here on: a stop finishes what is in flight.
  HttpService service(*store, options, std::move(*creatives), web.get());
  std::string error;
  if (!service.Bind(error)) {
    std::cerr << "aimwell-server: " << error << "\n";
    return 1;
  }
  if (web) std::cout << "aimwell-server: serving the web build from " << web->Root().string() << std::endl;
  std::cout << "aimwell-server: listening on " << options.bind << ":" << service.Port() << " (" << store->Describe()
            << ")" << std::endl;
  service.Serve();
  Log().Flush();
  std::cout << "aimwell-server: stopped" << std::endl;
  return 0;
}
