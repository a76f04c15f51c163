#include <atomic>
#include <csignal>

#include "engine/platform/DesktopProcess.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace engine::desktop {
namespace {

std::atomic<bool> g_requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

#ifdef _WIN32
// Signalled when the program is done with its stop (the StopRequests object goes).
HANDLE g_done = nullptr;

BOOL WINAPI OnConsoleEvent(DWORD event) {
  g_requested = true;
  switch (event) {
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      // The process ends when this returns: give the program its time to save first
      // (Windows allows about five seconds after a console is closed).
      if (g_done) WaitForSingleObject(g_done, 4500);
      return TRUE;
    default:
      return TRUE;  // Ctrl+C, Ctrl+Break: handled, the program stops by itself
  }
}
#else
void OnSignal(int) { g_requested = true; }
using Handler = void (*)(int);
Handler g_previousInt = SIG_DFL;
Handler g_previousTerm = SIG_DFL;
#endif

}  // namespace

StopRequests::StopRequests() {
  g_requested = false;
#ifdef _WIN32
  if (!g_done) g_done = CreateEventW(nullptr, TRUE, FALSE, nullptr);  // kept for the process
  ResetEvent(g_done);
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
#else
  g_previousInt = std::signal(SIGINT, OnSignal);
  g_previousTerm = std::signal(SIGTERM, OnSignal);
#endif
}

StopRequests::~StopRequests() {
#ifdef _WIN32
  SetEvent(g_done);  // a waiting close handler returns and the process ends
  SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
#else
  std::signal(SIGINT, g_previousInt);
  std::signal(SIGTERM, g_previousTerm);
#endif
}

bool StopRequests::requested() { return g_requested; }

}  // namespace engine::desktop
