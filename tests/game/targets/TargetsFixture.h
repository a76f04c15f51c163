#pragma once
// A running engine with a session manager in a chosen mode, and small bots: a root
// with a body part and a head part, each a collider on the "Enemy" layer with a
// BotHealth and a white MeshRenderer.

#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/scenes/Scenes.h"
#include "game/session/Gamedatamanager.h"
#include "game/targets/BotDeathMarker.h"
#include "game/targets/BotHealth.h"
#include "game/targets/BotMovement.h"
#include "support/EngineFixture.h"

namespace targetstest {

using Mode = aimwell::Gamedatamanager::TrainingMode;
using State = aimwell::Gamedatamanager::GameState;

inline constexpr engine::Color PART_COLOR{1.0f, 1.0f, 1.0f, 1.0f};

struct TestBot {
  engine::GameObject* root = nullptr;
  aimwell::BotHealth* body = nullptr;
  aimwell::BotHealth* head = nullptr;
};

class TargetsTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    aimwell::DefineTagsAndLayers();
    {
      engine::BuildScope scope;
      auto* g = engine::GameObject::Create("Gamedatamanager");
      session = g->AddComponent<aimwell::Gamedatamanager>();
      session->gameSceneName = aimwell::GAME_SCENE;
      session->defaultGameDuration = 1000.0f;
    }
    host.Step(1);  // the manager settles into Menu before its first frame
  }

  /// Sets the mode and starts a session (state Playing).
  void StartPlaying(Mode mode) {
    session->currentMode = mode;
    session->StartSession();
  }

  /// The small two-part bot as a template, so that its components wake after its
  /// fields are set (as with the scene's template).
  static engine::GameObject* BuildTestBot() {
    auto* root = engine::GameObject::Create("Bot");
    auto part = [root](const char* name, engine::Vec3 at, bool head) {
      auto* g = engine::GameObject::Create(name, root);
      g->SetLayer(aimwell::ENEMY_LAYER);
      g->transform().SetLocalPosition(at);
      if (head) {
        g->AddComponent<engine::SphereCollider>()->radius = 0.15f;
      } else {
        g->AddComponent<engine::BoxCollider>()->size = {0.5f, 1.2f, 0.3f};
      }
      g->AddComponent<engine::MeshRenderer>()->SetColor(PART_COLOR);
      g->AddComponent<aimwell::BotHealth>()->isHead = head;
    };
    part("Body", {0.0f, 0.9f, 0.0f}, false);
    part("Head", {0.0f, 1.7f, 0.0f}, true);
    root->AddComponent<aimwell::BotMovement>()->SetEnabled(false);
    return root;
  }

  static TestBot MakeBot(engine::Vec3 at = {0.0f, 0.0f, 0.0f}) {
    TestBot bot;
    bot.root = engine::Instantiate(BuildTestBot, at, engine::Rotation::Identity());
    for (auto* h : bot.root->GetComponentsInChildren<aimwell::BotHealth>()) (h->isHead ? bot.head : bot.body) = h;
    return bot;
  }

  /// Distinct bot roots that exist now (not marked for destruction).
  static std::set<engine::GameObject*> BotRoots() {
    std::set<engine::GameObject*> roots;
    for (auto* h : engine::FindObjectsOfType<aimwell::BotHealth>()) roots.insert(h->transform().root()->gameObject());
    return roots;
  }

  aimwell::Gamedatamanager* session = nullptr;
};

}  // namespace targetstest
