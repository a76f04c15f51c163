/*
 * Keeps process-wide application settings and forwards quit and URL requests to the engine or to
 * an installed handler. The strings and the handler sit in function-local statics, so each is
 * built on first use, even when a setter runs during static initialisation.
 */
#include "engine/platform/Application.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
RuntimePlatform g_platform = RuntimePlatform::LinuxPlayer;
std::string& Version() {
  static std::string v;
  return v;
}
std::string& AssetDir() {
  static std::string d;
  return d;
}
std::function<void(const std::string&)>& UrlHandler() {
  static std::function<void(const std::string&)> h;
  return h;
}
}  // namespace

RuntimePlatform Application::platform() { return g_platform; }
void Application::SetPlatform(RuntimePlatform p) { g_platform = p; }
void Application::Quit() {
  // Quitting before an engine exists does nothing; the request is not remembered.
  if (Engine::Exists()) Engine::Current().Quit();
}
void Application::OpenURL(std::string_view url) {
  if (UrlHandler())
    UrlHandler()(std::string(url));
  else
    Log::Info("Open URL: " + std::string(url));
}
namespace {
bool g_openUrlFailed = false;  // main thread only: set by the handler during TryOpenURL
}  // namespace

bool Application::TryOpenURL(std::string_view url) {
  if (!UrlHandler()) {
    Log::Info("Open URL: " + std::string(url));
    return false;
  }
  // Cleared first so that an earlier failure does not count against this URL. The handler must
  // call ReportOpenUrlFailed before it returns, as the flag is read straight afterwards.
  g_openUrlFailed = false;
  UrlHandler()(std::string(url));
  return !g_openUrlFailed;
}

void Application::ReportOpenUrlFailed() { g_openUrlFailed = true; }

void Application::SetOpenUrlHandler(std::function<void(const std::string&)> handler) {
  UrlHandler() = std::move(handler);
}
std::string Application::version() { return Version(); }
void Application::SetVersion(std::string version) { Version() = std::move(version); }
std::string Application::assetDir() { return AssetDir(); }
void Application::SetAssetDir(std::string dir) { AssetDir() = std::move(dir); }

}  // namespace engine
