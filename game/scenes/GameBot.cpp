// The bot template of the "Game" scene: a humanoid of primitives about 1.8 m tall.
// Every hit part is its own object with a collider on the "Enemy" layer, a
// BotHealth and a MeshRenderer, so that a flash tints only the part that was hit.

#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/PrimitiveObject.h"
#include "game/scenes/Scenes.h"
#include "game/session/ModeRules.h"
#include "game/targets/BotHealth.h"
#include "game/targets/BotMovement.h"

namespace aimwell::gamescene {

namespace {

// Bright colours that stand out against the grey arena and differ from the red flash.
constexpr engine::Color BODY_COLOR{0.95f, 0.35f, 0.75f, 1.0f};
constexpr engine::Color LIMB_COLOR{0.60f, 0.22f, 0.70f, 1.0f};
constexpr engine::Color HEAD_COLOR{1.00f, 0.85f, 0.25f, 1.0f};

// A hit part: a primitive with its collider on the "Enemy" layer and its own BotHealth.
BotHealth* HitPart(const char* name, engine::GameObject* root, engine::PrimitiveType mesh, engine::Vec3 centre,
                   engine::Vec3 size, engine::Color color) {
  engine::GameObject* g = PrimitiveObject(name, root, mesh, centre, size, color);
  g->SetLayer(ENEMY_LAYER);
  if (mesh == engine::PrimitiveType::Sphere)
    g->AddComponent<engine::SphereCollider>();  // radius 0.5 in local units
  else
    g->AddComponent<engine::BoxCollider>();
  auto* health = g->AddComponent<BotHealth>();
  const ModeScoring& scoring = CurrentModeRules().scoring;
  health->scorePerKill = scoring.scorePerKill;
  health->headKillBonus = scoring.headKillBonus;
  health->trackingScorePerSecond = scoring.trackingScorePerSecond;
  return health;
}

BotHealth* BoxPart(const char* name, engine::GameObject* root, engine::Vec3 centre, engine::Vec3 size,
                   engine::Color color) {
  return HitPart(name, root, engine::PrimitiveType::Cube, centre, size, color);
}

}  // namespace

engine::GameObject* BuildBot() {
  auto* root = engine::GameObject::Create("Bot");
  root->SetLayer(ENEMY_LAYER);

  // Local positions are part centres above the feet (the root sits on the floor).
  BoxPart("LegLeft", root, {-0.14f, 0.45f, 0.0f}, {0.22f, 0.9f, 0.24f}, LIMB_COLOR);
  BoxPart("LegRight", root, {0.14f, 0.45f, 0.0f}, {0.22f, 0.9f, 0.24f}, LIMB_COLOR);
  BoxPart("Torso", root, {0.0f, 1.22f, 0.0f}, {0.52f, 0.64f, 0.3f}, BODY_COLOR);
  BoxPart("ArmLeft", root, {-0.37f, 1.2f, 0.0f}, {0.16f, 0.66f, 0.18f}, LIMB_COLOR);
  BoxPart("ArmRight", root, {0.37f, 1.2f, 0.0f}, {0.16f, 0.66f, 0.18f}, LIMB_COLOR);

  // The sphere's radius is 0.5 in local units: 0.13 m.
  HitPart("Head", root, engine::PrimitiveType::Sphere, {0.0f, 1.67f, 0.0f}, engine::Vec3{0.26f}, HEAD_COLOR)->isHead =
      true;

  // Standing by default; the spawn manager enables it for the moving bot.
  root->AddComponent<BotMovement>()->SetEnabled(false);
  return root;
}

}  // namespace aimwell::gamescene
