/*
 * Checks the order in which the engine calls component hooks and the moment objects appear and
 * vanish. Recorder appends its tag and the hook's name to the list behind g_calls, which the
 * LifecycleTest fixture points at its own calls, so a test can compare a whole run as one ordered
 * list. Destroy and LoadScene are requests carried out at the end of a frame, so the tests look at
 * the state both before and after host.Step. Small components local to a test store what they see
 * in Awake, which shows what was set up before it.
 */
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
// One list for all Recorders, valid only between the fixture's constructor and destructor.
std::vector<std::string>* g_calls = nullptr;

class Recorder : public Component {
 public:
  // Outside a BuildScope, Awake and OnEnable of an active object have run before AddComponent
  // returns, so a tag set afterwards shows only in later hooks.
  std::string tag = "r";
  // The engine outlives the test's call list: teardown calls go nowhere.
  void Note(const char* hook) {
    if (g_calls) g_calls->push_back(tag + hook);
  }
  void Awake() override { Note(".Awake"); }
  void OnEnable() override { Note(".OnEnable"); }
  void Start() override { Note(".Start"); }
  void Update() override { Note(".Update"); }
  void LateUpdate() override { Note(".LateUpdate"); }
  void OnDisable() override { Note(".OnDisable"); }
  void OnDestroy() override { Note(".OnDestroy"); }
};

class LifecycleTest : public testsupport::EngineTest {
 protected:
  LifecycleTest() { g_calls = &calls; }
  // Cleared before calls and then the base class are destroyed, since hooks may still run while
  // the engine is torn down.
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
  // Destroy came between the two frames, yet the object gets one more Update and LateUpdate before
  // it is disabled and removed.
  std::vector<std::string> want{"r.Awake",  "r.OnEnable",   "r.Start",     "r.Update",   "r.LateUpdate",
                                "r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"};
  EXPECT_EQ(calls, want);
}

namespace {
class Plain : public Component {};

class Singleton : public Component {
 public:
  // A Ref turns null once its target is destroyed, so this static doesn't dangle when the object
  // goes.
  static inline Ref<Singleton> Instance;
  int value = 0;
  void Awake() override {
    if (Instance) {
      Destroy(gameObject());
      // Without the return the doomed newcomer would take over Instance and be kept across loads.
      return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
  }
};
}  // namespace

TEST_F(LifecycleTest, BuilderFieldsAreSetBeforeAwake) {
  struct Reads : Component {
    int field = 0;
    int seenInAwake = -1;
    void Awake() override { seenInAwake = field; }
  };
  Reads* r = nullptr;
  {
    // Holds back Awake until the end of the block. Without it AddComponent would run Awake at
    // once, and seenInAwake would be 0.
    BuildScope scope;
    r = GameObject::Create("x")->AddComponent<Reads>();
    r->field = 7;
  }
  EXPECT_EQ(r->seenInAwake, 7);
}

TEST_F(LifecycleTest, DestroyIsDeferredAndRefsGoNullAfterTheFrame) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", parent);
  Ref<GameObject> refParent = parent;
  Ref<Plain> refComp = child->AddComponent<Plain>();
  Destroy(parent);
  EXPECT_TRUE(refParent);
  EXPECT_TRUE(refComp);
  EXPECT_TRUE(parent->isDestroyMarked());
  // The mark reaches the children at once, though the objects themselves live until the end of the
  // frame.
  EXPECT_TRUE(child->isDestroyMarked());
  host.Step();
  EXPECT_FALSE(refParent);
  EXPECT_FALSE(refComp);
  EXPECT_EQ(refComp.get(), nullptr);
}

TEST_F(LifecycleTest, DestroyingAChildDetachesItFromItsParent) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* a = GameObject::Create("a", parent);
  GameObject::Create("b", parent);
  Destroy(a);
  host.Step();
  ASSERT_EQ(parent->transform().childCount(), 1);
  // The remaining child moves up from index 1 to 0.
  EXPECT_EQ(parent->transform().GetChild(0)->gameObject()->name(), "b");
}

TEST_F(LifecycleTest, DontDestroyOnLoadSurvivesALoadAndASecondInstanceDestroysItself) {
  int builds = 0;
  SceneManager::RegisterScene("A", [&](Scene&) {
    ++builds;
    // The value is the number of the build, so it tells later which manager survived.
    GameObject::Create("manager")->AddComponent<Singleton>()->value = builds;
    GameObject::Create("scenery")->AddComponent<Recorder>()->tag = "scenery";
  });
  SceneManager::RegisterScene("B", [](Scene&) {});
  std::vector<std::string> loaded;
  SceneManager::sceneLoaded().Add([&](const std::string& n) { loaded.push_back(n); });

  engine.LoadSceneNow("A");
  Ref<Singleton> first = Singleton::Instance;
  ASSERT_TRUE(first);
  SceneManager::LoadScene("B");
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "A");  // applied at the end of the frame
  host.Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "B");
  EXPECT_TRUE(first);
  EXPECT_EQ(GameObject::Find("scenery"), nullptr);

  SceneManager::LoadScene("A");  // builds a second manager, which removes itself
  host.Step();
  // The first step loads the scene at its end, where the new manager marks itself in Awake. The
  // second step gives it a frame's end to be removed at.
  host.Step();
  EXPECT_TRUE(first);
  EXPECT_EQ(Singleton::Instance.get(), first.get());
  EXPECT_EQ(FindObjectsOfType<Singleton>().size(), 1u);
  // The manager from the second build would hold 2.
  EXPECT_EQ(first->value, 1);
  EXPECT_EQ(loaded, (std::vector<std::string>{"A", "B", "A"}));
  // A static outlives the test, so it is emptied here for whichever test comes next.
  Singleton::Instance.Reset();
}

TEST_F(LifecycleTest, LoadingAnUnknownSceneIsAnErrorAndChangesNothing) {
  // Must exist before the load, as it has to be there when the error is logged.
  LogCapture log;
  SceneManager::LoadScene("Nowhere");
  host.Step();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Nowhere"));
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "");
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndSkipsTheirUpdates) {
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c", parent);
  child->AddComponent<Recorder>()->tag = "c";
  host.Step();
  // Drops the calls of the first frame. What remains shows that the inactive frame adds nothing
  // and that Start isn't repeated on reactivation.
  calls.clear();
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  host.Step();
  parent->SetActive(true);
  host.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable", "c.OnEnable", "c.Update", "c.LateUpdate"}));
}

TEST_F(LifecycleTest, AwakeWaitsUntilTheObjectIsFirstActive) {
  GameObject* g = GameObject::Create("g");
  // Has to come before AddComponent, which would otherwise run Awake right away.
  g->SetActive(false);
  g->AddComponent<Recorder>();
  host.Step();
  EXPECT_TRUE(calls.empty());
  g->SetActive(true);
  host.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoStartUntilEnabled) {
  auto* r = GameObject::Create("g")->AddComponent<Recorder>();
  // Awake and OnEnable have already run here, so disabling adds an OnDisable. Start is still to
  // come, and waits for the first frame in which the component is enabled.
  r->SetEnabled(false);
  host.Step();
  r->SetEnabled(true);
  host.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnEnable", "r.Start",
                                             "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, QueriesByTypeTagAndChildren) {
  Tags::Define("Finish");
  GameObject* root = GameObject::Create("root");
  GameObject* a = GameObject::Create("a", root);
  GameObject* b = GameObject::Create("b", root);
  a->AddComponent<Plain>();
  b->AddComponent<Plain>();
  // Inactive objects are left out of searches unless true is passed, so b counts only in the
  // second query of each pair. The tag search below leaves it out as well.
  b->SetActive(false);
  a->SetTag("Finish");
  b->SetTag("Finish");

  EXPECT_EQ(FindObjectsOfType<Plain>().size(), 1u);
  EXPECT_EQ(FindObjectsOfType<Plain>(true).size(), 2u);
  EXPECT_EQ(root->GetComponentsInChildren<Plain>().size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren<Plain>(true).size(), 2u);

  auto tagged = GameObject::FindGameObjectsWithTag("Finish");
  ASSERT_TRUE(tagged.ok());
  EXPECT_EQ(tagged.value(), std::vector<GameObject*>{a});
  auto undefined = GameObject::FindGameObjectsWithTag("NoSuchTag");
  // An undefined tag is an error that names the tag, which sets a misspelt one apart from a
  // defined tag nobody carries.
  EXPECT_FALSE(undefined.ok());
  EXPECT_NE(undefined.error().find("NoSuchTag"), std::string::npos);
  EXPECT_EQ(a->transform().root(), &root->transform());
}

TEST_F(LifecycleTest, InstantiatePlacesTheTemplateBeforeItsAwake) {
  struct SeesPosition : Component {
    Vec3 atAwake{0.0f};
    void Awake() override { atAwake = transform().position(); }
  };
  // The template is a function that builds the object and returns its root.
  Template tmpl = [] {
    GameObject* r = GameObject::Create("bot");
    GameObject::Create("head", r)->AddComponent<SeesPosition>();
    return r;
  };
  GameObject* bot = Instantiate(tmpl, Vec3(3, 0, 4), Rotation::Identity());
  auto* s = bot->transform().GetChild(0)->gameObject()->GetComponent<SeesPosition>();
  // The head has no offset of its own, so its world position is that of the root. Had Awake run
  // while the template was being built, it would have seen the origin.
  EXPECT_EQ(s->atAwake, Vec3(3, 0, 4));
}
