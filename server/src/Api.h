#pragma once
// The /v1 API, /healthz and /metrics: routing by path and method, validation at the top of
// each handler, then one store call. Called by the HTTP layer with a request read whole.
#include <chrono>
#include <mutex>
#include <set>
#include <string>

#include "Creatives.h"
#include "HttpMessage.h"
#include "Metrics.h"
#include "RateLimiter.h"
#include "ServerOptions.h"
#include "Store.h"

namespace aimwell::server {

// Where a request goes: its route (for the metrics), and whether its method is allowed there.
struct ApiMatch {
  Route route = Route::Other;
  bool found = false;  // a path of the API
  bool methodAllowed = false;
  const char* allow = "";  // the Allow header of a 405
  std::string board;       // for /v1/leaderboards/{board}...
  bool head = false;       // HEAD of a GET route: the answer goes without its body
};

class Api {
 public:
  Api(Store& store, const ServerOptions& options, Creatives creatives, Metrics& metrics);

  ApiMatch Match(const std::string& method, const std::string& path) const;
  // Answers a matched request (found and methodAllowed); may block on the store.
  HttpAnswer Handle(const ApiMatch& match, const HttpRequest& request);

 private:
  bool Ready();
  // The player of the request's bearer token (and, when asked, its hash); throws a 401 or 429.
  std::string Authenticate(const HttpRequest& request, std::string* tokenHash = nullptr);
  std::string Board(const ApiMatch& match) const;
  HttpAnswer Dispatch(const ApiMatch& match, const HttpRequest& request);
  HttpAnswer MetricsPage();

  Store& _store;
  const ServerOptions& _options;
  Creatives _creatives;
  Metrics& _metrics;
  std::set<std::string> _boards;
  RateLimiter _tokenLimiter;
  RateLimiter _addressLimiter;
  RateLimiter _signupLimiter;  // new players per address
  std::mutex _readyMutex;
  std::chrono::steady_clock::time_point _readyCheckedAt{};
  bool _ready = false;
};

}  // namespace aimwell::server
