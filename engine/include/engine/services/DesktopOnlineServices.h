#pragma once
// The desktop implementations of the online services, all speaking to one
// aimwell-server through the OnlineServer's HTTP worker:
//   cloud game services  POST /v1/players (anonymous sign-in), GET /healthz
//                        (initialise), PUT and GET /v1/leaderboards/{board}/me
//   analytics            POST /v1/events, in the background
//   review flow          GET /healthz (review information), then the game's rating
//                        dialog, whose answer goes to POST /v1/reviews

#include <memory>
#include <string>

#include "engine/services/CloudGameServices.h"
#include "engine/services/OnlineServer.h"
#include "engine/services/ReviewService.h"

namespace engine {

class AnalyticsService;

/// Where the desktop review flow finds the game's rating dialog (set by the game at
/// start-up; without one the flow completes without showing anything).
class RatingDialogHost : public EngineService {
 public:
  RatingDialogPresenter presenter;
};

std::unique_ptr<CloudGameServices> CreateDesktopCloudGameServices(OnlineServer& server);
/// Events to the server; a failure to hand one over (no player yet and the waiting
/// list full, the worker's queue full) is the error LogEvent returns.
std::unique_ptr<AnalyticsService> CreateServerAnalytics(OnlineServer& server);
std::unique_ptr<ReviewService> CreateDesktopReviewService(OnlineServer& server);

/// Installs OnlineServer for `serverUrl` (empty: none) and the three services on
/// `engine`. Without a server, analytics goes to the local file in `dataDir`.
void InstallDesktopOnlineServices(Engine& engine, const std::string& serverUrl, const std::string& dataDir,
                                  HttpWorkerOptions timeouts = {});

/// Parses a leaderboard entry answer ({"rank": R, "score": S, "players": P}); a
/// rank that is not a whole number from 0 to 2^31-1 is an error.
Result<LeaderboardEntry> ParseLeaderboardEntry(const std::string& body);

}  // namespace engine
