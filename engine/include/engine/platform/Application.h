#pragma once
// The running application: which platform it is on, quitting, opening a link
// outside the app.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android };

class Application {
 public:
  static RuntimePlatform platform();
  static void SetPlatform(RuntimePlatform p);  // the Android host sets it
  /// Asks the engine to quit (components get OnApplicationQuit; the host leaves its loop).
  static void Quit();
  /// Opens a link with the system's browser; headless runs only log it.
  static void OpenURL(std::string_view url);
  /// Installed by a host that can open links.
  static void SetOpenUrlHandler(std::function<void(const std::string&)> handler);
  static std::string version();
};

}  // namespace engine
