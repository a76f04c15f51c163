/*
 * Casts rays, tests spheres for overlap and reads collider bounds in small scenes built from game
 * objects. A test places its shapes with Box or by hand, then queries Physics straight away and
 * compares names, distances or vectors with values worked out from the geometry. Queries must see
 * moves, layer changes and disabled colliders without a frame in between; host.Step() runs just
 * where destroyed objects have to be gone before the next case. The trigger switch is global to
 * Physics, so the fixture restores it after each test.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "support/EngineFixture.h"
#include "support/VectorMatchers.h"

using namespace engine;

namespace {
// A layer number for SetLayer, not a mask; the tests get the matching mask by name through
// GetMask.
constexpr int ENEMY = 6;

class PhysicsQueryTest : public testsupport::EngineTest {
 protected:
  // The name has to be defined before a test asks GetMask for "Enemy".
  PhysicsQueryTest() { Layers::Define(ENEMY, "Enemy"); }
  // Done in the destructor so that it also happens when a failed ASSERT leaves the test early.
  ~PhysicsQueryTest() override { Physics::SetQueriesHitTriggers(true); }

  // The box is centred on its position: with the default size, a box at z = 5 has its faces at 4.5
  // and 5.5. The distances below rest on this.
  static BoxCollider* Box(const std::string& name, Vec3 position, Vec3 size = Vec3(1.0f), int layer = Layers::Default) {
    GameObject* g = GameObject::Create(name);
    g->SetLayer(layer);
    g->transform().SetPosition(position);
    auto* box = g->AddComponent<BoxCollider>();
    box->size = size;
    return box;
  }

  /// Name of the object hit by a ray, or "" on a miss.
  static std::string RayName(Vec3 origin, Vec3 direction, float maxDistance = Mathf::Infinity,
                             unsigned mask = Layers::DefaultRaycastMask) {
    RaycastHit hit;
    if (!Physics::Raycast(origin, direction, hit, maxDistance, mask)) return "";
    return hit.gameObject()->name();
  }
};

void ExpectVecNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
  testsupport::ExpectNear(actual, expected, tolerance);
}
}  // namespace

TEST_F(PhysicsQueryTest, RaycastReportsTheNearestHitWithPointNormalAndDistance) {
  // The nearest box is neither first nor last to be created, so creation order cannot give the
  // right answer. "aside" is closer still, but spans x from 2.5 to 3.5 and the ray runs along x =
  // 0.
  Box("far", {0, 0, 20});
  Box("near", {0, 0, 5});
  Box("middle", {0, 0, 10});
  Box("aside", {3, 0, 2});

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit));  // direction need not be unit length
  EXPECT_EQ(hit.gameObject()->name(), "near");
  EXPECT_EQ(hit.transform(), &hit.collider->transform());
  // The distance is in world units: 5 - 0.5 = 4.5. Counted in lengths of the direction (0, 0, 2)
  // it would be 2.25.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  ExpectVecNear(hit.point, {0, 0, 4.5f});
  ExpectVecNear(hit.normal, {0, 0, -1});

  // From the other side the far box is nearest, its normal faces the ray.
  ASSERT_TRUE(Physics::Raycast({0, 0, 30}, {0, 0, -1}, hit));
  EXPECT_EQ(hit.gameObject()->name(), "far");
  ExpectVecNear(hit.normal, {0, 0, 1});

  // A hit beyond maxDistance is no hit, and a miss clears the hit record.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.4f));
  // The record still held the far box from the cast before, so null shows that the failed cast
  // wrote to it.
  EXPECT_EQ(hit.collider, nullptr);
  // 4.4 and 4.6 lie on either side of the near face at 4.5.
  EXPECT_EQ(RayName({0, 0, 0}, {0, 0, 1}, 4.6f), "near");
  EXPECT_EQ(RayName({0, 0, 0}, {0, 1, 0}), "");
  EXPECT_EQ(RayName({0, 0, 0}, {0, 0, 0}), "");  // no direction, no ray
}

TEST_F(PhysicsQueryTest, LayerMasksChooseWhatARayCanHit) {
  // All three stand in one line, so the mask alone decides the answer. A box whose layer is masked
  // out does not block the ray either: the Enemy mask reaches z = 9 through both others.
  Box("ignored", {0, 0, 3}, Vec3(1.0f), Layers::IgnoreRaycast);
  Box("wall", {0, 0, 6});
  Box("enemy", {0, 0, 9}, Vec3(1.0f), ENEMY);

  struct Case {
    const char* what;
    unsigned mask;
    const char* expected;
  };
  const Case cases[] = {
      {"default mask leaves out Ignore Raycast", Layers::DefaultRaycastMask, "wall"},
      {"every layer", ~0u, "ignored"},
      {"Enemy only passes Default walls", Layers::GetMask({"Enemy"}), "enemy"},
      {"Default only", Layers::GetMask({"Default"}), "wall"},
      {"a layer nobody is on", 1u << 9, ""},
      {"no layer", 0u, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(RayName({0, 0, 0}, {0, 0, 1}, 100.0f, c.mask), c.expected) << c.what;
}

TEST_F(PhysicsQueryTest, DisabledInactiveAndDestroyedCollidersAreNeverHit) {
  struct Case {
    const char* what;
    std::function<void(BoxCollider*, GameObject* parent)> hide;
    std::function<void(BoxCollider*, GameObject* parent)> show;  // empty: cannot come back
  };
  const Case cases[] = {
      {"collider disabled", [](BoxCollider* c, GameObject*) { c->SetEnabled(false); },
       [](BoxCollider* c, GameObject*) { c->SetEnabled(true); }},
      {"object inactive", [](BoxCollider* c, GameObject*) { c->gameObject()->SetActive(false); },
       [](BoxCollider* c, GameObject*) { c->gameObject()->SetActive(true); }},
      {"parent inactive", [](BoxCollider*, GameObject* p) { p->SetActive(false); },
       [](BoxCollider*, GameObject* p) { p->SetActive(true); }},
      {"object marked for destruction", [](BoxCollider* c, GameObject*) { Destroy(c->gameObject()); }, nullptr},
      {"parent marked for destruction", [](BoxCollider*, GameObject* p) { Destroy(p); }, nullptr},
  };
  // Stands behind the front box in each case. Getting "back" shows that the ray still works and
  // passed just the hidden box.
  Box("back", {0, 0, 10});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* parent = GameObject::Create("parent");
    BoxCollider* front = Box("front", {0, 0, 5});
    front->transform().SetParent(&parent->transform());
    ASSERT_EQ(RayName({0, 0, 0}, {0, 0, 1}), "front");

    c.hide(front, parent);
    // Nothing steps between hiding and asking, so an object marked for destruction must drop out
    // of queries while it still exists.
    EXPECT_EQ(RayName({0, 0, 0}, {0, 0, 1}), "back");
    // The back box begins at z = 9.5, far out of this sphere's reach, so only the front box could
    // make this true.
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 5}, 0.1f));
    if (c.show) {
      c.show(front, parent);
      EXPECT_EQ(RayName({0, 0, 0}, {0, 0, 1}), "front");
      // The cases without a show have already destroyed their front box; this clears the others,
      // so that the next case does not start with two.
      Destroy(parent);
    }
    host.Step();  // the destroyed ones go now
    EXPECT_EQ(RayName({0, 0, 0}, {0, 0, 1}), "back");
  }
}

TEST_F(PhysicsQueryTest, ShapesFollowTheirObjectWithoutAFrameStep) {
  GameObject* root = GameObject::Create("root");
  BoxCollider* box = Box("box", {0, 0, 5});
  box->transform().SetParent(&root->transform());
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

  box->transform().SetPosition({0, 0, 8});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);

  // Moving the parent moves the child's shape too.
  root->transform().SetPosition({0, 0, -2});
  // The box keeps its local z of 8 under a root at -2: its centre is at 6 and its near face at
  // 5.5.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);

  // Out of the old place entirely.
  root->transform().SetPosition({10, 0, 0});
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  // The root is back at z = 0 and 10 along x, which puts the box at (10, 0, 8).
  EXPECT_TRUE(Physics::CheckSphere({10, 0, 8}, 0.2f));
}

TEST_F(PhysicsQueryTest, ADisabledColliderMovedWhileAwayComesBackWhereItsObjectIs) {
  GameObject* root = GameObject::Create("root");
  BoxCollider* box = Box("box", {0, 0, 5});
  box->transform().SetParent(&root->transform());
  // Spans x from 2.5 to 3.5, clear of the rays along x = 0 that look for the moving box.
  BoxCollider* still = Box("still", {3, 0, 5});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));

  box->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit)) << "a disabled collider is hit by no ray";
  EXPECT_FALSE(Physics::CheckSphere({0, 0, 5}, 0.2f));
  root->transform().SetPosition({0, 0, 3});  // the parent moves while the box is away
  // Its new place is 5 + 3 = 8, and moving the parent must not bring a disabled collider back
  // there.
  EXPECT_FALSE(Physics::CheckSphere({0, 0, 8}, 0.2f));
  box->SetEnabled(true);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
  // Enabling must place the shape afresh, with nothing left where it was when it was disabled.
  EXPECT_FALSE(Physics::CheckSphere({0, 0, 5}, 0.2f));

  // The collider that never moved is where it was through all of this.
  ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, still);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

// Each shape stands at the origin and most rays start 10 away, so the expected distance is 10 less
// the shape's reach towards the ray.
TEST_F(PhysicsQueryTest, RotationScaleAndCentreShapeTheCollider) {
  struct Case {
    const char* what;
    std::function<void(GameObject*)> build;
    Vec3 origin, direction;
    float distance;  // -1: miss
  };
  const Case cases[] = {
      {"box scaled along x",
       [](GameObject* g) {
         g->AddComponent<BoxCollider>();
         // Half of 4 is 2, so the ray meets the box at 10 - 2 = 8.
         g->transform().SetLocalScale({4, 1, 1});
       },
       {-10, 0, 0},
       {1, 0, 0},
       8.0f},
      {"scaled box turned 90 degrees now long along z",
       [](GameObject* g) {
         g->AddComponent<BoxCollider>();
         g->transform().SetLocalScale({4, 1, 1});
         // The turn about y swings the long side from x to z. Without it the ray would meet a half
         // side of 0.5, at 9.5.
         g->transform().SetEulerAngles({0, 90, 0});
       },
       {0, 0, -10},
       {0, 0, 1},
       8.0f},
      {"box turned 45 degrees meets the ray with its edge",
       [](GameObject* g) {
         g->AddComponent<BoxCollider>()->size = {2, 2, 2};
         // The half side is 1, so the upright edge is sqrt(2), about 1.414, from the centre and is
         // met at about 8.586.
         g->transform().SetEulerAngles({0, 45, 0});
       },
       {0, 0, -10},
       {0, 0, 1},
       10.0f - std::sqrt(2.0f)},
      {"negative scale is a size",
       [](GameObject* g) {
         g->AddComponent<BoxCollider>();
         // The half width is 0.5 * 2 = 1; the sign must not turn the box inside out or make it
         // vanish.
         g->transform().SetLocalScale({-2, 1, 1});
       },
       {-10, 0, 0},
       {1, 0, 0},
       9.0f},
      {"centre is scaled and rotated with the object",
       [](GameObject* g) {
         g->AddComponent<BoxCollider>()->center = {1, 0, 0};
         g->transform().SetLocalScale({2, 2, 2});
         // The centre moves 1 * 2 = 2 to z = -2 and the half side is 1, so the near face is at z =
         // -3, 7 from the start.
         g->transform().SetEulerAngles({0, 90, 0});  // local +x now points to world -z
       },
       {0, 0, -10},
       {0, 0, 1},
       10.0f - 2.0f - 1.0f},
      {"sphere radius takes the largest scale",
       [](GameObject* g) {
         g->AddComponent<SphereCollider>()->radius = 0.5f;
         // The ray runs along x, where the scale is 1, yet the radius is 0.5 * 3 = 1.5: a sphere
         // stays round under uneven scale.
         g->transform().SetLocalScale({1, 3, 1});
       },
       {-10, 0, 0},
       {1, 0, 0},
       8.5f},
      {"capsule along z: height along z",
       [](GameObject* g) {
         auto* c = g->AddComponent<CapsuleCollider>();
         c->direction = 2;
         c->radius = 0.5f;
         // The height includes the round ends: the capsule reaches from z = -2 to 2. Were they
         // added on top, the distance would be 7.5.
         c->height = 4.0f;
       },
       {0, 0, -10},
       {0, 0, 1},
       8.0f},
      {"capsule along z is thin along y",
       [](GameObject* g) {
         auto* c = g->AddComponent<CapsuleCollider>();
         c->direction = 2;
         // The straight part ends at 2 - 0.5 = 1.5, so the ray at z = 1.4 still meets the full
         // radius of 0.5. A capsule standing along y would be missed there.
         c->height = 4.0f;
       },
       {0, -10, 1.4f},
       {0, 1, 0},
       9.5f},
      {"capsule height scales with its axis, radius with the others",
       [](GameObject* g) {
         auto* c = g->AddComponent<CapsuleCollider>();
         c->radius = 0.5f;
         c->height = 2.0f;
         // The height becomes 2 * 3 = 6, so the lower end is at y = -3 and the ray travels 7.
         g->transform().SetLocalScale({2, 3, 1});
       },
       {0, -10, 0},
       {0, 1, 0},
       7.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* g = GameObject::Create("shape");
    c.build(g);
    RaycastHit hit;
    const bool got = Physics::Raycast(c.origin, c.direction, hit, 100.0f);
    if (c.distance < 0.0f) {
      EXPECT_FALSE(got);
    } else {
      ASSERT_TRUE(got);
      EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
    }
    Destroy(g);
    // Lets the destroyed shape go, so that the next one stands alone at the origin.
    host.Step();
  }
}

TEST_F(PhysicsQueryTest, ARayStartingInsideAShapeDoesNotHitIt) {
  Box("around", {0, 0, 0}, {4, 4, 4});
  Box("behind", {0, 0, 10});
  EXPECT_EQ(RayName({0, 0, 0}, {0, 0, 1}), "behind");
  // The ray leaves through the face at z = -2, but a face met from inside does not count.
  EXPECT_EQ(RayName({0, 0, 0}, {0, 0, -1}), "");
  EXPECT_EQ(RayName({0, 0, -5}, {0, 0, 1}), "around");
}

TEST_F(PhysicsQueryTest, CheckSphereTestsExactShapesOnTheMaskedLayers) {
  GameObject* bot = GameObject::Create("bot");
  bot->SetLayer(ENEMY);
  bot->AddComponent<SphereCollider>()->radius = 0.5f;
  Box("crate", {10, 0, 0});  // unit box on Default
  const unsigned enemy = Layers::GetMask({"Enemy"});

  struct Case {
    const char* what;
    Vec3 center;
    float radius;
    unsigned mask;
    bool expected;
  };
  // The bot's radius 0.5 and the sphere's 1 reach 1.5, so centres 1.2 apart overlap and 1.6 apart
  // do not. A small sphere wholly inside counts too, as shapes are solid. The crate's corner is at
  // (10.5, 0.5, 0.5): an offset of 0.3 on each axis is about 0.52 away, beyond the radius 0.5,
  // while 0.2 is about 0.35 and touches.
  const Case cases[] = {
      {"overlapping the bot, Enemy mask", {0, 0, 1.2f}, 1.0f, enemy, true},
      {"overlapping the bot, Default mask", {0, 0, 1.2f}, 1.0f, Layers::GetMask({"Default"}), false},
      {"just out of reach of the bot", {0, 0, 1.6f}, 1.0f, enemy, false},
      {"inside the bot", {0, 0, 0}, 0.1f, enemy, true},
      {"crate on the default mask", {10, 0, 1.2f}, 1.0f, Layers::DefaultRaycastMask, true},
      {"crate on the Enemy mask", {10, 0, 1.2f}, 1.0f, enemy, false},
      // Inside the crate's bounding box corner but clear of the box itself.
      {"near the crate's corner, apart", {10.8f, 0.8f, 0.8f}, 0.5f, ~0u, false},
      {"at the crate's corner, touching", {10.7f, 0.7f, 0.7f}, 0.5f, ~0u, true},
      {"empty space", {5, 0, 0}, 1.0f, ~0u, false},
  };
  for (const Case& c : cases) EXPECT_EQ(Physics::CheckSphere(c.center, c.radius, c.mask), c.expected) << c.what;
}

TEST_F(PhysicsQueryTest, FilteringSurvivesDisableEnableAndFollowsLayerChanges) {
  BoxCollider* enemy = Box("enemy", {0, 0, 5}, Vec3(1.0f), ENEMY);
  const unsigned defaultOnly = Layers::GetMask({"Default"});
  const unsigned enemyOnly = Layers::GetMask({"Enemy"});

  // The second round begins after the object was set inactive and active again, so the layer
  // filter is checked after both ways of coming back.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    enemy->SetEnabled(false);
    enemy->SetEnabled(true);
    EXPECT_EQ(RayName({0, 0, 0}, {0, 0, 1}, 100.0f, defaultOnly), "");
    EXPECT_EQ(RayName({0, 0, 0}, {0, 0, 1}, 100.0f, enemyOnly), "enemy");
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 5}, 1.0f, defaultOnly));
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 5}, 1.0f, enemyOnly));
    enemy->gameObject()->SetActive(false);
    enemy->gameObject()->SetActive(true);
  }

  enemy->gameObject()->SetLayer(Layers::IgnoreRaycast);
  // The layer changed on a live collider, with no disabling to refresh it; the default mask must
  // leave it out at once.
  EXPECT_EQ(RayName({0, 0, 0}, {0, 0, 1}), "");
  EXPECT_EQ(RayName({0, 0, 0}, {0, 0, 1}, 100.0f, ~0u), "enemy");
  enemy->gameObject()->SetLayer(Layers::Default);
  EXPECT_EQ(RayName({0, 0, 0}, {0, 0, 1}, 100.0f, defaultOnly), "enemy");
}

TEST_F(PhysicsQueryTest, TriggersAreHitOnlyWhileQueriesHitTriggers) {
  Box("trigger", {0, 0, 3})->isTrigger = true;
  Box("wall", {0, 0, 6});
  EXPECT_EQ(RayName({0, 0, 0}, {0, 0, 1}), "trigger");
  EXPECT_TRUE(Physics::CheckSphere({0, 0, 3}, 0.1f));
  // One switch governs both kinds of query, and triggers already in the scene obey it from the
  // next query on.
  Physics::SetQueriesHitTriggers(false);
  EXPECT_EQ(RayName({0, 0, 0}, {0, 0, 1}), "wall");
  EXPECT_FALSE(Physics::CheckSphere({0, 0, 3}, 0.1f));
}

TEST_F(PhysicsQueryTest, BoundsAreTheWorldBoxOfTheCurrentShape) {
  BoxCollider* box = Box("box", {1, 2, 3}, {2, 2, 2});
  box->transform().SetEulerAngles({0, 45, 0});
  Vec3 min, max;
  box->GetBounds(min, max);
  // A 2 by 2 square turned by 45 degrees reaches sqrt(2) from its centre along x and z. The height
  // is untouched: y runs from 1 to 3.
  const float r = std::sqrt(2.0f);
  ExpectVecNear(min, {1 - r, 1, 3 - r});
  ExpectVecNear(max, {1 + r, 3, 3 + r});

  box->transform().SetLocalScale({1, 2, 1});
  box->GetBounds(min, max);
  EXPECT_NEAR(max.y - min.y, 4.0f, 1e-3f);

  // A disabled collider gives zero for both corners rather than its last bounds, so a caller
  // cannot tell it from a point at the origin by the bounds alone. The tolerance of 0 asks for
  // exact zeros.
  box->SetEnabled(false);
  box->GetBounds(min, max);
  ExpectVecNear(min, {0, 0, 0}, 0.0f);
  ExpectVecNear(max, {0, 0, 0}, 0.0f);
}
