/*
 * Runs the HTTP worker only when there is a server address, and keeps the player's sign-in in the
 * preference store. Storing and forgetting change the fields and the in-memory preferences at
 * once, then queue a commit whose outcome reaches the callback later.
 */
#include "engine/services/OnlineServer.h"

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"

namespace engine {

OnlineServer::OnlineServer(std::string url, HttpWorkerOptions timeouts) : _url(std::move(url)) {
  // With no address the worker stays null and no thread is started.
  if (_url.empty()) return;
  timeouts.baseUrl = _url;
  _worker = std::make_unique<HttpWorker>(std::move(timeouts));
}

OnlineServer::~OnlineServer() = default;

void PlayerCredentials::Load() {
  playerId = PlayerPrefs::GetString(PLAYER_ID_KEY, "");
  token = PlayerPrefs::GetString(PLAYER_TOKEN_KEY, "");
  // A pair that fails the check is dropped whole, so an id is not left without its token.
  if (!valid()) playerId.clear(), token.clear();
}

void PlayerCredentials::Store(std::string newPlayerId, std::string newToken) {
  playerId = std::move(newPlayerId);
  token = std::move(newToken);
  PlayerPrefs::SetString(PLAYER_ID_KEY, playerId);
  PlayerPrefs::SetString(PLAYER_TOKEN_KEY, token);
  // Flushed by the store's worker; the frame does not wait for the disk.
  PlayerPrefs::Update([](PrefsEdit&) {},
                      [](const Status& saved) {
                        if (!saved) Log::Warning("Online: the player's sign-in could not be saved: " + saved.error());
                      });
}

void PlayerCredentials::Forget() {
  playerId.clear();
  token.clear();
  PlayerPrefs::DeleteKey(PLAYER_ID_KEY);
  PlayerPrefs::DeleteKey(PLAYER_TOKEN_KEY);
  // The empty update is what queues a commit: DeleteKey alone only records the deletion as
  // pending.
  PlayerPrefs::Update([](PrefsEdit&) {},
                      [](const Status& saved) {
                        if (!saved) Log::Warning("Online: the forgotten sign-in could not be saved: " + saved.error());
                      });
}

}  // namespace engine
