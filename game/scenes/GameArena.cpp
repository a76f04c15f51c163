// Arena geometry, light, spawn points and waypoints of the "Game" scene.

#include <array>

#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/PrimitiveObject.h"
#include "game/scenes/Scenes.h"

namespace aimwell::gamescene {

namespace {

constexpr float ARENA_HALF_WIDTH = 16.0f;  // x, metres
constexpr float ARENA_NEAR_Z = -14.0f;     // behind the player
constexpr float ARENA_FAR_Z = 20.0f;
constexpr float WALL_HEIGHT = 4.0f;
constexpr float WALL_THICKNESS = 0.5f;

constexpr engine::Color FLOOR_COLOR{0.36f, 0.38f, 0.42f, 1.0f};
constexpr engine::Color WALL_COLOR{0.62f, 0.64f, 0.68f, 1.0f};
constexpr engine::Color COVER_COLOR{0.46f, 0.50f, 0.56f, 1.0f};

/// A solid box: collider and renderer on one object, sized by its scale.
void Block(const char* name, engine::GameObject* parent, engine::Vec3 centre, engine::Vec3 size, engine::Color color) {
  PrimitiveObject(name, parent, engine::PrimitiveType::Cube, centre, size, color)->AddComponent<engine::BoxCollider>();
}

}  // namespace

void BuildArena() {
  auto* arena = engine::GameObject::Create("Arena");
  const float depth = ARENA_FAR_Z - ARENA_NEAR_Z;
  const float midZ = (ARENA_FAR_Z + ARENA_NEAR_Z) * 0.5f;
  const float width = 2.0f * ARENA_HALF_WIDTH;

  Block("Floor", arena, {0.0f, -0.1f, midZ}, {width, 0.2f, depth}, FLOOR_COLOR);
  Block("WallFar", arena, {0.0f, WALL_HEIGHT * 0.5f, ARENA_FAR_Z}, {width, WALL_HEIGHT, WALL_THICKNESS}, WALL_COLOR);
  Block("WallNear", arena, {0.0f, WALL_HEIGHT * 0.5f, ARENA_NEAR_Z}, {width, WALL_HEIGHT, WALL_THICKNESS}, WALL_COLOR);
  Block("WallLeft", arena, {-ARENA_HALF_WIDTH, WALL_HEIGHT * 0.5f, midZ}, {WALL_THICKNESS, WALL_HEIGHT, depth},
        WALL_COLOR);
  Block("WallRight", arena, {ARENA_HALF_WIDTH, WALL_HEIGHT * 0.5f, midZ}, {WALL_THICKNESS, WALL_HEIGHT, depth},
        WALL_COLOR);

  // Low cover at the sides and far back: it breaks up the view without hiding the
  // spawn points from the player's start.
  struct Cover {
    engine::Vec3 centre;
    engine::Vec3 size;
  };
  constexpr std::array<Cover, 4> COVER = {{
      {{-10.0f, 0.6f, 4.0f}, {1.5f, 1.2f, 1.5f}},
      {{10.0f, 0.6f, 4.0f}, {1.5f, 1.2f, 1.5f}},
      {{-5.0f, 1.0f, 16.0f}, {3.0f, 2.0f, 1.0f}},
      {{5.0f, 1.0f, 16.0f}, {3.0f, 2.0f, 1.0f}},
  }};
  for (const Cover& c : COVER) Block("Cover", arena, c.centre, c.size, COVER_COLOR);

  auto* sun = engine::GameObject::Create("Sun");
  sun->transform().SetRotation(engine::Rotation::Euler(50.0f, -30.0f, 0.0f));
  auto* light = sun->AddComponent<engine::Light>();
  light->intensity = 1.0f;
}

std::vector<engine::Ref<engine::GameObject>> BuildSpawnPoints(engine::Vec3 lookAt) {
  // Two rows in front of the player, 4 m or more apart so four standing bots never
  // overlap the 1 m clearance sphere of a neighbouring point.
  constexpr std::array<engine::Vec3, 8> POINTS = {{
      {-6.0f, 0.0f, 4.0f},
      {-2.0f, 0.0f, 5.0f},
      {2.0f, 0.0f, 5.0f},
      {6.0f, 0.0f, 4.0f},
      {-7.0f, 0.0f, 9.0f},
      {-2.5f, 0.0f, 10.0f},
      {2.5f, 0.0f, 10.0f},
      {7.0f, 0.0f, 9.0f},
  }};
  auto* parent = engine::GameObject::Create("SpawnPoints");
  std::vector<engine::Ref<engine::GameObject>> points;
  points.reserve(POINTS.size());
  for (const engine::Vec3& p : POINTS) {
    auto* g = engine::GameObject::Create("SpawnPoint", parent);
    engine::Vec3 toward = lookAt - p;
    toward.y = 0.0f;
    g->transform().SetPositionAndRotation(p, engine::Rotation::LookRotation(toward, engine::Vector3::Up));
    points.emplace_back(g);
  }
  return points;
}

void BuildWaypoints() {
  // Spread over the bots' half of the arena, more than five so each moving bot walks
  // its own random five.
  constexpr std::array<engine::Vec3, 8> WAYPOINTS = {{
      {-9.0f, 0.0f, 3.0f},
      {-4.0f, 0.0f, 7.0f},
      {0.0f, 0.0f, 3.0f},
      {4.0f, 0.0f, 7.0f},
      {9.0f, 0.0f, 3.0f},
      {-7.0f, 0.0f, 12.0f},
      {0.0f, 0.0f, 12.0f},
      {7.0f, 0.0f, 12.0f},
  }};
  auto* parent = engine::GameObject::Create("Waypoints");
  for (const engine::Vec3& p : WAYPOINTS) {
    auto* g = engine::GameObject::Create("Waypoint", parent);
    g->SetTag(FINISH_TAG);
    g->transform().SetPosition(p);
  }
}

}  // namespace aimwell::gamescene
