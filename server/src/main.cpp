// aimwell-server: the online service of Aimwell. See docs/SERVER.md.
#include <signal.h>
#include <sys/resource.h>

#include <iostream>
#include <memory>

#include "HttpService.h"
#include "RedisStore.h"
#include "SqliteStore.h"

using namespace aimwell::server;

namespace {

std::unique_ptr<Store> OpenStore(const ServerOptions& options) {
  if (options.redisUrl.empty()) return std::make_unique<SqliteStore>(options.db, options.fullSync);
  std::optional<RedisAddress> address = ParseRedisUrl(options.redisUrl);
  if (!address) throw StoreError("bad --redis URL (expected redis://[:PASSWORD@]HOST[:PORT][/DB])");
  return std::make_unique<RedisStore>(*address);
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
  signal(SIGPIPE, SIG_IGN);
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

  std::unique_ptr<Store> store;
  try {
    store = OpenStore(options);
  } catch (const StoreError& error) {
    std::cerr << "aimwell-server: " << error.what() << "\n";
    return 1;
  }

  // The service takes SIGTERM and SIGINT from here on: a stop finishes what is in flight.
  HttpService service(*store, options, std::move(*creatives));
  std::string error;
  if (!service.Bind(error)) {
    std::cerr << "aimwell-server: " << error << "\n";
    return 1;
  }
  std::cout << "aimwell-server: listening on " << options.bind << ":" << service.Port() << " (" << store->Describe()
            << ")" << std::endl;
  service.Serve();
  std::cout << "aimwell-server: stopped" << std::endl;
  return 0;
}
