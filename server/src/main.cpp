// aimwell-server: the online service of Aimwell. See docs/SERVER.md.
#include <pthread.h>
#include <signal.h>

#include <iostream>
#include <memory>
#include <thread>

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

  // SIGTERM and SIGINT are taken by one thread with sigwait; every other thread blocks them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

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

  HttpService service(*store, options, std::move(*creatives));
  std::string error;
  if (!service.Bind(error)) {
    std::cerr << "aimwell-server: " << error << "\n";
    return 1;
  }

  std::thread stopper([&] {
    int signalNumber = 0;
    sigwait(&stopSignals, &signalNumber);
    service.Stop();
  });

  std::cout << "aimwell-server: listening on " << options.bind << ":" << service.Port() << " (" << store->Describe()
            << ")" << std::endl;
  service.Serve();
  // Serve also returns when listening fails; wake the stopper in that case.
  // The stopper thread waits for SIGTERM in sigwait; this signal wakes it, it does not kill it.
  pthread_kill(stopper.native_handle(), SIGTERM);  // NOLINT(bugprone-bad-signal-to-kill-thread)
  stopper.join();
  std::cout << "aimwell-server: stopped" << std::endl;
  return 0;
}
