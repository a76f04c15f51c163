#pragma once
// The HTTP side of aimwell-server: cpp-httplib with bounded bodies, timeouts, a worker
// pool, JSON error bodies, metrics and the (token-free) access log around the Api.
#include <atomic>
#include <memory>
#include <string>

#include "Api.h"

namespace httplib {
class Server;
}

namespace aimwell::server {

class HttpService {
 public:
  static constexpr std::size_t MAX_BODY_BYTES = 16 * 1024;

  HttpService(Store& store, const ServerOptions& options, Creatives creatives);
  ~HttpService();

  // Binds options.bind:options.port (port 0 picks a free one); false with error on failure.
  bool Bind(std::string& error);
  int Port() const { return _port; }
  // Serves until Stop(); returns after the requests in flight have been answered.
  void Serve();
  // Stops accepting (once); safe from any thread, also before Serve has begun.
  void Stop();

 private:
  const ServerOptions& _options;
  Metrics _metrics;
  Api _api;
  std::unique_ptr<httplib::Server> _server;
  int _port = 0;
  int _listenSocket = -1;
  std::atomic<bool> _served{false};
};

}  // namespace aimwell::server
