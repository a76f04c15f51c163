#pragma once
// A real aimwell-server for a test: started on a free loopback port with its database
// in a fresh folder, killed and reaped when the object goes (nothing of a test's
// server is kept, and a stop would wait out the game's idle keep-alive connection). Tests that
// use it define AIMWELL_SERVER_BINARY (tests/CMakeLists.txt).

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/Process.h"

namespace testsupport {

class ServerProcess {
 public:
  /// Starts the server with `extraArgs`; `url()` is empty when it did not come up.
  explicit ServerProcess(const std::vector<std::string>& extraArgs = {}) {
    std::vector<std::string> args{AIMWELL_SERVER_BINARY, "--port", "0", "--db", _dir / "server.sqlite3"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    _pid = SpawnProgram(args, _dir.path());
    const std::string marker = "listening on ";
    for (int i = 0; i < 3000 && _pid > 0; ++i) {
      const std::string out = ReadFile(_dir / "stdout");
      const auto at = out.find(marker);
      const auto colon = at == std::string::npos ? std::string::npos : out.find(':', at + marker.size());
      const auto end = colon == std::string::npos ? std::string::npos : out.find(' ', colon);
      if (end != std::string::npos) {
        _url = "http://127.0.0.1:" + out.substr(colon + 1, end - colon - 1);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "aimwell-server did not start: " << ReadFile(_dir / "stderr");
  }
  ~ServerProcess() {
    if (_pid <= 0) return;
    kill(_pid, SIGKILL);
    waitpid(_pid, nullptr, 0);
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  const std::string& url() const { return _url; }
  std::string log() const { return ReadFile(_dir / "stderr"); }

 private:
  TempDir _dir;
  pid_t _pid = -1;
  std::string _url;
};

}  // namespace testsupport
