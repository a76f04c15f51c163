// Start-up from exec: the real `aimwell` started as a child until the swap that shows
// the main menu (its debug log line "First frame of scene "MainMenu" presented"),
// against this program started again as a bare SDL window with a GL context that
// clears and swaps once (it prints "swapped"), interleaved; with the program cache and
// Mesa's shader cache cold or warm.
//
// Start-up in process: time from nothing to the first presented frame of the game (store opened,
// scenes registered, "Init" built, window, GL context, renderer, sound, first frame),
// to the first arena frame of a mode, and that arena frame alone, against a bare SDL
// window with a GL context that clears and swaps once, interleaved in one run.
//
// Run with SDL_VIDEODRIVER=offscreen (set here when unset) and SDL_AUDIODRIVER=dummy.
// The offscreen driver's swap does not wait, so both sides end with glFinish.

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AllocCounter.h"
#include "BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/platform/DesktopHost.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/scenes/Scenes.h"
#include "game/session/Gamedatamanager.h"

namespace {
using Clock = std::chrono::steady_clock;

std::string DataDir() {
  static const std::string dir = benchsupport::NewDataDir("aimwell-startup");
  return dir;
}

// The game as `aimwell` starts it (store, scenes, "Init", window, renderer, sound), in
// a hidden window without vsync; null, with the benchmark skipped, without a display.
std::unique_ptr<engine::DesktopHost> StartGame(engine::Engine& engine, benchmark::State& state) {
  engine::PlayerPrefs::Open(DataDir());
  aimwell::RegisterScenes();
  engine.LoadSceneNow(aimwell::INIT_SCENE);
  return benchsupport::OpenHiddenWindow(engine, state, 0, true);
}

void StopGame(engine::Engine& engine) {
  engine.Quit();
  engine::PlayerPrefs::Close();
}

void Finish() {
  using FinishFn = void (*)();
  if (auto fn = reinterpret_cast<FinishFn>(SDL_GL_GetProcAddress("glFinish"))) fn();
}

// A bare SDL window with a GL 3.3 context that clears colour and depth and swaps
// once; seconds from nothing to the finished frame, or a negative value (with the
// benchmark skipped) without a display.
double BareWindowFirstFrame(benchmark::State& state) {
  const auto start = Clock::now();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) < 0) {
    state.SkipWithError(SDL_GetError());
    return -1.0;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    state.SkipWithError(SDL_GetError());
    return -1.0;
  }
  using ClearColorFn = void (*)(float, float, float, float);
  using ClearFn = void (*)(unsigned);
  auto clearColor = reinterpret_cast<ClearColorFn>(SDL_GL_GetProcAddress("glClearColor"));
  auto clear = reinterpret_cast<ClearFn>(SDL_GL_GetProcAddress("glClear"));
  clearColor(0.45f, 0.55f, 0.68f, 1.0f);
  clear(0x00004000u | 0x00000100u);  // colour and depth
  SDL_GL_SwapWindow(window);
  Finish();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  return seconds;
}

struct GameStart {
  double firstFrame = 0.0;       // nothing to the first presented frame, seconds
  double intoMode = 0.0;         // nothing to the first finished arena frame of a mode
  double firstArenaFrame = 0.0;  // that arena frame alone
};

// The game from nothing to its first frame, then into the first mode's arena.
bool GameFirstFrames(benchmark::State& state, GameStart& out) {
  const auto start = Clock::now();
  engine::Engine engine;
  auto started = StartGame(engine, state);
  if (!started) return false;
  engine::DesktopHost& host = *started;
  host.RunOneFrame(1.0f / 60.0f);
  Finish();
  out.firstFrame = std::chrono::duration<double>(Clock::now() - start).count();
  if (aimwell::Gamedatamanager::Instance) {
    aimwell::Gamedatamanager::Instance->LoadGameMode(0);
    host.RunOneFrame(1.0f / 60.0f);  // the load is applied at the end of this frame
    Finish();
    const auto arena = Clock::now();
    host.RunOneFrame(1.0f / 60.0f);  // the first frame that draws the arena
    Finish();
    out.firstArenaFrame = std::chrono::duration<double>(Clock::now() - arena).count();
  }
  out.intoMode = std::chrono::duration<double>(Clock::now() - start).count();
  StopGame(engine);
  return true;
}

// Bare window and game start-up interleaved in one run, so that both see the same
// machine load: each iteration times one bare start and one game start. Counters are
// medians in milliseconds and their ratios to the bare window's first frame.
void BM_StartupAgainstBareWindow(benchmark::State& state) {
  benchsupport::PrepareDisplayEnvironment();
  std::vector<double> bare, first, mode, arena;
  for (auto _ : state) {
    const double b = BareWindowFirstFrame(state);
    if (b < 0.0) return;
    GameStart g;
    if (!GameFirstFrames(state, g)) return;
    bare.push_back(b);
    first.push_back(g.firstFrame);
    mode.push_back(g.intoMode);
    arena.push_back(g.firstArenaFrame);
    state.SetIterationTime(b + g.intoMode);
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2] * 1000.0;
  };
  const double bareMs = median(bare);
  state.counters["bare_first_frame_ms"] = bareMs;
  state.counters["game_first_frame_ms"] = median(first);
  state.counters["start_to_arena_ms"] = median(mode);
  state.counters["first_arena_frame_ms"] = median(arena);
  state.counters["first_arena_frame_x_bare"] = median(arena) / bareMs;
  state.counters["start_to_arena_x_bare"] = median(mode) / bareMs;
  state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
}
BENCHMARK(BM_StartupAgainstBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// One steady-state host iteration on the "Init" scene with mouse motion and a button
// in every frame: events, input feeding, the frame and the swap. allocs_per_frame
// must stay 0.
void BM_HostFrameWithInput(benchmark::State& state) {
  benchsupport::PrepareDisplayEnvironment();
  engine::Engine engine;
  auto started = StartGame(engine, state);
  if (!started) return;
  engine::DesktopHost& host = *started;
  long long frame = 0;
  auto push = [&frame] {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = 3 + static_cast<int>(frame % 5);
    e.motion.yrel = -2;
    SDL_PushEvent(&e);
    SDL_Event b{};
    b.type = frame % 2 ? SDL_MOUSEBUTTONUP : SDL_MOUSEBUTTONDOWN;
    b.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&b);
    ++frame;
  };
  for (int i = 0; i < 120; ++i) {  // warm-up: buffers reach their steady size
    push();
    host.RunOneFrame(1.0f / 60.0f);
  }
  const long long before = benchsupport::Allocations();
  for (auto _ : state) {
    push();
    host.RunOneFrame(1.0f / 60.0f);
  }
  Finish();
  state.counters["allocs_per_frame"] =
      static_cast<double>(benchsupport::Allocations() - before) / static_cast<double>(state.iterations());
  StopGame(engine);
}
BENCHMARK(BM_HostFrameWithInput)->Unit(benchmark::kMicrosecond);

#if defined(AIMWELL_GAME_BINARY)
extern "C" char** environ;

std::string SelfPath() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec).string();
}

// Seconds from spawning `argv` with `env` added until a line of its output (stdout
// and stderr) contains `marker`; the child is then ended. Negative when it never does.
double ExecUntil(const std::vector<std::string>& argv, const std::vector<std::string>& env, const char* marker) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1.0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<std::string> envStrings;
  for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
  for (const auto& e : env) envStrings.push_back(e);
  std::vector<char*> envp, args;
  for (auto& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argCopy = argv;
  for (auto& a : argCopy) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = 0;
  const auto start = Clock::now();
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  double seconds = -1.0;
  if (spawned == 0) {
    std::FILE* out = fdopen(pipeFds[0], "r");
    char line[4096];
    while (out && std::fgets(line, sizeof line, out)) {
      if (std::strstr(line, marker)) {
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        break;
      }
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (out) std::fclose(out);
  } else {
    close(pipeFds[0]);
  }
  return seconds;
}

// The bare window's side of the exec comparison (this program started with --bare-window).
int BareWindowChild() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) < 0) return 1;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) return 1;
  using ClearColorFn = void (*)(float, float, float, float);
  using ClearFn = void (*)(unsigned);
  auto clearColor = reinterpret_cast<ClearColorFn>(SDL_GL_GetProcAddress("glClearColor"));
  auto clear = reinterpret_cast<ClearFn>(SDL_GL_GetProcAddress("glClear"));
  clearColor(0.45f, 0.55f, 0.68f, 1.0f);
  clear(0x00004000u | 0x00000100u);
  SDL_GL_SwapWindow(window);
  std::printf("swapped\n");
  std::fflush(stdout);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

// Arg: 0 both caches cold (fresh folders each start), 1 Mesa's shader cache warm and the
// program cache off, 2 the program cache warm and Mesa's cache cold, 3 both warm. (With
// MESA_SHADER_CACHE_DISABLE Mesa offers no program binary format, so the program cache
// is off too.) Counters
// are medians in milliseconds, the ratio of the medians, and the ratio's range.
void BM_ExecToMenuAgainstBareWindow(benchmark::State& state) {
  benchsupport::PrepareDisplayEnvironment();
  const int mode = static_cast<int>(state.range(0));
  const std::string root = benchsupport::NewDataDir("aimwell-exec");
  const std::string warmMesa = root + "/mesa", warmPrograms = root + "/programs";
  const std::string self = SelfPath();
  std::vector<double> bare, game, ratio;
  int run = 0;
  auto gameEnv = [&](int n) {
    const std::string fresh = root + "/cold" + std::to_string(n);
    std::vector<std::string> env = {"AIMWELL_LOG=debug"};
    const bool mesaWarm = mode == 1 || mode == 3, programsWarm = mode == 2 || mode == 3;
    env.push_back("MESA_SHADER_CACHE_DIR=" + (mesaWarm ? warmMesa : fresh + "/mesa"));
    env.push_back("AIMWELL_SHADER_CACHE=" + (mode == 1      ? std::string("off")
                                             : programsWarm ? warmPrograms
                                                            : fresh + "/programs"));
    return env;
  };
  const std::vector<std::string> gameArgs = {AIMWELL_GAME_BINARY, "--data-dir", root + "/data", "--vsync", "off"};
  const char* menuMarker = "First frame of scene \"MainMenu\" presented";
  if (mode != 0 && ExecUntil(gameArgs, gameEnv(run++), menuMarker) < 0.0) {  // fills the warm caches
    state.SkipWithError("aimwell never presented the menu (no display?)");
    return;
  }
  for (auto _ : state) {
    const double b = ExecUntil({self, "--bare-window"}, {}, "swapped");
    const double g = ExecUntil(gameArgs, gameEnv(run++), menuMarker);
    if (b < 0.0 || g < 0.0) {
      state.SkipWithError("a child never swapped (no display?)");
      return;
    }
    bare.push_back(b);
    game.push_back(g);
    ratio.push_back(g / b);
    state.SetIterationTime(b + g);
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  state.counters["bare_exec_to_swap_ms"] = median(bare) * 1000.0;
  state.counters["game_exec_to_menu_ms"] = median(game) * 1000.0;
  state.counters["menu_x_bare"] = median(game) / median(bare);
  state.counters["menu_x_bare_min"] = *std::min_element(ratio.begin(), ratio.end());
  state.counters["menu_x_bare_max"] = *std::max_element(ratio.begin(), ratio.end());
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}
BENCHMARK(BM_ExecToMenuAgainstBareWindow)
    ->ArgName("caches")
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);
#endif

}  // namespace

int main(int argc, char** argv) {
#if defined(AIMWELL_GAME_BINARY)
  if (argc > 1 && std::strcmp(argv[1], "--bare-window") == 0) return BareWindowChild();
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
