/*
 * Checks how a transform's world values follow from its own local ones and its parent's, and what
 * changes when the parent or the sibling order does. Each test builds a small hierarchy of game
 * objects under the engine fixture, sets local or world values, and reads the others back. Vectors
 * are compared with a tolerance, since rotations bring rounding.
 */
#include <cmath>

#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"
#include "support/VectorMatchers.h"

using namespace engine;

namespace {
using testsupport::ExpectNear;
class TransformTest : public testsupport::EngineTest {};
}  // namespace

TEST_F(TransformTest, WorldValuesComposeThroughTheHierarchy) {
  GameObject* body = GameObject::Create("body");
  GameObject* view = GameObject::Create("view", body);
  body->transform().SetPosition({1, 0, 0});
  // The turn maps local +z to +x, so the child's offset (0, 1.6, 0.5) becomes (0.5, 1.6, 0), and
  // adding (1, 0, 0) gives (1.5, 1.6, 0).
  body->transform().SetRotation(Rotation::Euler(0, 90, 0));  // facing +x
  view->transform().SetLocalPosition({0, 1.6f, 0.5f});
  ExpectNear(view->transform().position(), {1.5f, 1.6f, 0});
  ExpectNear(view->transform().forward(), {1, 0, 0});
  ExpectNear(view->transform().right(), {0, 0, -1});
  ExpectNear(view->transform().up(), {0, 1, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldPoseOrLocalLayout) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  a->transform().SetPosition({10, 0, 0});
  b->transform().SetPosition({1, 2, 3});
  // true keeps the world position, so local x becomes 1 - 10 = -9; false, further down, keeps the
  // local one, so world x becomes 10 + 1 = 11.
  b->transform().SetParent(&a->transform(), true);
  ExpectNear(b->transform().position(), {1, 2, 3});
  ExpectNear(b->transform().localPosition(), {-9, 2, 3});
  b->transform().SetParent(nullptr, true);
  b->transform().SetLocalPosition({1, 2, 3});
  b->transform().SetParent(&a->transform(), false);
  ExpectNear(b->transform().position(), {11, 2, 3});
}

TEST_F(TransformTest, SiblingOrder) {
  GameObject* p = GameObject::Create("p");
  GameObject* a = GameObject::Create("a", p);
  GameObject* b = GameObject::Create("b", p);
  GameObject* c = GameObject::Create("c", p);
  // The order becomes c, a, b, which moves b from index 1 to 2.
  c->transform().SetAsFirstSibling();
  EXPECT_EQ(p->transform().GetChild(0)->gameObject(), c);
  EXPECT_EQ(p->transform().GetChild(1)->gameObject(), a);
  EXPECT_EQ(b->transform().GetSiblingIndex(), 2);
}

TEST_F(TransformTest, EulerAnglesReadBackInZeroTo360) {
  GameObject* g = GameObject::Create("g");
  g->transform().SetLocalEulerAngles({-10, 0, 0});
  Vec3 e = g->transform().localEulerAngles();
  EXPECT_NEAR(e.x, 350.0f, 1e-3f);
  EXPECT_NEAR(e.y, 0.0f, 1e-3f);
}
