// Frame time of a game-like scene at 1280x720 in an offscreen GL 3.3 or GLES 3.0
// context (arena, four bots, a muzzle-flash particle burst, HUD quads and text), timed
// with glFinish, against a bare clear-and-swap (colour and depth) of the same size on
// the same context and against the one-triangle floor (the bare frame plus one
// constant-colour triangle over the whole screen), the three interleaved. Counters:
// frame_ms, bare_ms, floor_ms (medians), ratio (frame against bare), floor_ratio
// (frame against the floor: what the scene's own shading and GL calls add),
// depth_floor_ms and depth_floor_ratio (the same triangle drawn with the depth test and
// depth writes that any 3D view needs, timed in the same loop, and the frame against
// it), cpu_ratio
// (frame against bare in CPU time of the whole process, the rasteriser's threads
// included: steadier than wall time on a loaded machine), allocs_per_frame (our
// operator new) in the steady state, gl_calls_per_frame, heap_allocs_per_frame and
// bare_heap_allocs_per_frame (every C heap allocation of the frame's thread, the GL
// driver's included, from the engine frame to the end of its swap), cores and
// LP_NUM_THREADS (llvmpipe's thread count).
// AIMWELL_BENCH_SCREENSHOT=FILE.png writes one frame of the scene.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "AllocCounter.h"
#include "BareFrame.h"
#include "BenchSupport.h"
#include "GlCallCounter.h"
#include "HeapCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/platform/OffscreenGl.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Render.h"
#include "engine/render/Screenshot.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr int W = 1280;
constexpr int H = 720;

MeshRenderer* AddMesh(PrimitiveType type, Vec3 position, Vec3 scale, Color color, GameObject* parent = nullptr) {
  GameObject* g = GameObject::Create("Mesh", parent);
  g->transform().SetLocalPosition(position);
  g->transform().SetLocalScale(scale);
  auto* r = g->AddComponent<MeshRenderer>();
  r->mesh = type;
  r->SetColor(color);
  return r;
}

void BuildArena() {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition(Vec3(0, 1.7f, -12));
  cam->transform().SetEulerAngles(Vec3(4, 0, 0));
  cam->AddComponent<Camera>();
  GameObject* sun = GameObject::Create("Sun");
  sun->transform().SetEulerAngles(Vec3(50, -30, 0));
  sun->AddComponent<Light>();

  const Color wall(0.62f, 0.64f, 0.68f), crate(0.55f, 0.45f, 0.32f);
  AddMesh(PrimitiveType::Plane, Vec3(0), Vec3(4, 1, 4), Color(0.5f, 0.52f, 0.55f));
  AddMesh(PrimitiveType::Cube, Vec3(0, 2, 20), Vec3(40, 4, 0.5f), wall);
  AddMesh(PrimitiveType::Cube, Vec3(0, 2, -20), Vec3(40, 4, 0.5f), wall);
  AddMesh(PrimitiveType::Cube, Vec3(20, 2, 0), Vec3(0.5f, 4, 40), wall);
  AddMesh(PrimitiveType::Cube, Vec3(-20, 2, 0), Vec3(0.5f, 4, 40), wall);
  for (int i = 0; i < 8; ++i) {
    const float x = -14.0f + 4.0f * static_cast<float>(i);
    AddMesh(PrimitiveType::Cube, Vec3(x, 0.5f, 8.0f + static_cast<float>(i % 3) * 3.0f), Vec3(1), crate);
    AddMesh(PrimitiveType::Cylinder, Vec3(x + 1.5f, 1.5f, 14), Vec3(0.6f, 1.5f, 0.6f), wall);
  }
  for (int b = 0; b < 4; ++b) {
    GameObject* bot = GameObject::Create("Bot");
    bot->transform().SetPosition(Vec3(-6.0f + 4.0f * static_cast<float>(b), 0, 2.0f + static_cast<float>(b)));
    const Color skin(0.85f, 0.86f, 0.9f), dark(0.3f, 0.33f, 0.4f);
    AddMesh(PrimitiveType::Capsule, Vec3(0, 1, 0), Vec3(0.7f, 0.55f, 0.7f), skin, bot);
    AddMesh(PrimitiveType::Sphere, Vec3(0, 1.95f, 0), Vec3(0.45f), skin, bot);
    AddMesh(PrimitiveType::Cube, Vec3(-0.5f, 1.15f, 0), Vec3(0.18f, 0.7f, 0.18f), dark, bot);
    AddMesh(PrimitiveType::Cube, Vec3(0.5f, 1.15f, 0), Vec3(0.18f, 0.7f, 0.18f), dark, bot);
  }
  GameObject* flash = GameObject::Create("MuzzleFlash");
  flash->transform().SetPosition(Vec3(0.3f, 1.45f, -11));
  auto* ps = flash->AddComponent<ParticleSystem>();
  ps->loop = true;
  ps->duration = 1.0f;
  ps->rateOverTime = 60.0f;
  ps->startLifetime = 0.3f;
  ps->startSize = 0.08f;
  ps->maxParticles = 32;
  ps->Play();
}

// A HUD like the game's: crosshair, score, timer, accuracy and a panel, laid out once
// per text change (the UI caches glyph quads the same way).
class Hud {
 public:
  Hud() : _font(Font::Default()) { Relayout(); }
  void Relayout() {
    _cached.Clear();
    _font->Layout("Score 12400", 36, Vec2(24, 620), Vec2(600, 696), TextAnchor::UpperLeft, Color::White(), 0, Vec2(0),
                  _cached);
    _font->Layout("42.3", 48, Vec2(540, 620), Vec2(740, 696), TextAnchor::UpperCenter, Color::White(), 0, Vec2(0),
                  _cached);
    _font->Layout("Accuracy 87.5%", 28, Vec2(900, 620), Vec2(1256, 696), TextAnchor::UpperRight, Color(1, 0.9f, 0.3f),
                  0, Vec2(0), _cached);
  }
  void Fill(DrawList2D& out, int w, int h) const {
    const Vec2 c(static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f);
    const Color green(0.2f, 1, 0.3f, 0.9f);
    out.AddRect(c + Vec2(-14, -1), c + Vec2(-4, 1), green);
    out.AddRect(c + Vec2(4, -1), c + Vec2(14, 1), green);
    out.AddRect(c + Vec2(-1, -14), c + Vec2(1, -4), green);
    out.AddRect(c + Vec2(-1, 4), c + Vec2(1, 14), green);
    out.AddRect(Vec2(0, 600), Vec2(static_cast<float>(w), 720), Color(0, 0, 0, 0.35f));
    out.AddRect(Vec2(1180, 24), Vec2(1256, 100), Color(1, 1, 1, 0.8f), _circle.get());
    for (const Quad2D& q : _cached.quads()) out.Add(q);
  }

 private:
  std::shared_ptr<Font> _font;
  std::shared_ptr<Sprite> _circle = Sprite::Circle(64);
  DrawList2D _cached;
};

struct Rig {
  std::unique_ptr<OffscreenGl> gl;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<HeadlessHost> host;
  Renderer* renderer = nullptr;
  std::unique_ptr<Hud> hud;

  bool Start(bool gles) {
    gl = OffscreenGl::Create(W, H, gles);
    if (!gl) return false;
    engine = std::make_unique<Engine>();
    host = std::make_unique<HeadlessHost>(*engine, 1.0f / 60.0f);
    auto r = CreateGlRenderer(gles);
    if (!r) return false;
    r->SetDrawableSize(W, H);
    renderer = &engine->InstallService<Renderer>(std::move(r));
    BuildArena();
    hud = std::make_unique<Hud>();
    Overlay2D::Get().AddProvider([this](DrawList2D& out, int w, int h) { hud->Fill(out, w, h); });
    return true;
  }
  ~Rig() {
    host.reset();
    engine.reset();
    gl.reset();
  }
};

// One bare frame: cleared as a real frame begins, swapped and finished.
void BareFrame(OffscreenGl& gl, bool gles) {
  benchsupport::ClearLikeAFrame(W, H, gles);
  gl.Swap();
  glFinish();
}

// The floor's program: one triangle over the screen in a constant colour.
GLuint CompileFill(bool gles) {
  const char* version = gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
  const std::string vs = std::string(version) +
                         "void main() { vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));\n"
                         "  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0); }\n";
  const std::string fs = std::string(version) + "out vec4 color; void main() { color = vec4(0.5, 0.52, 0.55, 1.0); }\n";
  auto stage = [](GLenum kind, const std::string& source) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
  };
  const GLuint program = glCreateProgram();
  const GLuint v = stage(GL_VERTEX_SHADER, vs), f = stage(GL_FRAGMENT_SHADER, fs);
  glAttachShader(program, v);
  glAttachShader(program, f);
  glLinkProgram(program);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The game-like frame and a bare clear-and-swap on the same context, interleaved
// (one of each per iteration) so that both see the same machine load. range(0): 1 for
// an OpenGL ES 3.0 context; range(1): render scale, percent. Counters: medians
// frame_ms and bare_ms, ratio, cpu_ratio.
void BM_GameLikeFrame(benchmark::State& state) {
  const bool gles = state.range(0) != 0;
  Rig rig;
  if (!rig.Start(gles)) {
    state.SkipWithError("no GL renderer");
    return;
  }
  rig.renderer->SetRenderScale(static_cast<float>(state.range(1)) / 100.0f);
  for (int i = 0; i < 30; ++i) {  // shaders, uploads, first growth of the buffers
    rig.host->Step(1);
    rig.gl->Swap();
    BareFrame(*rig.gl, gles);
  }
  const GLuint fillProgram = CompileFill(gles);
  GLuint fillVao = 0;
  glGenVertexArrays(1, &fillVao);
  auto floorFrame = [&](bool depth) {
    benchsupport::ClearLikeAFrame(W, H, gles);
    if (depth) {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LESS);
    } else {
      glDisable(GL_DEPTH_TEST);
    }
    glDisable(GL_BLEND);
    glUseProgram(fillProgram);
    glBindVertexArray(fillVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glUseProgram(0);
    rig.gl->Swap();
    glFinish();
  };
  for (int i = 0; i < 10; ++i) {  // the floor's program too
    rig.host->Step(1);
    rig.gl->Swap();
    floorFrame(false);
    floorFrame(true);
    BareFrame(*rig.gl, gles);
  }
  glFinish();
  if (const char* shot = std::getenv("AIMWELL_BENCH_SCREENSHOT")) {
    rig.host->Step(1);
    (void)SaveScreenshot(*rig.renderer, shot);
  }

  // The GL calls and the heap allocations of steady frames, counted apart from the
  // timed ones (the counters' indirection is not timed).
  constexpr int COUNTED = 60;
  long long glCalls = 0, heapFrame = 0, heapBare = 0;
  for (int i = 0; i < COUNTED; ++i) {
    benchsupport::InstallGlCallCounter();
    const long long calls0 = benchsupport::GlCalls(), heap0 = benchsupport::HeapAllocations();
    rig.host->Step(1);
    const long long calls1 = benchsupport::GlCalls();
    rig.gl->Swap();
    glFinish();
    const long long heap1 = benchsupport::HeapAllocations();
    BareFrame(*rig.gl, gles);
    heapBare += benchsupport::HeapAllocations() - heap1;
    heapFrame += heap1 - heap0;
    glCalls += calls1 - calls0;
  }
  benchsupport::RemoveGlCallCounter();

  std::vector<double> frames, bares, floors, depthFloors;
  frames.reserve(100000);
  bares.reserve(100000);
  floors.reserve(100000);
  depthFloors.reserve(100000);
  double bareCpu = 0.0, frameCpu = 0.0;
  const long long allocsBefore = benchsupport::Allocations();
  for (auto _ : state) {
    const double c0 = benchsupport::ProcessCpuSeconds();
    const auto t0 = Clock::now();
    BareFrame(*rig.gl, gles);
    const auto t1 = Clock::now();
    const double c1 = benchsupport::ProcessCpuSeconds();
    rig.host->Step(1);
    rig.gl->Swap();
    glFinish();
    const auto t2 = Clock::now();
    const double c2 = benchsupport::ProcessCpuSeconds();
    floorFrame(false);
    const auto t3 = Clock::now();
    floorFrame(true);
    const auto t4 = Clock::now();
    bareCpu += c1 - c0;
    frameCpu += c2 - c1;
    bares.push_back(Ms(t1 - t0));
    frames.push_back(Ms(t2 - t1));
    floors.push_back(Ms(t3 - t2));
    depthFloors.push_back(Ms(t4 - t3));
  }
  const long long allocs = benchsupport::Allocations() - allocsBefore;  // before the counters allocate
  glDeleteVertexArrays(1, &fillVao);
  if (fillProgram) glDeleteProgram(fillProgram);
  const double n = static_cast<double>(frames.empty() ? 1 : frames.size());
  const double frameMs = benchsupport::Median(frames), bareMs = benchsupport::Median(bares);
  const double floorMs = benchsupport::Median(floors), depthFloorMs = benchsupport::Median(depthFloors);
  state.counters["frame_ms"] = frameMs;
  state.counters["bare_ms"] = bareMs;
  state.counters["floor_ms"] = floorMs;
  state.counters["ratio"] = frameMs / bareMs;
  state.counters["floor_ratio"] = frameMs / floorMs;
  state.counters["depth_floor_ms"] = depthFloorMs;
  state.counters["depth_floor_ratio"] = frameMs / depthFloorMs;
  state.counters["gl_calls_per_frame"] = static_cast<double>(glCalls) / COUNTED;
  if (benchsupport::heap_counted()) {
    state.counters["heap_allocs_per_frame"] = static_cast<double>(heapFrame) / COUNTED;
    state.counters["bare_heap_allocs_per_frame"] = static_cast<double>(heapBare) / COUNTED;
  }
  state.counters["cpu_ratio"] = bareCpu > 0.0 ? frameCpu / bareCpu : 0.0;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / n;
  state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
  const char* lp = std::getenv("LP_NUM_THREADS");
  state.counters["LP_NUM_THREADS"] = lp ? std::atof(lp) : 0.0;
}
BENCHMARK(BM_GameLikeFrame)
    ->ArgNames({"gles", "scale"})
    ->Args({0, 100})
    ->Args({1, 100})
    ->Args({0, 50})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The least any picture costs: the bare clear-and-swap plus one opaque, constant-colour
// triangle over every pixel (no depth test, no blending), interleaved with the bare
// frame on the same context. Its ratio is the floor under BM_GameLikeFrame's ratio for
// a view that the arena fills edge to edge, whatever the scene's shaders do.
void BM_OneFullScreenFill(benchmark::State& state) {
  const bool gles = state.range(0) != 0;
  auto gl = OffscreenGl::Create(W, H, gles);
  if (!gl) {
    state.SkipWithError("no GL context");
    return;
  }
  const GLuint program = CompileFill(gles);
  if (!program) {
    state.SkipWithError("the fill program did not build");
    return;
  }
  GLuint vao = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glUseProgram(program);
  auto fillFrame = [&] {
    benchsupport::ClearLikeAFrame(W, H, gles);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    gl->Swap();
    glFinish();
  };
  for (int i = 0; i < 30; ++i) {
    fillFrame();
    BareFrame(*gl, gles);
  }
  std::vector<double> fills, bares;
  fills.reserve(100000);
  bares.reserve(100000);
  for (auto _ : state) {
    const auto t0 = Clock::now();
    BareFrame(*gl, gles);
    const auto t1 = Clock::now();
    fillFrame();
    const auto t2 = Clock::now();
    bares.push_back(Ms(t1 - t0));
    fills.push_back(Ms(t2 - t1));
  }
  const double fillMs = benchsupport::Median(fills), bareMs = benchsupport::Median(bares);
  state.counters["fill_ms"] = fillMs;
  state.counters["bare_ms"] = bareMs;
  state.counters["ratio"] = fillMs / bareMs;
  const char* lp = std::getenv("LP_NUM_THREADS");
  state.counters["LP_NUM_THREADS"] = lp ? std::atof(lp) : 0.0;
  glDeleteVertexArrays(1, &vao);
  glDeleteProgram(program);
}
BENCHMARK(BM_OneFullScreenFill)->ArgName("gles")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Laying out a HUD line again, as the UI does when a number changes.
void BM_TextRelayout(benchmark::State& state) {
  auto font = Font::Default();
  DrawList2D list;
  long long runs = 0;
  const long long allocsBefore = benchsupport::Allocations();
  for (auto _ : state) {
    list.Clear();
    font->Layout("Score 12400", 36, Vec2(24, 620), Vec2(600, 696), TextAnchor::UpperLeft, Color::White(), 0, Vec2(0),
                 list);
    benchmark::DoNotOptimize(list.size());
    ++runs;
  }
  state.counters["allocs_per_layout"] =
      static_cast<double>(benchsupport::Allocations() - allocsBefore) / static_cast<double>(runs ? runs : 1);
}
BENCHMARK(BM_TextRelayout);

}  // namespace

BENCHMARK_MAIN();
