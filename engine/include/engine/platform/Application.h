#pragma once
// The running application: which platform it is on, quitting, opening a link
// outside the app, and what the application tells the engine at start-up (its
// version and where its assets are).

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
  /// Opens the link like OpenURL and says whether it could: false with no handler (a
  /// headless run, a test) or when the handler reported a failure.
  static bool TryOpenURL(std::string_view url);
  /// Called by a handler that could not open its link (no browser, no desktop session).
  static void ReportOpenUrlFailed();
  /// Installed by a host that can open links.
  static void SetOpenUrlHandler(std::function<void(const std::string&)> handler);
  /// The application's version, as it set it at start-up (empty until then).
  static std::string version();
  static void SetVersion(std::string version);
  /// The folder of the files the application ships (fonts), as it set it at start-up;
  /// empty until then, and the engine then looks only in the system's folders.
  static std::string assetDir();
  static void SetAssetDir(std::string dir);
};

}  // namespace engine
