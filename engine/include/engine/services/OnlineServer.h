#pragma once
// OnlineServer: the one aimwell-server this run talks to, as an engine service: its
// address, the HTTP worker every online client shares, and the anonymous player's
// credentials (kept in the preference store so a player keeps their entry across
// launches). Installed by the app before the online services; without a server
// address `worker()` is null and every online call fails with NO_SERVER_MESSAGE.

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/services/HttpWorker.h"

namespace engine {

inline constexpr const char* NO_SERVER_MESSAGE =
    "no online server configured (start the game with --server URL or set AIMWELL_SERVER)";
/// Preference keys of the anonymous player's credentials.
inline constexpr const char* PLAYER_ID_KEY = "Online_PlayerId";
inline constexpr const char* PLAYER_TOKEN_KEY = "Online_PlayerToken";

/// The signed-in player, shared by the online clients and their pending requests
/// (which may finish after a client is gone). Main thread only.
struct PlayerCredentials {
  std::string playerId;
  std::string token;
  bool valid() const { return !playerId.empty() && !token.empty(); }
  /// Reads them from the preference store (none when absent).
  void Load();
  /// Keeps new credentials here and in the preference store, and flushes the store.
  void Store(std::string newPlayerId, std::string newToken);
  /// Forgets them (the server refused them), here and in the store.
  void Forget();
};

class OnlineServer : public EngineService {
 public:
  /// `url` as ResolveServerUrl gives it; empty for none.
  explicit OnlineServer(std::string url, HttpWorkerOptions timeouts = {});
  ~OnlineServer() override;

  bool configured() const { return _worker != nullptr; }
  const std::string& url() const { return _url; }
  /// The shared worker; null without a server.
  HttpWorker* worker() { return _worker.get(); }

  /// Shared with pending requests, which may finish after this service is gone.
  const std::shared_ptr<PlayerCredentials>& credentials() const { return _credentials; }

 private:
  std::string _url;
  std::unique_ptr<HttpWorker> _worker;
  std::shared_ptr<PlayerCredentials> _credentials = std::make_shared<PlayerCredentials>();
};

}  // namespace engine
