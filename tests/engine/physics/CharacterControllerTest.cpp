/*
 * Drives a capsule-shaped character controller against box colliders and checks where it ends up,
 * which contact flags it reports and what velocity it measures. Tests either call Move directly,
 * which gives exact displacements without gravity, or add a Walker, which turns a velocity into
 * one Move per frame as the host steps. Expected positions follow from the block faces, the
 * capsule radius and the skin width, so changing the sizes in Block or Player calls shifts the
 * numbers in the tests.
 */
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
// Player gives this to the capsule, and the expected stopping points subtract it: a wall face at x
// = 1 stops the centre near x = 0.5.
constexpr float RADIUS = 0.5f;

/// Walks with a fixed horizontal velocity under gravity, the way a player body does.
class Walker : public Component {
 public:
  Vec3 walk{0.0f};
  float verticalSpeed = 0.0f;
  // Found in Awake and used in Update without a null check, so the object needs its
  // CharacterController before the Walker is added. Player sees to that.
  CharacterController* controller = nullptr;

  void Awake() override { controller = GetComponent<CharacterController>(); }
  void Update() override {
    const float dt = Time::deltaTime();
    // On the ground the fall speed goes back to a small downward value, not to zero, so the next
    // move still presses on the floor and finds it. Without the reset, gravity would add up for as
    // long as the body stands. At 60 frames a second the move is then about (0.5 + 0.16) / 60 =
    // 0.011 m down.
    if (controller->isGrounded() && verticalSpeed < 0.0f) verticalSpeed = -0.5f;
    verticalSpeed -= 9.81f * dt;
    // Move takes a displacement, not a velocity, hence the factor dt.
    controller->Move((walk + Vec3(0, verticalSpeed, 0)) * dt);
  }
};

class CharacterControllerTest : public testsupport::EngineTest {
 protected:
  CharacterControllerTest() { host.Step(); }  // a frame time for velocity

  // The position is the box's centre and the size its full extent: a wall at x = 1.5 that is 1
  // wide has its near face at x = 1.
  static GameObject* Block(const std::string& name, Vec3 position, Vec3 size) {
    GameObject* g = GameObject::Create(name);
    g->transform().SetPosition(position);
    g->AddComponent<BoxCollider>()->size = size;
    return g;
  }
  /// A floor whose top is at y = 0.
  static GameObject* Floor() { return Block("floor", {0, -0.5f, 0}, {40, 1, 40}); }

  /// A player body whose position is at its feet: a 2 m capsule of radius 0.5.
  static CharacterController* Player(Vec3 feet) {
    GameObject* g = GameObject::Create("player");
    g->transform().SetPosition(feet);
    auto* c = g->AddComponent<CharacterController>();
    c->radius = RADIUS;
    c->height = 2.0f;
    // Half the height above the origin, so the capsule spans y = 0 to 2 in the object's own space
    // and the origin is at the feet.
    c->center = {0, 1, 0};
    return c;
  }
};
}  // namespace

TEST_F(CharacterControllerTest, FallsOntoAFloorAndStaysGrounded) {
  Floor();
  CharacterController* player = Player({0, 3, 0});
  player->gameObject()->AddComponent<Walker>();

  host.Step();
  EXPECT_FALSE(player->isGrounded());
  EXPECT_LT(player->velocity().y, 0.0f);
  // Falling 3 m takes about 0.78 s, or 47 frames, so 120 leaves ample room while still ending a
  // fall that never lands.
  ASSERT_TRUE(host.StepUntil([&] { return player->isGrounded(); }, 120));

  for (int frame = 0; frame < 60; ++frame) {
    host.Step();
    // Checked on every frame, because a grounded state that flickers would pass a single check at
    // the end.
    ASSERT_TRUE(player->isGrounded()) << "frame " << frame;
    EXPECT_TRUE(player->collisionFlags() & CollisionBelow);
  }
  const float y = player->transform().position().y;
  EXPECT_GE(y, -1e-3f);
  // The body may rest above the floor by its skin width, with a little tolerance.
  EXPECT_LE(y, player->skinWidth + 0.02f);
  // The Walker still asks for a downward move each frame; the velocity reflects the distance
  // actually covered.
  EXPECT_NEAR(Vector3::Magnitude(player->velocity()), 0.0f, 0.05f);
}

TEST_F(CharacterControllerTest, SlidesAlongAWallKeepingTheTangentialPart) {
  Floor();
  Block("wall", {1.5f, 1, 0}, {1, 4, 40});  // face at x = 1
  CharacterController* player = Player({0, 0.05f, 0});

  unsigned flags = 0;
  // The flags of all moves are gathered, so the wall contact counts whichever move reports it. The
  // 30 moves ask for 3 m on each axis: z gets all of it, while x stops near 0.5.
  for (int i = 0; i < 30; ++i) flags |= player->Move({0.1f, 0, 0.1f});
  const Vec3 p = player->transform().position();
  EXPECT_LE(p.x, 1.0f - RADIUS + 1e-3f);
  EXPECT_GE(p.x, 1.0f - RADIUS - player->skinWidth - 0.01f);
  EXPECT_NEAR(p.z, 3.0f, 0.05f);
  EXPECT_NEAR(p.y, 0.05f, 1e-3f);
  EXPECT_TRUE(flags & CollisionSides);
  // Level moves within skin of the floor still count as grounded.
  EXPECT_TRUE(player->isGrounded());
}

TEST_F(CharacterControllerTest, PushingStraightIntoAWallGivesAboutZeroVelocity) {
  Floor();
  Block("wall", {1.5f, 1, 0}, {1, 4, 40});
  CharacterController* player = Player({0, 0, 0});
  // At 5 m/s for 60 frames this asks for 5 m, but only about 0.5 m is free before the wall.
  player->gameObject()->AddComponent<Walker>()->walk = {5, 0, 0};

  host.Step(60);
  EXPECT_TRUE(player->isGrounded());
  EXPECT_TRUE(player->collisionFlags() & CollisionSides);
  EXPECT_NEAR(Vector3::Magnitude(player->velocity()), 0.0f, 0.05f);
  EXPECT_LE(player->transform().position().x, 1.0f - RADIUS + 1e-3f);
  EXPECT_NEAR(player->transform().position().z, 0.0f, 1e-3f);
}

TEST_F(CharacterControllerTest, StepsOutOfOverlapsBeforeMoving) {
  struct Case {
    const char* what;
    Vec3 blockPosition, blockSize;
    Vec3 feet;
    Vec3 move;
    Vec3 expectedFeet;
  };
  // The wall's face is at x = 0.2, 0.3 into a capsule standing at x = 0.
  const Case cases[] = {
      {"wall cutting into its side, moving along it",
       {0.7f, 1, 0},
       {1, 4, 4},
       {0, 0.5f, 0},
       {0, 0, 0.01f},
       {0.2f - RADIUS, 0.5f, 0.01f}},
      {"wall cutting into its side, moving away from it",
       {0.7f, 1, 0},
       {1, 4, 4},
       {0, 0.5f, 0},
       {-0.3f, 0, 0},
       {0.2f - RADIUS - 0.3f, 0.5f, 0}},
      {"wall cutting into its side, moving into it",
       {0.7f, 1, 0},
       {1, 4, 4},
       {0, 0.5f, 0},
       {0.3f, 0, 0},
       {0.2f - RADIUS, 0.5f, 0}},
      {"sunk 0.4 into the floor", {0, -0.5f, 0}, {10, 1, 10}, {0, -0.4f, 0}, {0, 0, 0.01f}, {0, 0, 0.01f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* block = Block("block", c.blockPosition, c.blockSize);
    CharacterController* player = Player(c.feet);
    // Overlap is resolved first and the move applied from there. With the wall face at 0.2 the
    // centre is pushed to 0.2 - 0.5 = -0.3; moving away then reaches -0.6, while moving into the
    // wall stays at -0.3.
    player->Move(c.move);
    const Vec3 p = player->transform().position();
    EXPECT_NEAR(p.x, c.expectedFeet.x, 0.01f);
    EXPECT_NEAR(p.y, c.expectedFeet.y, 0.01f);
    EXPECT_NEAR(p.z, c.expectedFeet.z, 0.01f);
    // The next case builds its block and player around the same spot, so leftovers would collide
    // with them.
    Destroy(block);
    Destroy(player->gameObject());
    host.Step();
  }
}

TEST_F(CharacterControllerTest, DoesNotTunnelThroughAThinWallAtALargeStep) {
  Block("thin wall", {0, 1, 5}, {10, 4, 0.05f});  // near face at z = 4.975
  CharacterController* player = Player({0, 0, 0});
  // The step is 400 times the wall's thickness, so a test of the end position alone would find no
  // overlap. The path has to be swept.
  player->Move({0, 0, 20});
  float z = player->transform().position().z;
  EXPECT_LE(z, 4.975f - RADIUS + 1e-3f);
  EXPECT_GE(z, 4.975f - RADIUS - player->skinWidth - 0.01f);

  // A second push from right against it gets no further.
  player->Move({0, 0, 20});
  EXPECT_LE(player->transform().position().z, 4.975f - RADIUS + 1e-3f);

  // Sideways along it is still free.
  player->Move({3, 0, 0});
  EXPECT_NEAR(player->transform().position().x, 3.0f, 1e-3f);
}

TEST_F(CharacterControllerTest, SlopeLimitSeparatesGroundFromWalls) {
  struct Case {
    float slopeDegrees;
    bool grounded;
    unsigned flag;
  };
  // The controller keeps its default slope limit, which these cases expect to lie between 30 and
  // 60 degrees.
  const Case cases[] = {{0.0f, true, CollisionBelow}, {30.0f, true, CollisionBelow}, {60.0f, false, CollisionSides}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slopeDegrees);
    GameObject* ramp = Block("ramp", {0, -0.5f, 0}, {20, 1, 20});
    ramp->transform().SetEulerAngles({0, 0, c.slopeDegrees});
    CharacterController* player = Player({0, 4, 0});
    unsigned flags = CollisionNone;
    // Lowers the player 0.1 at a time and stops at the first contact, so the flags are those of
    // that one move. The flat case needs about 40 moves for its 4 m.
    for (int i = 0; i < 100 && flags == CollisionNone; ++i) flags = player->Move({0, -0.1f, 0});
    EXPECT_EQ(player->isGrounded(), c.grounded);
    EXPECT_EQ(flags, c.flag);
    Destroy(ramp);
    Destroy(player->gameObject());
    host.Step();
  }
}

TEST_F(CharacterControllerTest, ItsCapsuleIsNoColliderAndItsOwnCollidersDoNotBlockIt) {
  Block("wall", {0, 1, 10}, {4, 4, 1});
  CharacterController* player = Player({0, 0, 0});
  RaycastHit hit;
  // The ray passes through the player at z = 0 on its way to the wall at z = 10, which shows that
  // the controller's capsule is invisible to it.
  ASSERT_TRUE(Physics::Raycast({0, 1, -5}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject()->name(), "wall");

  // A collider on the player's own object (a hitbox) overlaps the capsule but does
  // not push it; rays do hit the hitbox.
  auto* hitbox = player->gameObject()->AddComponent<CapsuleCollider>();
  hitbox->center = {0, 1, 0};
  player->Move({0, 0, 1});
  // Being pushed out of its own hitbox would show up as a shift in x or y, or as a z other than 1.
  EXPECT_NEAR(player->transform().position().x, 0.0f, 1e-4f);
  EXPECT_NEAR(player->transform().position().y, 0.0f, 1e-4f);
  EXPECT_NEAR(player->transform().position().z, 1.0f, 1e-4f);
  ASSERT_TRUE(Physics::Raycast({0, 1, -5}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject()->name(), "player");
}

TEST_F(CharacterControllerTest, VelocityIsTheLastDisplacementOverTheFrameTime) {
  CharacterController* player = Player({0, 0, 0});
  player->Move({0, 0, 0.5f});
  // 0.5 m in a frame of 1/60 s is 30 m/s.
  EXPECT_NEAR(player->velocity().z, 0.5f * 60.0f, 0.01f);

  // A move below minMoveDistance does not move at all.
  player->Move({0, 0, player->minMoveDistance * 0.5f});
  EXPECT_NEAR(player->transform().position().z, 0.5f, 1e-6f);
  // The ignored move still resets the velocity, which would otherwise stay at 30.
  EXPECT_EQ(player->velocity(), Vec3(0.0f));

  // Paused: the move happens, the velocity is zero rather than infinite.
  Time::SetTimeScale(0.0f);
  // The step gives the new time scale a frame to take effect, so the move below sees a frame time
  // of zero.
  host.Step();
  player->Move({0, 0, 1});
  EXPECT_NEAR(player->transform().position().z, 1.5f, 1e-5f);
  EXPECT_EQ(player->velocity(), Vec3(0.0f));
}
