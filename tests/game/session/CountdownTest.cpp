// The countdown lasts what the session length says, for any frame rate the options
// accept, and ends in the very frame in which the time runs out.

#include <cmath>
#include <ostream>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/scenes/Scenes.h"
#include "game/session/Gamedatamanager.h"
#include "support/SessionFixture.h"

namespace {

using aimwell::Gamedatamanager;
using GameState = Gamedatamanager::GameState;

// Runs whole sessions through the frame loop at a fixed frame time and counts the frames until the
// manager leaves Playing. The fixture supplies the manager from the startup scene and an empty
// game scene. The parameterized suite compares the counted time with the configured length, while
// the plain tests cover a countdown that lands on zero exactly and the defaults of a manager built
// by hand.
class CountdownTest : public testsupport::SessionTest {
 protected:
  void SetUp() override {
    manager = LoadInit();
    ASSERT_NE(manager, nullptr);
    RegisterEmptyScene(aimwell::GAME_SCENE);
  }

  // Frames of `1/hz` seconds until the session is over.
  long long FramesOfSession(int hz, float seconds) {
    // Frame time and length are both set before StartSession, so the session begins with them.
    host.SetFrameTime(1.0f / static_cast<float>(hz));
    manager->defaultGameDuration = seconds;
    manager->StartSession();
    long long frames = 0;
    // The cap of a tenth more plus ten frames makes a countdown that never ends fail instead of
    // hang: 1 Hz for 3 s gives 3 + 10 = 13 frames.
    const long long limit = static_cast<long long>(seconds * static_cast<float>(hz) * 1.1f) + 10;
    while (manager->CurrentState() == GameState::Playing && frames < limit) {
      host.Step(1);
      ++frames;
    }
    return frames;
  }

  Gamedatamanager* manager = nullptr;
};

struct LengthCase {
  int hz;
  float seconds;
};
void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.hz << " Hz, " << c.seconds << " s"; }

class SessionLengthTest : public CountdownTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(SessionLengthTest, LastsWhatItSaysWithinOneFrame) {
  const LengthCase c = GetParam();
  const long long frames = FramesOfSession(c.hz, c.seconds);
  const double played = static_cast<double>(frames) / c.hz;
  EXPECT_EQ(manager->CurrentState(), GameState::GameOver);
  // At 7 Hz, 1.5 s is 10.5 frames, so 10 or 11 frames pass and 12 (1.71 s) does not.
  EXPECT_NEAR(played, c.seconds, 1.0 / c.hz) << frames << " frames";
}

// Long sessions and tiny frames are where float rounding adds up: near 20000 s neighbouring floats
// lie about 0.002 s apart, against a frame of 0.0167 s.
INSTANTIATE_TEST_SUITE_P(Rates, SessionLengthTest,
                         ::testing::Values(LengthCase{60, 60.0f}, LengthCase{240, 60.0f}, LengthCase{100000, 5.0f},
                                           LengthCase{100000, 0.5f}, LengthCase{60, 20000.0f}, LengthCase{1, 3.0f},
                                           LengthCase{7, 1.5f}, LengthCase{144, 3600.0f}));

TEST_F(CountdownTest, EndsInTheFrameInWhichTheTimeReachesExactlyZero) {
  std::vector<float> timer;
  // Added before StartSession, so the full time raised at the start is collected too.
  manager->OnTimerUpdated.Add([&](float t) { timer.push_back(t); });
  // 0.25 s frames sum to 60 exactly: the 240th frame leaves 0 s.
  const long long frames = [&] {
    // 0.25 is exact in binary, so the subtractions from 60 do not round and the last value can be
    // compared with plain equality.
    host.SetFrameTime(0.25f);
    manager->StartSession();
    long long n = 0;
    while (manager->CurrentState() == GameState::Playing && n < 300) {
      host.Step(1);
      ++n;
    }
    return n;
  }();
  EXPECT_EQ(frames, 240);
  ASSERT_FALSE(timer.empty());
  EXPECT_EQ(timer.back(), 0.0f);
  EXPECT_EQ(timer.size(), 241u);  // the full time at the start, then one per frame
  EXPECT_EQ(manager->CurrentState(), GameState::GameOver);
}

TEST_F(CountdownTest, AManagerWithoutTheStartupSceneLastsSixtySeconds) {
  engine::GameObject* object = engine::GameObject::Create("Lone manager");
  Gamedatamanager* lone = object->AddComponent<Gamedatamanager>();
  EXPECT_EQ(lone->defaultGameDuration, 60.0f);
  EXPECT_EQ(lone->currentWeapon, Gamedatamanager::WeaponType::Pistol);
  EXPECT_EQ(lone->currentMode, Gamedatamanager::TrainingMode::Flicking);
}

}  // namespace
