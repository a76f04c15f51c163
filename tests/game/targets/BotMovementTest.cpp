/*
 * Runs BotMovement frame by frame and checks how a bot chooses waypoints, turns, walks and stops.
 * Tests place waypoint objects, build a bot that either lists them in its slots or finds them by
 * tag, and step the host; the first step lets the bot start and fill its slots. From then on the
 * bot turns towards its current waypoint, walks once it faces it, and changes waypoint on a timer.
 * Without waypoints it sways about its starting place instead.
 */
#include <cmath>
#include <set>
#include <vector>

#include "engine/core/Time.h"
#include "game/scenes/Scenes.h"
#include "game/targets/BotMovement.h"
#include "support/EngineFixture.h"

namespace {

using aimwell::BotMovement;
using engine::Vec3;

class BotMovementTest : public testsupport::EngineTest {
 protected:
  // Waypoint sets a tag and the bot looks objects up by it, so the tags are defined before a test
  // creates either.
  void SetUp() override { aimwell::DefineTagsAndLayers(); }

  // With `tagged` false the object looks the same but must never be picked up by the tag lookup.
  static engine::GameObject* Waypoint(Vec3 at, bool tagged = true) {
    auto* g = engine::GameObject::Create("Waypoint");
    if (tagged) g->SetTag(aimwell::FINISH_TAG);
    g->transform().SetPosition(at);
    return g;
  }

  /// A bot root at `at` facing +z with a BotMovement; `targets` replaces the default
  /// slots when given.
  static BotMovement* MakeBot(Vec3 at, const std::vector<engine::GameObject*>* targets = nullptr) {
    // The scope stays open until the return, so the slots are replaced while the bot is still
    // being built.
    engine::BuildScope scope;
    auto* root = engine::GameObject::Create("Bot");
    root->transform().SetPosition(at);
    auto* m = root->AddComponent<BotMovement>();
    if (targets) {
      // The default slots are dropped first, so the bot has exactly as many slots as waypoints
      // listed. With no list they stay, to be filled by tag when the bot starts.
      m->targets.clear();
      for (auto* t : *targets) m->targets.emplace_back(t);
    }
    return m;
  }

  static float HorizontalDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
  // Degrees between the bot's rotation and an upright one facing the goal. The height is flattened
  // out so that a goal above or below asks for no pitch. The goal must not be straight above or
  // below the bot, as that leaves no direction to look in.
  static float AngleTo(const engine::Transform& t, Vec3 goal) {
    Vec3 flat = goal - t.position();
    flat.y = 0.0f;
    return engine::Rotation::Angle(t.rotation(), engine::Rotation::LookRotation(flat));
  }
};

TEST_F(BotMovementTest, TurnsInPlaceAndWalksOnlyWhenFacingTheWaypoint) {
  const Vec3 goal{0, 0, -10};  // straight behind the bot
  std::vector<engine::GameObject*> one = {Waypoint(goal)};
  BotMovement* m = MakeBot({0, 0, 0}, &one);
  engine::Transform& t = m->transform();
  host.Step(1);  // Start

  bool walked = false;
  int turningFrames = 0;
  for (int frame = 0; frame < 120; ++frame) {
    const Vec3 before = t.position();
    host.Step(1);
    const float angle = AngleTo(t, goal);
    // Movement is measured over this one frame and compared with the angle left after it, so a
    // step taken during the turn cannot hide in a total.
    const bool moved = engine::Vector3::Distance(before, t.position()) > 1e-5f;
    if (angle > m->moveAngleThreshold) {
      EXPECT_FALSE(moved) << "walked while still " << angle << " degrees off, frame " << frame;
      ++turningFrames;
    }
    walked = walked || moved;
  }
  EXPECT_TRUE(walked);
  // 170 degrees at 360 degrees per second and 60 frames per second: about 28 frames.
  EXPECT_GE(turningFrames, 27);
  EXPECT_LE(turningFrames, 30);
}

TEST_F(BotMovementTest, WithOneWaypointWalksThereAndStays) {
  // Listed in the bot's only slot, or found by its tag: then it fills one of five
  // slots, and a pick may land on an empty one, which the next frame replaces.
  for (bool byTag : {false, true}) {
    SCOPED_TRACE(byTag ? "found by tag" : "listed");
    const Vec3 goal{2, 0, 4};
    engine::GameObject* waypoint = Waypoint(goal);
    std::vector<engine::GameObject*> one = {waypoint};
    BotMovement* m = MakeBot({0, 0, 0}, byTag ? nullptr : &one);
    host.StepSeconds(4.0f);
    // A tag lookup keeps all five slots, four of them empty here, while a listed waypoint gives a
    // single slot.
    ASSERT_EQ(m->targets.size(), byTag ? 5u : 1u);
    EXPECT_LE(HorizontalDistance(m->transform().position(), goal), m->arriveDistance);
    const Vec3 settled = m->transform().position();
    host.StepSeconds(3.0f);
    // Three more seconds cover several waypoint changes, so picking the same waypoint again, or an
    // empty slot, must not set the bot moving.
    EXPECT_LE(engine::Vector3::Distance(m->transform().position(), settled), 1e-4f);
    EXPECT_TRUE(m->GetCurrentTarget() == nullptr || m->GetCurrentTarget() == waypoint);
    if (!byTag) {
      EXPECT_EQ(m->currentTargetIndex(), 0);
    }
    // The loop runs twice in one scene. A tagged waypoint left from the first round would be found
    // by the lookup in the second.
    engine::Destroy(waypoint);
    engine::Destroy(m->gameObject());
    host.Step(1);
  }
}

// A waypoint above or below the bot: approached in height too, but the bot stays
// upright, turns about the vertical only, and arrives by the horizontal distance of
// 0.2 units alone.
TEST_F(BotMovementTest, AHigherOrLowerWaypointIsApproachedUprightAndReachedOnHorizontalDistance) {
  struct Case {
    const char* name;
    Vec3 goal;
  };
  // The four goals combine both height directions with small and large turns, and each is offset
  // sideways so that there is a direction to face.
  for (const Case& c : {Case{"above ahead", {0, 3, 1}}, Case{"below ahead", {0, -3, 1}},
                        Case{"above behind", {2, 4, -3}}, Case{"below to the side", {-3, -2, 0.5f}}}) {
    SCOPED_TRACE(c.name);
    std::vector<engine::GameObject*> one = {Waypoint(c.goal)};
    BotMovement* m = MakeBot({0, 0, 0}, &one);
    engine::Transform& t = m->transform();
    bool arrived = false;
    bool faced = false;
    // The limit of 600 frames, 10 seconds, ends the loop if the bot never arrives; the assertion
    // after it then reports that.
    for (int frame = 0; frame < 600 && !arrived; ++frame) {
      host.Step(1);
      EXPECT_NEAR(t.up().y, 1.0f, 1e-4f) << "frame " << frame;  // never pitched or rolled
      faced = faced || AngleTo(t, c.goal) <= 10.0f;
      arrived = HorizontalDistance(t.position(), c.goal) <= 0.2f;
    }
    ASSERT_TRUE(arrived);
    EXPECT_TRUE(faced) << "it turned to face the waypoint before it walked";
    const Vec3 p = t.position();
    EXPECT_GT(std::fabs(p.y), 0.5f) << "the straight line to the waypoint changes height";
    // The height still missing shrinks with the horizontal distance. For {-3, -2, 0.5} that
    // distance is about 3.04, so stopping 0.2 short leaves about 0.2 / 3.04 * 2 = 0.13 of height.
    EXPECT_GT(std::fabs(c.goal.y - p.y), 0.1f) << "arrival is horizontal: it stops short of the height";
    host.Step(30);
    EXPECT_LT(engine::Vector3::Distance(t.position(), p), 1e-5f) << "arrived, it stays where it arrived";
    engine::Destroy(t.gameObject());
    engine::Destroy(one[0]);
    host.Step(1);
  }
}

TEST_F(BotMovementTest, PicksFiveOfMoreTaggedWaypointsAndLeavesSlotsEmptyWithFewer) {
  struct Case {
    int tagged;
    std::size_t filled;
  };
  // Eight tagged waypoints are more than the five slots hold; three fill the first three slots and
  // leave the last two null.
  for (Case c : {Case{8, 5}, Case{3, 3}}) {
    SCOPED_TRACE(c.tagged);
    std::set<engine::GameObject*> all;
    for (int i = 0; i < c.tagged; ++i) all.insert(Waypoint({static_cast<float>(10 * i), 0, 20}));
    Waypoint({0, 0, -20}, false);  // untagged: never a waypoint
    BotMovement* m = MakeBot({0, 0, 0});
    host.Step(1);
    ASSERT_EQ(m->targets.size(), 5u);
    std::set<engine::GameObject*> used;
    for (std::size_t i = 0; i < m->targets.size(); ++i) {
      engine::GameObject* t = m->targets[i].get();
      if (i < c.filled) {
        ASSERT_NE(t, nullptr);
        // Membership in `all` also excludes the untagged waypoint, which was never added to the
        // set.
        EXPECT_TRUE(all.count(t));
        used.insert(t);
      } else {
        EXPECT_EQ(t, nullptr);
      }
    }
    // The set drops duplicates, so a waypoint placed in two slots would make it smaller than
    // `filled`.
    EXPECT_EQ(used.size(), c.filled) << "each waypoint once";
    for (auto* w : all) engine::Destroy(w);
    engine::Destroy(m->gameObject());
    host.Step(1);
  }
}

TEST_F(BotMovementTest, ChangesWaypointEveryHalfToOneAndAHalfSeconds) {
  // The waypoints lie at least 40 units out in different directions, which keeps the bot
  // travelling while the timer is observed.
  std::vector<engine::GameObject*> far = {Waypoint({-40, 0, 40}), Waypoint({40, 0, 40}), Waypoint({0, 0, -40})};
  BotMovement* m = MakeBot({0, 0, 0}, &far);
  host.Step(1);
  int index = m->currentTargetIndex();
  float lastChange = engine::Time::time();
  int changes = 0;
  for (int frame = 0; frame < 600; ++frame) {
    host.Step(1);
    // Only a change of index is seen. Picking the same slot again would join two legs into one,
    // for example 1 s + 1 s = 2 s, and break the upper limit, so each pick has to differ from the
    // last.
    if (m->currentTargetIndex() == index) continue;
    const float gap = engine::Time::time() - lastChange;
    EXPECT_GE(gap, 0.5f - 1e-3f);
    // The timer is only looked at once per frame, so a leg can run up to 1/60 s over; the 1e-3
    // allows for rounding.
    EXPECT_LE(gap, 1.5f + 1.0f / 60.0f + 1e-3f);
    index = m->currentTargetIndex();
    lastChange = engine::Time::time();
    ++changes;
  }
  EXPECT_GE(changes, 6);  // 10 s at no more than 1.5 s a leg
}

TEST_F(BotMovementTest, SwaysAroundItsStartWithoutWaypoints) {
  BotMovement* m = MakeBot({1, 0, 5});
  // The bot is turned before its first step, so the sway has to follow its own right-hand
  // direction and not the world's x axis.
  m->transform().SetRotation(engine::Rotation::Euler(0, 90, 0));  // right is -z
  host.Step(1);
  float lowest = 0.0f, highest = 0.0f;
  for (int frame = 0; frame < 240; ++frame) {
    host.Step(1);
    // The expected offset is a triangle wave between -2 and 2, driven by the engine's clock and
    // not by time since the bot started. If time * speed is 5, r is 5, s is (8 - 5) - 2 = 1 and z
    // is 5 - 1 = 4.
    const float r = engine::Mathf::Repeat(engine::Time::time() * m->speed, 8.0f);
    const float s = (r <= 4.0f ? r : 8.0f - r) - 2.0f;
    const Vec3 p = m->transform().position();
    EXPECT_NEAR(p.x, 1.0f, 1e-4f);
    EXPECT_NEAR(p.z, 5.0f - s, 1e-3f) << "frame " << frame;
    // Right is -z here, so 5 - z recovers the offset s.
    lowest = std::min(lowest, 5.0f - p.z);
    highest = std::max(highest, 5.0f - p.z);
  }
  EXPECT_NEAR(lowest, -2.0f, 0.1f);
  EXPECT_NEAR(highest, 2.0f, 0.1f);
}

TEST_F(BotMovementTest, AnUndefinedTagLeavesTheWaypointsAlone) {
  engine::GameObject* w = Waypoint({0, 0, 10});
  std::vector<engine::GameObject*> one = {w};
  BotMovement* m = MakeBot({0, 0, 0}, &one);
  // The lookup must leave the list as it was: neither emptied nor grown to the five slots asked
  // for.
  m->AssignTargetsFromTag("NoSuchTag", 5);
  ASSERT_EQ(m->targets.size(), 1u);
  EXPECT_EQ(m->targets[0].get(), w);
}

TEST_F(BotMovementTest, ADisabledBotStaysAndNeverLooksForWaypoints) {
  Waypoint({0, 0, 10});
  BotMovement* m = MakeBot({0, 0, 0});
  // Disabling it before the first frame keeps it from starting, so the tagged waypoint is never
  // looked up and the slots stay empty.
  m->SetEnabled(false);
  host.StepSeconds(1.0f);
  EXPECT_EQ(m->transform().position(), Vec3(0, 0, 0));
  EXPECT_FALSE(m->AnyNonNullTarget());
}

TEST_F(BotMovementTest, ADestroyedWaypointIsReplacedWithoutMoving) {
  engine::GameObject* a = Waypoint({0, 0, 10});
  engine::GameObject* b = Waypoint({0, 0, -10});
  std::vector<engine::GameObject*> two = {a, b};
  BotMovement* m = MakeBot({0, 0, 0}, &two);
  host.Step(1);
  // Which of the two is picked first is random, so the test asks the bot for its current one.
  engine::Destroy(m->GetCurrentTarget());
  host.Step(1);  // destroyed at the end of this frame
  const Vec3 before = m->transform().position();
  host.Step(1);  // finds an empty slot: picks again, no movement
  EXPECT_EQ(m->transform().position(), before);
  // One of the two slots is now empty and a pick may land on it. Thirty frames leave room for
  // repeated picks until the remaining waypoint is chosen.
  host.Step(30);
  EXPECT_NE(m->GetCurrentTarget(), nullptr);
}

}  // namespace
