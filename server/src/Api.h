#pragma once
// The /v1 API's handlers: validation at the top of each, then one store call.
#include <set>
#include <string>

#include "Creatives.h"
#include "Metrics.h"
#include "RateLimiter.h"
#include "ServerOptions.h"
#include "Store.h"

namespace httplib {
class Server;
}

namespace aimwell::server {

class Api {
 public:
  Api(Store& store, const ServerOptions& options, Creatives creatives, Metrics& metrics);

  // Adds every route (also /healthz and /metrics) to server.
  void Register(httplib::Server& server);

 private:
  Store& _store;
  const ServerOptions& _options;
  Creatives _creatives;
  Metrics& _metrics;
  std::set<std::string> _boards;
  RateLimiter _tokenLimiter;
  RateLimiter _addressLimiter;
};

// The route and arrival time of the request this thread is answering, for the metrics.
struct RequestTiming {
  Route route = Route::Other;
  double startSeconds = 0;
  double seconds = 0;  // time to the answer, once it is known
};
RequestTiming& CurrentRequest();
double MonotonicSeconds();

}  // namespace aimwell::server
