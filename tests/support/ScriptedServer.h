#pragma once
// A stand-in for aimwell-server on loopback whose answers a test scripts per route:
// the status and body to send, or to hold the answer until released. Routes not
// scripted answer as the real server would for a new player.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

class ScriptedServer {
 public:
  struct Answer {
    int status = 200;
    std::string body;
    bool hold = false;  // wait until Release (or the server stops) before answering
  };

  /// Listens on `port` (0: a free one).
  explicit ScriptedServer(int port = 0) { Start(port); }
  ~ScriptedServer() { Stop(); }

  std::string url() const { return "http://127.0.0.1:" + std::to_string(_port); }
  int port() const { return _port; }

  /// Scripts the answer of "METHOD /path" (e.g. "PUT /v1/leaderboards/GlobalRank/me").
  void Script(const std::string& route, Answer answer) {
    std::lock_guard lock(_mutex);
    _script[route] = std::move(answer);
  }
  void Unscript(const std::string& route) {
    std::lock_guard lock(_mutex);
    _script.erase(route);
  }
  void Release() { _released = true; }
  int Count(const std::string& route) {
    std::lock_guard lock(_mutex);
    return _counts[route];
  }
  std::string LastBody(const std::string& route) {
    std::lock_guard lock(_mutex);
    return _bodies[route];
  }

  void Stop() {
    if (!_thread.joinable()) return;
    _released = true;
    _server->stop();
    _thread.join();
  }
  /// Listens again on the same port (a server that comes back).
  void Restart() {
    Stop();
    Start(_port);
  }

 private:
  void Start(int port) {
    _server = std::make_unique<httplib::Server>();
    _server->set_keep_alive_max_count(1);  // one request per connection: stopping never waits
    _released = false;
    auto handle = [this](const httplib::Request& req, httplib::Response& res) {
      const std::string route = req.method + " " + req.path;
      Answer answer = Default(route);
      {
        std::lock_guard lock(_mutex);
        ++_counts[route];
        _bodies[route] = req.body;
        if (auto it = _script.find(route); it != _script.end()) answer = it->second;
      }
      while (answer.hold && !_released) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      res.status = answer.status;
      if (!answer.body.empty()) res.set_content(answer.body, "application/json");
    };
    const std::string pattern = ".*";
    _server->Get(pattern, handle);
    _server->Post(pattern, handle);
    _server->Put(pattern, handle);
    _port = port == 0 ? _server->bind_to_any_port("127.0.0.1") : (_server->bind_to_port("127.0.0.1", port) ? port : -1);
    _thread = std::thread([this] { _server->listen_after_bind(); });
    while (!_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  static Answer Default(const std::string& route) {
    if (route == "GET /healthz") return {200, R"({"status":"ok"})"};
    if (route == "POST /v1/players") return {200, R"({"playerId":"p1","token":"0123456789abcdef"})"};
    if (route == "PUT /v1/leaderboards/GlobalRank/me") return {200, R"({"rank":0,"score":800,"players":1})"};
    if (route == "GET /v1/leaderboards/GlobalRank/me") return {200, R"({"rank":0,"score":800,"players":1})"};
    if (route == "POST /v1/events" || route == "POST /v1/reviews") return {204, ""};
    return {404, R"({"error":"no such route"})"};
  }

  std::unique_ptr<httplib::Server> _server;
  int _port = 0;
  std::thread _thread;
  std::atomic<bool> _released{false};
  std::mutex _mutex;
  std::map<std::string, Answer> _script;
  std::map<std::string, int> _counts;
  std::map<std::string, std::string> _bodies;
};

}  // namespace testsupport
