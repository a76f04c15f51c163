// The collision world of an arena with ~50 colliders: nanoseconds and heap
// allocations per closest-hit ray, per sphere check, per character move, and the
// cost of bringing shapes up to date with nothing moved and with everything moved.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Tags.h"
#include "engine/physics/Physics.h"
#include "engine/platform/HeadlessHost.h"

namespace {
using namespace engine;

constexpr int ENEMY = 6;

/// A 40 x 40 arena: floor, four walls, crates on Default and capsule bots on
/// "Enemy" (each bot a body capsule and a head sphere), 50 colliders in all.
struct Arena {
  Engine engine;
  HeadlessHost host{engine, 1.0f / 60.0f};
  std::vector<GameObject*> movers;

  Arena() {
    Random::Seed(7);
    Layers::Define(ENEMY, "Enemy");
    auto box = [](Vec3 position, Vec3 size) {
      GameObject* g = GameObject::Create("box");
      g->transform().SetPosition(position);
      g->AddComponent<BoxCollider>()->size = size;
      return g;
    };
    box({0, -0.5f, 0}, {40, 1, 40});
    box({20.5f, 2, 0}, {1, 4, 40});
    box({-20.5f, 2, 0}, {1, 4, 40});
    box({0, 2, 20.5f}, {40, 4, 1});
    box({0, 2, -20.5f}, {40, 4, 1});
    for (int i = 0; i < 21; ++i)
      movers.push_back(box({Random::Range(-18.0f, 18.0f), 0.5f, Random::Range(-18.0f, 18.0f)}, Vec3(1.0f)));
    for (int i = 0; i < 12; ++i) {
      GameObject* bot = GameObject::Create("bot");
      bot->SetLayer(ENEMY);
      bot->transform().SetPosition({Random::Range(-18.0f, 18.0f), 1.0f, Random::Range(-18.0f, 18.0f)});
      bot->AddComponent<CapsuleCollider>();
      GameObject* head = GameObject::Create("head", bot);
      head->SetLayer(ENEMY);
      head->transform().SetLocalPosition({0, 1.25f, 0});
      head->AddComponent<SphereCollider>()->radius = 0.25f;
      movers.push_back(bot);
    }
    host.Step(2);
    Physics::SyncTransforms();
  }
};

// Runs `body(i)` once per benchmark iteration (i counting from 0) and reports the
// nanoseconds and heap allocations per `unit`; returns how many ran.
template <typename Body>
long long Measure(benchmark::State& state, const char* unit, Body body) {
  long long count = 0;
  const long long before = benchsupport::Allocations();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) body(count++);
  const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  const long long allocs = benchsupport::Allocations() - before;
  state.counters[std::string("ns/") + unit] = ns / static_cast<double>(count);
  state.counters[std::string("allocs/") + unit] = static_cast<double>(allocs) / static_cast<double>(count);
  return count;
}

void BM_RaycastClosest(benchmark::State& state) {
  Arena arena;
  std::vector<Vec3> directions;
  for (int i = 0; i < 256; ++i) {
    const float yaw = static_cast<float>(i) * 1.41f;
    const float pitch = -0.3f + 0.6f * static_cast<float>(i % 16) / 16.0f;
    directions.push_back({std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)});
  }
  RaycastHit hit;
  long long hits = 0;
  const long long rays = Measure(state, "ray", [&](long long i) {
    if (Physics::Raycast({0, 1.6f, 0}, directions[static_cast<std::size_t>(i & 255)], hit, 100.0f)) ++hits;
  });
  state.counters["hit fraction"] = static_cast<double>(hits) / static_cast<double>(rays);
}
BENCHMARK(BM_RaycastClosest);

void BM_CheckSphere(benchmark::State& state) {
  Arena arena;
  const unsigned enemy = Layers::GetMask({"Enemy"});
  Measure(state, "check", [&](long long i) {
    const float x = static_cast<float>(i % 37) - 18.0f, z = static_cast<float>(i % 29) - 14.0f;
    benchmark::DoNotOptimize(Physics::CheckSphere({x, 1.0f, z}, 1.0f, enemy));
  });
}
BENCHMARK(BM_CheckSphere);

void BM_SyncNothingMoved(benchmark::State& state) {
  Arena arena;
  Measure(state, "sync", [](long long) { Physics::SyncTransforms(); });
}
BENCHMARK(BM_SyncNothingMoved);

/// Every bot and crate moved, then one sync: the worst steady-state frame.
void BM_SyncAllMoved(benchmark::State& state) {
  Arena arena;
  Measure(state, "sync", [&](long long i) {
    const float dx = (i & 1) ? 0.01f : -0.01f;
    for (GameObject* g : arena.movers) {
      Vec3 p = g->transform().position();
      p.x += dx;
      g->transform().SetPosition(p);
    }
    Physics::SyncTransforms();
  });
  state.counters["moved objects"] = static_cast<double>(arena.movers.size());
}
BENCHMARK(BM_SyncAllMoved);

/// One bot moved, then one sync: a frame in which only the player's target moved
/// (only its two colliders need new poses).
void BM_SyncOneMoved(benchmark::State& state) {
  Arena arena;
  GameObject* bot = arena.movers.back();
  Measure(state, "sync", [&](long long i) {
    Vec3 p = bot->transform().position();
    p.x += (i & 1) ? 0.01f : -0.01f;
    bot->transform().SetPosition(p);
    Physics::SyncTransforms();
  });
}
BENCHMARK(BM_SyncOneMoved);

/// A kill with `range(0)` bots up: a bot's body and head colliders are disabled (and
/// enabled again, as the next spawn would), then the world is queried.
void BM_KillWithManyBots(benchmark::State& state) {
  Arena arena;
  std::vector<GameObject*> bots;
  for (int i = 0; i < state.range(0); ++i) {
    GameObject* bot = GameObject::Create("bot");
    bot->SetLayer(ENEMY);
    bot->transform().SetPosition({Random::Range(-18.0f, 18.0f), 1.0f, Random::Range(-18.0f, 18.0f)});
    bot->AddComponent<CapsuleCollider>();
    GameObject* head = GameObject::Create("head", bot);
    head->SetLayer(ENEMY);
    head->transform().SetLocalPosition({0, 1.25f, 0});
    head->AddComponent<SphereCollider>()->radius = 0.25f;
    bots.push_back(bot);
  }
  arena.host.Step(1);
  Physics::SyncTransforms();
  RaycastHit hit;
  Measure(state, "kill", [&](long long i) {
    GameObject* bot = bots[static_cast<std::size_t>(i) % bots.size()];
    for (Collider* c : bot->GetComponentsInChildren<Collider>()) c->SetEnabled(false);
    benchmark::DoNotOptimize(Physics::Raycast({0, 1.6f, 0}, {0, 0, 1}, hit, 100.0f));
    for (Collider* c : bot->GetComponentsInChildren<Collider>()) c->SetEnabled(true);
  });
}
BENCHMARK(BM_KillWithManyBots)->Arg(12)->Arg(200);

/// A player walking back and forth across the floor under gravity, into a wall.
void BM_CharacterMove(benchmark::State& state) {
  Arena arena;
  GameObject* player = GameObject::Create("player");
  player->transform().SetPosition({0, 0.05f, 19.0f});
  auto* controller = player->AddComponent<CharacterController>();
  controller->center = {0, 1, 0};
  Measure(state, "move", [&](long long i) {
    const float side = ((i / 120) & 1) ? -1.0f : 1.0f;
    controller->Move(Vec3(side * 0.1f, -0.011f, 0.05f));
  });
  state.counters["grounded"] = controller->isGrounded() ? 1.0 : 0.0;
}
BENCHMARK(BM_CharacterMove);
}  // namespace

BENCHMARK_MAIN();
