// A HUD-like canvas (score, timer and accuracy labels, a crosshair, a hit marker,
// fire and aim buttons, a start button): layout plus the build of the 2D overlay
// per frame, and heap allocations per steady frame (the goal is none: glyph quads
// are laid out again only when a label's text changes).

#include <benchmark/benchmark.h>

#include <string>

#include "AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace {
using namespace engine;

struct Hud {
  Text* score = nullptr;
  Text* timer = nullptr;
  Text* accuracy = nullptr;
};

Hud BuildHud() {
  Canvas* canvas = ui::CreateCanvas("HUD");
  ui::CreateEventSystem();
  GameObject* root = canvas->gameObject();
  auto corner = [](Text* t, Vec2 anchor, Vec2 position) {
    RectTransform* rt = t->rectTransform();
    rt->SetAnchors(anchor);
    rt->pivot = anchor;
    rt->anchoredPosition = position;
    rt->sizeDelta = Vec2(500, 70);
    return t;
  };
  Hud hud;
  hud.score = corner(ui::CreateText("Score", root, "Kill Points: 0", 48, TextAnchor::UpperLeft), {0, 1}, {30, -30});
  hud.timer = corner(ui::CreateText("Timer", root, "60", 64, TextAnchor::UpperCenter), {.5f, 1}, {0, -30});
  hud.accuracy = corner(ui::CreateText("Accuracy", root, "Accu: 0.0%", 48, TextAnchor::UpperRight), {1, 1}, {-30, -30});
  Image* crosshair = ui::CreateImage("Crosshair", root, Color::Green(), Sprite::Circle(32));
  crosshair->rectTransform()->sizeDelta = Vec2(12, 12);
  crosshair->raycastTarget = false;
  Image* hit = ui::CreateImage("HitMarker", root, Color::Red());
  hit->rectTransform()->sizeDelta = Vec2(40, 40);
  hit->rectTransform()->localRotationZ = 45.0f;
  hit->raycastTarget = false;
  const char* names[] = {"FireLeft", "FireRight", "Aim", "Start"};
  const Vec2 anchors[] = {{0, 0}, {1, 0}, {1, 0}, {.5f, .5f}};
  const Vec2 positions[] = {{220, 220}, {-220, 220}, {-220, 420}, {0, -200}};
  for (int i = 0; i < 4; ++i) {
    Button* b = ui::CreateButton(names[i], root, names[i], Color(1, 1, 1, 0.6f));
    RectTransform* rt = b->GetComponent<RectTransform>();
    rt->SetAnchors(anchors[i]);
    rt->anchoredPosition = positions[i];
  }
  return hud;
}

constexpr int W = 1280;
constexpr int H = 720;

/// A headless engine with the HUD on a W x H screen.
struct HudRig {
  Engine engine;
  HeadlessHost host{engine};
  Hud hud;

  HudRig() {
    InputSystem::Get().SetScreenSize(W, H);
    hud = BuildHud();
  }
  /// A few frames (the controls start) and a first build (every label laid out).
  Overlay2D& Settle() {
    host.Step(3);
    Overlay2D& overlay = Overlay2D::Get();
    overlay.Build(W, H);
    return overlay;
  }
};

void Report(benchmark::State& state, long long allocations, long long quads) {
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.counters["quads"] = static_cast<double>(quads);
}

// The overlay build alone: walk, layout and quads of every graphic.
void BM_HudOverlayBuild(benchmark::State& state) {
  HudRig rig;
  Overlay2D& overlay = rig.Settle();
  long long before = benchsupport::Allocations();
  for (auto _ : state) benchmark::DoNotOptimize(overlay.Build(W, H).size());
  Report(state, benchsupport::Allocations() - before, static_cast<long long>(overlay.list().size()));
}
BENCHMARK(BM_HudOverlayBuild)->Unit(benchmark::kMicrosecond);

// A whole frame with the UI's work in it (pointer routing, control states) and the
// overlay build, the mouse hovering a button.
void BM_HudFrame(benchmark::State& state) {
  HudRig rig;
  InputSystem::Get().SetPointer({640, 240}, false);
  Overlay2D& overlay = rig.Settle();
  long long before = benchsupport::Allocations();
  for (auto _ : state) {
    rig.host.Step();
    benchmark::DoNotOptimize(overlay.Build(W, H).size());
  }
  Report(state, benchsupport::Allocations() - before, static_cast<long long>(overlay.list().size()));
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

// The timer label changes every frame (the worst case of a running session): the
// label is laid out again each frame.
void BM_HudOverlayBuildChangingTimer(benchmark::State& state) {
  HudRig rig;
  Overlay2D& overlay = rig.Settle();
  const std::string texts[] = {"59", "58"};
  for (const auto& t : texts) {  // both texts' quads have been laid out once
    rig.hud.timer->text = t;
    overlay.Build(W, H);
  }
  int i = 0;
  long long before = benchsupport::Allocations();
  for (auto _ : state) {
    rig.hud.timer->text = texts[i++ & 1];
    benchmark::DoNotOptimize(overlay.Build(W, H).size());
  }
  Report(state, benchsupport::Allocations() - before, static_cast<long long>(overlay.list().size()));
}
BENCHMARK(BM_HudOverlayBuildChangingTimer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
