#pragma once
// What a desktop program sets up about its own process before anything runs: its
// standard streams and stop requests from outside. The differences between Linux and Windows live in
// engine/src/platform/desktop; callers see one interface.

#include <string>
#include <vector>

namespace engine::desktop {

/// Standard output and error carry the bytes written, unchanged (on Windows they are
/// switched from text mode, which would turn every "\n" into "\r\n"), and standard
/// error is unbuffered wherever it goes.
void PrepareStandardStreams();

/// The program's arguments after its name, in UTF-8 (on Windows read from the process's
/// UTF-16 command line: the C runtime hands `main` the ANSI code page).
std::vector<std::string> CommandLineArguments(int argc, char** argv);

/// While one exists, a request from outside to stop (SIGINT or SIGTERM on Linux; on
/// Windows Ctrl+C, Ctrl+Break, the console being closed, log-off or shut-down) sets
/// `requested()` instead of ending the process, so the program can save and leave its
/// loop. On Windows a console being closed ends the process once the handler returns:
/// the handler waits (a few seconds at most) until this object is destroyed, so the
/// program's work up to then - saving - is finished first.
class StopRequests {
 public:
  StopRequests();
  ~StopRequests();
  StopRequests(const StopRequests&) = delete;
  StopRequests& operator=(const StopRequests&) = delete;

  static bool requested();
};

}  // namespace engine::desktop
