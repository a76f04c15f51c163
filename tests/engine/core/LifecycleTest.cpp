#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
std::vector<std::string>* g_calls = nullptr;

class Recorder : public Component {
 public:
  std::string tag = "r";
  void Awake() override { g_calls->push_back(tag + ".Awake"); }
  void OnEnable() override { g_calls->push_back(tag + ".OnEnable"); }
  void Start() override { g_calls->push_back(tag + ".Start"); }
  void Update() override { g_calls->push_back(tag + ".Update"); }
  void LateUpdate() override { g_calls->push_back(tag + ".LateUpdate"); }
  void OnDisable() override { g_calls->push_back(tag + ".OnDisable"); }
  void OnDestroy() override { g_calls->push_back(tag + ".OnDestroy"); }
};

class LifecycleTest : public testsupport::EngineTest {
 protected:
  LifecycleTest() { g_calls = &calls; }
  ~LifecycleTest() override { g_calls = nullptr; }
  std::vector<std::string> calls;
};
}  // namespace

TEST_F(LifecycleTest, HooksRunInOrderAcrossAFrameAndADestroy) {
  GameObject* g = GameObject::Create("a");
  g->AddComponent<Recorder>();
  host.Step();
  Destroy(g);
  EXPECT_EQ(calls.size(), 5u);  // nothing goes before the end of the frame
  host.Step();
  std::vector<std::string> want{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate",
                                "r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"};
  EXPECT_EQ(calls, want);
}
