/*
 * Turns the command line into a checked Options value and builds the texts that describe it. One
 * option table drives the scan, the --help text and the option part of the manual page.
 * ParseOptions first splits the two words of --export-session, lets the table scan the words,
 * converts and range-checks each value, and last refuses options that exclude each other. The
 * first problem ends the parse with a one-line message in the result; printing it is left to the
 * caller. A new option needs a row in the table and a branch in ParseOptions.
 */
#include "app/Options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

#include "engine/core/LogFile.h"
#include "engine/core/OptionTable.h"
#include "engine/platform/Application.h"
#include "engine/services/HttpWorker.h"
#include "game/scenes/Scenes.h"
#include "game/session/RecordKeys.h"

namespace aimwell::app {
namespace {
// A day: longer sessions are no training, and far beyond it a float session length
// loses the precision that the countdown needs.
constexpr float MAX_SESSION_SECONDS = 86400.0f;

// The named mode spelled like this in any case ("flicking" is Flicking).
std::optional<TrainingMode> ModeNamedAnyCase(const std::string& text) {
  // Lengths are compared first, so std::equal never reads past the end of text, and a mere
  // beginning such as "flick" names no mode.
  for (TrainingMode m : ALL_TRAINING_MODES) {
    const std::string name = TrainingModeName(m);
    if (name.size() == text.size() && std::equal(name.begin(), name.end(), text.begin(), [](char a, char b) {
          // tolower is undefined for negative values, which a plain char can hold for non-ASCII
          // bytes; hence the casts.
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        }))
      return m;
  }
  return std::nullopt;
}

// "Flicking, Tracking, ...": the modes a --mode may name.
std::string ModeNameList() {
  std::string names;
  for (TrainingMode m : ALL_TRAINING_MODES) names += (names.empty() ? "" : ", ") + TrainingModeName(m);
  return names;
}
// True only when the whole text is one number that fits: "12x" stops at the x and fails, and so do
// an empty text, a leading space or plus sign, and an overflow. After a false return, out may
// already hold the digits read ("12x" leaves 12), so callers must not use it.
bool ParseInt(const std::string& s, long long& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}
// Scene names must match exactly, case included, unlike the mode names. The string_view makes ==
// compare the characters and not the pointers.
bool IsSceneName(std::string_view name) {
  for (const char* scene : SceneNames())
    if (name == scene) return true;
  return false;
}
std::string SceneList() {
  std::string list;
  // The std::string is needed here: scene and the separator are both plain character pointers,
  // which cannot be added.
  for (const char* scene : SceneNames()) list += (list.empty() ? "" : ", ") + std::string(scene);
  return list;
}
// from_chars also reads "inf" and "nan", so isfinite has to refuse them. A NaN would otherwise
// pass range checks written as "below 0 or above 1", because both comparisons are false for it.
bool ParseFloat(const std::string& s, float& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc{} && r.ptr == s.data() + s.size() && std::isfinite(out);
}
}  // namespace

// Built once, on the first call, and shared by the help, the manual page and the parser. Each name
// must be spelled exactly as in the branches of ParseOptions: a row without a branch there is
// accepted and then has no effect, since that chain has no final else.
const engine::OptionTable& GameOptionTable() {
  static const engine::OptionTable table({
      {"--help", "", "show this help and exit", "-h"},
      {"--version", "", "print the version and exit"},
      {"--data-dir", "DIR",
       "where records and settings live\n(default $XDG_DATA_HOME/aimwell or ~/.local/share/aimwell)"},
      {"--server", "URL",
       "the online server, http://HOST[:PORT] (default $AIMWELL_SERVER;\nwithout one the game plays offline)"},
      {"--mode", "NAME", "go straight into a training mode:\n" + ModeNameList()},
      {"--scene", "NAME", "open a scene directly, after \"Init\" has run:\n" + SceneList()},
      {"--size", "WxH", "window size (default 1280x720, shrunk to fit the screen)"},
      {"--fullscreen", "", "start in fullscreen (F11 toggles)"},
      {"--vsync", "on|off", "wait for the display's refresh (default on)"},
      {"--fps-cap", "N", "cap frames per second (0: uncapped, the default)"},
      {"--gles", "", "use an OpenGL ES 3.0 context"},
      {"--headless", "",
       "no window: fixed time step, nothing drawn\n(without --frames: until the game quits or Ctrl+C)"},
      {"--frames", "N", "run N frames, then exit"},
      {"--autoplay", "", "a simulated player plays one session of --mode"},
      {"--skill", "S", "simulated player's skill, 0 to 1 (default 0.8)"},
      {"--seed", "N", "random seed (default: random, printed)"},
      {"--hz", "H",
       "simulated frames per second: headless runs step 1/H seconds\n(default 240 with --autoplay, 60 otherwise); a "
       "window run\nwith --hz steps 1/H per frame instead of the real time"},
      {"--seconds", "T", "session length in seconds for this run"},
      {"--screenshot", "FILE",
       "write a PNG of the window (after --frames N, or one\nsecond after the results open with --autoplay)"},
      {"--export-stats", "FILE", "print (or write) every mode's records as JSON", "", true},
      {"--format", "json|csv|all-time-csv",
       "the form of --export-stats (csv: one row per stored session;\nall-time-csv: one row per session ever played)"},
      {"--replay", "SESSION|FILE",
       "play a session again exactly: its number (see --export-stats)\nor a replay file; with --headless, check it"},
      {"--export-session", "ID FILE", "write session ID's replay to FILE (for --replay FILE)"},
      {"--export-session-file", "FILE", "", "", false, true},
      {"--perf-overlay", "", "show the performance overlay (F2 shows and hides it)"},
      {"--frame-log", "FILE", "write one line per frame: frame, frame ms, input-to-swap ms"},
      {"--log-level", "LEVEL", "debug, info, warning or error (default $AIMWELL_LOG, else info)"},
      {"--man", "", "print this manual page (roff) and exit", "", false, true},
  });
  return table;
}

// The option list comes from the table, while the environment part is written out by hand. The log
// path is looked up at the call, so the help shows where this user's log really goes.
std::string UsageText() {
  const std::string logFile = engine::DefaultLogFilePath();
  return "Usage: aimwell [options]\n"
         "\n" +
         GameOptionTable().HelpText() +
         "\n"
         "Environment: AIMWELL_SERVER (the online server), AIMWELL_LOG (the log level),\n"
         "AIMWELL_ASSET_DIR (the game's files, instead of the ones installed with it).\n"
         "Log file: " +
         (logFile.empty() ? std::string("none (neither XDG_STATE_HOME nor HOME is set)") : logFile) + "\n";
}

// Only the option descriptions come from the table. The synopsis and the sections around them are
// plain text that must be changed by hand along with an option, a default or a file location.
std::string ManualPage() {
  engine::OptionTable::ManPage page;
  page.program = "aimwell";
  page.section = "6";
  page.version = "aimwell " + engine::Application::version();
  page.manual = "Games Manual";
  page.summary = "first-person aim trainer";
  page.synopsis =
      "aimwell [--data-dir DIR] [--mode NAME | --scene NAME] [--size WxH] [--fullscreen] [--vsync on|off]\n"
      "aimwell --headless --mode NAME --autoplay [--skill S] [--seed N] [--hz H] [--seconds T]\n"
      "aimwell --screenshot FILE [--frames N] [--hz H] [--size WxH] [--autoplay --mode NAME | --scene NAME]\n"
      "aimwell --export-stats [FILE] [--format json|csv|all-time-csv]\n"
      "aimwell --replay SESSION|FILE [--headless]\n"
      "aimwell --export-session ID FILE\n"
      "aimwell --help | --version";
  page.sectionsBefore = {
      {"DESCRIPTION",
       "Aimwell is a first-person aim trainer. Pick one of five training modes (Flicking, Tracking, Switching, "
       "Headshot, Strafing), shoot humanoid bots for 60 seconds, and see your final score, kills, accuracy and a "
       "graph of your last sessions of that mode.\n"
       "\n"
       "Every option is given as --option VALUE or --option=VALUE. Bad options print a one-line error and exit "
       "with status 2."},
  };
  page.sectionsAfter = {
      {"ENVIRONMENT",
       "AIMWELL_SERVER\n  The online server, when --server is not given.\n"
       "\n"
       "AIMWELL_LOG\n  The log level (debug, info, warning, error), when --log-level is not given.\n"
       "\n"
       "AIMWELL_ASSET_DIR\n  The folder of the game's files (fonts), instead of the one installed with it.\n"
       "\n"
       "XDG_DATA_HOME, XDG_STATE_HOME\n  The base folders of the records and of the log."},
      {"FILES",
       "$XDG_DATA_HOME/aimwell/prefs.sqlite3\n  Records and settings (default ~/.local/share/aimwell/).\n"
       "\n"
       "$XDG_STATE_HOME/aimwell/aimwell.log\n  The log (default ~/.local/state/aimwell/), kept under 1 MiB; the "
       "three before it are aimwell.log.1 to aimwell.log.3."},
      {"SEE ALSO", "aimwell-server(8)"},
  };
  return GameOptionTable().ManText(page);
}

// Callers must look at error first: after a failure, options holds whatever had been stored up to
// the bad word.
ParseResult ParseOptions(const std::vector<std::string>& givenArgs) {
  ParseResult r;
  Options& o = r.options;
  // Returns a copy of r with the message set, so each check can end the parse in a single return
  // statement.
  auto fail = [&](std::string msg) {
    r.error = std::move(msg);
    return r;
  };
  // --export-session takes two words: the second goes on as the hidden
  // --export-session-file, so the option table sees one value per option.
  std::vector<std::string> args;
  // For "--export-session 12 out.rep", the 12 is copied as it is, out.rep becomes
  // "--export-session-file=out.rep", and next ends at 3. In the form "--export-session=12 out.rep"
  // the number is already part of the first word, so only the file is taken.
  for (std::size_t i = 0; i < givenArgs.size(); ++i) {
    args.push_back(givenArgs[i]);
    // rfind with position 0 is a starts-with test. The = in the prefix keeps
    // "--export-session-file=..." from matching.
    const bool joined = givenArgs[i].rfind("--export-session=", 0) == 0;
    if (givenArgs[i] != "--export-session" && !joined) continue;
    std::size_t next = i + 1;
    if (!joined && next < givenArgs.size() && givenArgs[next].rfind("--", 0) != 0) args.push_back(givenArgs[next++]);
    // A word that starts with -- is left to be read as an option of its own; the missing file is
    // then reported after the scan.
    if (next < givenArgs.size() && givenArgs[next].rfind("--", 0) != 0) {
      args.push_back("--export-session-file=" + givenArgs[next]);
      ++next;
    }
    // The loop's ++i moves on to next, the first word not used up here. If nothing was taken, next
    // is i + 1 and i stays the same.
    i = next - 1;
  }
  engine::OptionScan scan = GameOptionTable().Scan(args);
  if (!scan.error.empty()) return fail("aimwell: " + scan.error);
  // Needed because exportFormat starts out as "json", so its value cannot tell whether --format
  // was given.
  bool formatGiven = false;
  for (const engine::OptionArg& arg : scan.args) {
    // The row's name is compared, not the word typed, so -h arrives here as --help.
    const std::string& a = arg.row->name;
    // Leaves out untouched when the option came without a value. It does not refuse an empty text,
    // so branches that cannot use one test empty() as well.
    auto needValue = [&](std::string& out) -> bool {
      if (!arg.hasValue) return false;
      out = arg.value;
      return true;
    };
    std::string v;
    long long n = 0;
    // Leaves the text in v and the number in n, both fresh for each argument; n counts only when
    // this returns true. Every upper limit used with a cast to int below fits an int, so those
    // casts lose nothing.
    auto wholeNumber = [&](long long lo, long long hi) { return needValue(v) && ParseInt(v, n) && n >= lo && n <= hi; };
    if (a == "--help") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--man") {
      o.man = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--gles") {
      o.gles = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--perf-overlay") {
      o.perfOverlay = true;
    } else if (a == "--data-dir") {
      if (!needValue(o.dataDir) || o.dataDir.empty()) return fail("aimwell: --data-dir needs a folder");
    } else if (a == "--server") {
      if (!needValue(o.server) || o.server.empty())
        return fail("aimwell: --server needs an address, http://HOST[:PORT]");
      // A bad address given here ends the run, whereas Boot reports a bad AIMWELL_SERVER and plays
      // on offline.
      if (std::string why = engine::CheckServerUrl(o.server); !why.empty()) return fail("aimwell: --server: " + why);
    } else if (a == "--mode") {
      if (!needValue(o.mode) || o.mode.empty()) return fail("aimwell: --mode needs a mode name");
      // mode keeps the user's spelling and trainingMode the value that the runs use. Both are set
      // together, so the checks at the end can go by mode alone.
      o.trainingMode = ModeNamedAnyCase(o.mode);
      if (!o.trainingMode) return fail("aimwell: unknown mode '" + o.mode + "' (valid: " + ModeNameList() + ")");
    } else if (a == "--scene") {
      if (!needValue(o.scene)) return fail("aimwell: --scene needs a scene name (" + SceneList() + ")");
      if (!IsSceneName(o.scene)) return fail("aimwell: unknown scene '" + o.scene + "' (valid: " + SceneList() + ")");
    } else if (a == "--size") {
      long long w = 0, h = 0;
      // For "1280x720" x is 4, giving "1280" and "720". The npos test must come first, because
      // substr needs a real position. "x720" fails on its empty width and "1x2x3" on the height
      // "2x3".
      const std::size_t x = needValue(v) ? v.find('x') : std::string::npos;
      if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 64 || h < 64 ||
          w > 16384 || h > 16384)
        return fail("aimwell: --size takes WIDTHxHEIGHT, each from 64 to 16384 (like 1280x720)");
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
      // Set even when the size equals the default, because RunWindow shrinks the window to the
      // screen only if no size was asked for.
      o.sizeGiven = true;
    } else if (a == "--vsync") {
      if (!needValue(v) || (v != "on" && v != "off")) return fail("aimwell: --vsync takes on or off");
      o.vsync = v == "on";
    } else if (a == "--fps-cap") {
      if (!wholeNumber(0, 100000)) return fail("aimwell: --fps-cap takes a whole number 0 or above");
      o.fpsCap = static_cast<int>(n);
    } else if (a == "--frames") {
      if (!wholeNumber(0, 1000000000)) return fail("aimwell: --frames takes a whole number 0 or above");
      // 0 is a real value, different from no --frames at all: a headless run without it goes on
      // until it is stopped.
      o.frames = static_cast<int>(n);
    } else if (a == "--skill") {
      if (!needValue(v) || !ParseFloat(v, o.skill) || o.skill < 0.0f || o.skill > 1.0f)
        return fail("aimwell: --skill takes a number from 0 to 1");
    } else if (a == "--seed") {
      // ChooseSeed clears the top bit of the seeds it draws, so they stay within this same limit
      // and a printed seed can be given back.
      if (!wholeNumber(0, std::numeric_limits<long long>::max()))
        return fail("aimwell: --seed takes a whole number 0 or above");
      o.seed = static_cast<std::uint64_t>(n);
    } else if (a == "--hz") {
      // At least 1, since the runs divide 1 by it to get the frame time.
      if (!wholeNumber(1, 100000)) return fail("aimwell: --hz takes a whole number from 1 to 100000");
      o.hz = static_cast<int>(n);
    } else if (a == "--seconds") {
      float s = 0;
      if (!needValue(v) || !ParseFloat(v, s) || s <= 0.0f || s > MAX_SESSION_SECONDS)
        return fail("aimwell: --seconds takes a number above 0 and at most 86400");
      o.seconds = s;
    } else if (a == "--screenshot") {
      if (!needValue(o.screenshot) || o.screenshot.empty()) return fail("aimwell: --screenshot needs a file name");
    } else if (a == "--format") {
      formatGiven = true;
      if (!needValue(o.exportFormat) ||
          (o.exportFormat != "json" && o.exportFormat != "csv" && o.exportFormat != "all-time-csv"))
        return fail("aimwell: --format takes json, csv or all-time-csv");
    } else if (a == "--frame-log") {
      if (!needValue(o.frameLog) || o.frameLog.empty()) return fail("aimwell: --frame-log needs a file name");
    } else if (a == "--log-level") {
      // A missing value and an unknown level both end as nullopt, so one check covers the two.
      o.logLevel = needValue(v) ? engine::ParseLogLevel(v) : std::nullopt;
      if (!o.logLevel) return fail("aimwell: --log-level takes debug, info, warning or error");
    } else if (a == "--replay") {
      if (!needValue(o.replay) || o.replay.empty())
        return fail("aimwell: --replay needs a session number or a replay file");
    } else if (a == "--export-session") {
      if (!wholeNumber(1, std::numeric_limits<long long>::max()))
        return fail("aimwell: --export-session takes a session number and a file");
      // Kept as text, where empty means that no export was asked for; RunExportSession turns it
      // into a number.
      o.exportSession = v;
    } else if (a == "--export-session-file") {
      // The message names --export-session because the user never typed the hidden option that
      // carries the file.
      if (!needValue(o.exportSessionFile) || o.exportSessionFile.empty())
        return fail("aimwell: --export-session takes a session number and a file");
    } else if (a == "--export-stats") {
      o.exportStats = true;
      // No value is demanded here: an empty file name sends the records to standard output.
      o.exportFile = arg.value;
    }
  }
  // The checks from here on concern pairs of options. They wait until every word is read, so the
  // order on the command line does not matter.
  if (formatGiven && !o.exportStats) return fail("aimwell: --format is for --export-stats");
  if (!o.exportSession.empty() && o.exportSessionFile.empty())
    return fail("aimwell: --export-session takes a session number and a file");
  // Reached when the hidden file option is given by itself.
  if (o.exportSession.empty() && !o.exportSessionFile.empty())
    return fail("aimwell: --export-session takes a session number and a file");
  if (!o.replay.empty() && (o.autoplay || !o.mode.empty() || !o.scene.empty()))
    return fail("aimwell: --replay plays the recorded session; it does not take --mode, --scene or --autoplay");
  // Only RunWindow creates the overlay and the frame log, so a headless run would silently ignore
  // both.
  if (o.headless && (!o.frameLog.empty() || o.perfOverlay))
    return fail("aimwell: --frame-log and --perf-overlay need a window (not --headless)");
  if (o.headless && !o.screenshot.empty()) return fail("aimwell: --screenshot needs a window (not --headless)");
  if (!o.scene.empty() && !o.mode.empty()) return fail("aimwell: --scene and --mode cannot be used together");
  if (!o.scene.empty() && o.autoplay) return fail("aimwell: --autoplay plays --mode; it does not take --scene");
  // An empty error means success. --autoplay without --mode gets through to here; RunAutoplay
  // refuses it with exit code 2.
  return r;
}

}  // namespace aimwell::app
