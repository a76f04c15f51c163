/*
 * Keeps one table of scene names and builders, from which both the registration and the list of
 * names are derived, so the two cannot disagree.
 */
#include "game/scenes/Scenes.h"

#include <array>
#include <iterator>

#include "engine/core/Scene.h"
#include "engine/core/Tags.h"

namespace aimwell {
namespace {

struct SceneEntry {
  const char* name;
  void (*build)();
};
// Every scene of the game, by name.
constexpr SceneEntry SCENES[] = {
    {INIT_SCENE, BuildInitScene},
    {GAME_SCENE, BuildGameScene},
    {MENU_SCENE, BuildMainMenuScene},
    {EYE_TRAINING_SCENE, BuildEyeTrainingScene},
};
// Filled at compile time in table order; its static storage keeps the span from SceneNames valid.
constexpr auto NAMES = [] {
  std::array<const char*, std::size(SCENES)> names{};
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = SCENES[i].name;
  return names;
}();

}  // namespace

void DefineTagsAndLayers() {
  engine::Layers::Define(ENEMY_LAYER, ENEMY_LAYER_NAME);
  engine::Tags::Define(FIRE_TAG);
  engine::Tags::Define(FINISH_TAG);
}

void RegisterScenes() {
  DefineTagsAndLayers();
  // The lambda copies the builder's pointer and drops the Scene argument, which the builders do
  // not take.
  for (const SceneEntry& scene : SCENES)
    engine::SceneManager::RegisterScene(scene.name, [build = scene.build](engine::Scene&) { build(); });
}

std::span<const char* const> SceneNames() { return NAMES; }

}  // namespace aimwell
