#pragma once
// The HTTP side of aimwell-server: an asynchronous HTTP/1.1 server (Boost.Beast's parser on
// Boost.Asio) on a fixed pool of network threads, with the store's blocking calls on a pool
// of their own; connection limits, metrics and the (token-free) access log around the Api.
#include <memory>
#include <string>

#include "Creatives.h"
#include "ServerOptions.h"
#include "Store.h"

namespace aimwell::server {

class StaticFiles;

class HttpService {
 public:
  // web: the web build's files, served for the paths outside the API (may be null).
  HttpService(Store& store, const ServerOptions& options, Creatives creatives, StaticFiles* web = nullptr);
  ~HttpService();
  HttpService(const HttpService&) = delete;
  HttpService& operator=(const HttpService&) = delete;

  // Binds options.bind:options.port (port 0 picks a free one); false with error on failure.
  bool Bind(std::string& error);
  int Port() const;
  // Serves until SIGTERM or SIGINT (or Stop()): then stops accepting, answers what is in
  // flight for at most options.drainSeconds, and returns.
  void Serve();
  // Starts the same stop as the signal; safe from any thread.
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace aimwell::server
