// EyeTrainingSystem on a hand-built layout: a parent rectangle of a chosen size (or
// none), a 100 x 100 ball anchored at its centre, the two dropdowns and the labels,
// stepped through the headless host with a fixed frame time.

#include "game/eyetraining/EyeTrainingSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"
#include "support/VectorMatchers.h"

namespace {

using aimwell::EyeTrainingSystem;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using testsupport::ExpectNear;
using Mode = EyeTrainingSystem::TrainingMode;

// Drives EyeTrainingSystem through its calls, its dropdowns and stepped frames, and compares the
// ball, labels and timers with values worked out by hand. Each test calls Build and then usually
// steps the host; StartAt brings a chosen exercise up to its first frame, and tests that try
// several layouts call Teardown between them. A frame places the ball from the pattern time or
// target held before that frame, so tests read those first, step, and compare afterwards.
constexpr float POSITION_TOLERANCE = 0.01f;  // layout units

// What the ball hangs under. Only Rect gives the system an area to measure; with the other two it
// falls back to patternScale on both axes.
enum class Parent { Rect, PlainObject, None };

// The pointers are plain references to engine objects, refilled by each Build and stale after
// Teardown. The host is kept between builds, so a frame time set for one case also holds for the
// next.
class EyeTrainingSystemTest : public testsupport::EngineTest {
 protected:
  // Builds the screen; the system's set-up runs on the first stepped frame.
  void Build(Vec2 parentSize = {1920.0f, 1080.0f}, Parent parent = Parent::Rect) {
    // Stays null for Parent::None, which makes the ball a root object of its own.
    GameObject* holder = nullptr;
    if (parent == Parent::Rect) {
      auto* area = Root("Area")->AddComponent<engine::RectTransform>();
      area->SetSize(parentSize);
      holder = area->gameObject();
    } else if (parent == Parent::PlainObject) {
      holder = Root("Holder");
    }
    GameObject* ballObject = holder ? GameObject::Create("Ball", holder) : Root("Ball");
    ball = ballObject->AddComponent<engine::RectTransform>();
    ball->SetSize({100.0f, 100.0f});
    ballImage = ballObject->AddComponent<engine::Image>();
    // Black is in none of the system's colours, so a red ball later proves that set-up coloured
    // it.
    ballImage->color = Color::Black();

    colors = Root("Colors")->AddComponent<engine::Dropdown>();
    // A leftover entry: the exact list expected after set-up shows that the options are replaced,
    // not appended to.
    colors->AddOptions({"scene entry"});
    speeds = Root("Speeds")->AddComponent<engine::Dropdown>();
    modeLabel = Root("ModeLabel")->AddComponent<engine::Text>();
    modeLabel->text = "scene text";
    timerLabel = Root("TimerLabel")->AddComponent<engine::Text>();

    // The references below are assigned after the component is added, which works because set-up
    // waits for the first stepped frame. Stepping before they are assigned would run set-up
    // without them.
    system = Root("EyeTraining")->AddComponent<EyeTrainingSystem>();
    system->ballRect = ball;
    system->colorDropdown = colors;
    system->speedDropdown = speeds;
    system->modeLabel = modeLabel;
    system->timerLabel = timerLabel;
  }

  /// Destroys what Build made, so the next case starts afresh.
  void Teardown() {
    // A ball built under a holder is not in this list and goes with its parent. The step
    // afterwards lets the destruction take effect before the next Build.
    for (GameObject* root : _roots) engine::Destroy(root);
    _roots.clear();
    host.Step();
  }

  /// Makes the next frame the first of `mode`: the first exercise's is the set-up
  /// frame; any other is reached with Next after it.
  void StartAt(Mode mode) {
    // No step here, so the caller's first step is both set-up and first pattern frame. For the
    // other exercises set-up has used up a frame, but the change of exercise then resets the
    // pattern time and the countdown.
    if (mode == Mode::VerticalWaves) return;
    host.Step();
    while (system->currentMode() != mode) system->NextMode();
  }

  Vec2 BallPosition() const { return ball->anchoredPosition; }

  EyeTrainingSystem* system = nullptr;
  engine::RectTransform* ball = nullptr;
  engine::Image* ballImage = nullptr;
  engine::Dropdown* colors = nullptr;
  engine::Dropdown* speeds = nullptr;
  engine::Text* modeLabel = nullptr;
  engine::Text* timerLabel = nullptr;

 private:
  // Records each root for Teardown. An object created without going through here or under one of
  // these roots would survive into the next case.
  GameObject* Root(const char* name) { return _roots.emplace_back(GameObject::Create(name)); }
  std::vector<GameObject*> _roots;
};

TEST_F(EyeTrainingSystemTest, SetUpFillsTheDropdownsAndStartsRedAtOneX) {
  Build();
  host.Step();
  EXPECT_EQ(colors->options, (std::vector<std::string>{"Red", "Blue", "Green", "Yellow", "Cyan"}));
  EXPECT_EQ(speeds->options, (std::vector<std::string>{"0.5x", "1x", "2x", "3x", "4x", "5x"}));
  EXPECT_EQ(speeds->value(), 1);
  EXPECT_EQ(ballImage->color, Color(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(system->currentSpeedMultiplier(), 1.0f);
  EXPECT_EQ(system->currentMode(), Mode::VerticalWaves);
  // Set-up and the first countdown happen in the same frame, so one frame time is already gone.
  EXPECT_EQ(system->levelTimeRemaining(), 25.0f - host.frameTime());
  // The mode label keeps the scene's text until the first change of exercise.
  EXPECT_EQ(modeLabel->text, "scene text");

  // The dropdowns' selections reach the system.
  colors->SetValue(3);
  // Index 3 is yellow; 235/255 and 4/255 are the 0.92156863 and 0.015686275 used in the colour
  // table test.
  EXPECT_EQ(ballImage->color, Color(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f));
  speeds->SetValue(5);
  EXPECT_EQ(system->currentSpeedMultiplier(), 5.0f);
  speeds->SetValue(0);
  EXPECT_EQ(system->currentSpeedMultiplier(), 0.5f);
}

TEST_F(EyeTrainingSystemTest, DropdownsOutlivingTheSystemNoLongerReachIt) {
  Build();
  host.Step();
  // Destroys only the component. The dropdowns and the ball live on, so a selection still wired to
  // the system would recolour the ball.
  engine::Destroy(system);
  host.Step();
  colors->SetValue(2);
  speeds->SetValue(4);
  // Still the red of set-up, although index 2 would have made it green.
  EXPECT_EQ(ballImage->color, Color(1, 0, 0, 1));
}

TEST_F(EyeTrainingSystemTest, ColourAndSpeedTablesWithIndexesOutsideThem) {
  Build();
  host.Step();
  const struct {
    int index;
    Color colour;
  } colourCases[] = {
      {0, {1, 0, 0, 1}}, {1, {0, 0, 1, 1}},   {2, {0, 1, 0, 1}},    {3, {1, 0.92156863f, 0.015686275f, 1}},
      {4, {0, 1, 1, 1}}, {5, Color::White()}, {-1, Color::White()}, {1000, Color::White()}};
  for (const auto& c : colourCases) {
    system->OnColorChanged(c.index);
    EXPECT_EQ(ballImage->color, c.colour) << "colour index " << c.index;
  }
  const struct {
    int index;
    float multiplier;
  } speedCases[] = {{0, 0.5f}, {1, 1.0f}, {2, 2.0f}, {3, 3.0f}, {4, 4.0f}, {5, 5.0f}, {6, 1.0f}, {-1, 1.0f}};
  for (const auto& c : speedCases) {
    // Index 3 sets 3x, so a fallback to 1x is seen as a real change rather than a value left from
    // the previous case. For index 3 itself this first call makes no difference.
    system->OnSpeedChanged(3);  // away from the expected value first
    system->OnSpeedChanged(c.index);
    EXPECT_EQ(system->currentSpeedMultiplier(), c.multiplier) << "speed index " << c.index;
  }
}

// Each half-axis is half the parent, less a tenth of its size as margin, less half the ball, and
// never below 0. For 1920 x 1080 that is 960 - 192 - 50 = 718 and 540 - 108 - 50 = 382; for a
// width of 120 it is 60 - 12 - 50 = -2, so 0.
TEST_F(EyeTrainingSystemTest, AllowedAreaOfTheParent) {
  const struct {
    Vec2 parent;
    Parent kind;
    float patternScale;
    Vec2 expected;
  } cases[] = {
      {{1920, 1080}, Parent::Rect, 400, {718, 382}},
      {{1280, 720}, Parent::Rect, 400, {462, 238}},
      {{120, 1080}, Parent::Rect, 400, {0, 382}},  // margins and ball fill the width
      {{100, 100}, Parent::Rect, 400, {0, 0}},     // and both axes
      {{0, 0}, Parent::Rect, 400, {0, 0}},
      {{0, 0}, Parent::PlainObject, 400, {400, 400}},  // the parent is no layout rectangle
      {{0, 0}, Parent::None, 400, {400, 400}},
      {{0, 0}, Parent::None, 250, {250, 250}},
  };
  for (const auto& c : cases) {
    Build(c.parent, c.kind);
    system->patternScale = c.patternScale;
    // Asked before any frame has run: the result needs only ballRect and patternScale, not set-up.
    ExpectNear(system->GetAllowedScale(), c.expected);
    Teardown();
  }
}

// At pattern time 0 the cosine in x is 1 and the sine in y is 0. The x amplitude is the smaller of
// patternScale and the allowed half-width: 718 is cut to 400, while a width of 800 gives 400 - 80
// - 50 = 270, which is used as it is.
TEST_F(EyeTrainingSystemTest, EveryPatternStartsAtItsRightHandExtreme) {
  const struct {
    Vec2 parent;
    float expectedX;
  } areas[] = {{{1920, 1080}, 400}, {{800, 1080}, 270}};  // Ax above and below patternScale
  const Mode patterns[] = {Mode::VerticalWaves, Mode::HorizontalWaves, Mode::StellarTrail, Mode::InfinityTrail,
                           Mode::CircularTrail};
  for (const auto& area : areas)
    for (Mode mode : patterns) {
      Build(area.parent);
      StartAt(mode);
      // For VerticalWaves no frame has run yet, so this is simply where Build left the ball.
      ExpectNear(BallPosition(), {0.0f, 0.0f});  // the change of exercise put it on the centre
      host.Step();
      SCOPED_TRACE(std::string(EyeTrainingSystem::ModeName(mode)) + " in " + std::to_string(area.parent.x));
      ExpectNear(BallPosition(), {area.expectedX, 0.0f}, POSITION_TOLERANCE);
      // The first frame's position comes from the counter before its increment.
      EXPECT_FLOAT_EQ(system->movementTimeCounter(), host.frameTime() * 2.0f);
      Teardown();
    }
}

TEST_F(EyeTrainingSystemTest, PatternsFollowTheirFormulas) {
  Build();
  // Amplitudes for a 1920 x 1080 parent with patternScale 400. StellarTrail and CircularTrail
  // reach the full allowed 382 in y; the other three stay below it.
  const struct {
    Mode mode;
    float (*x)(float);
    float (*y)(float);
  } cases[] = {
      {Mode::VerticalWaves, [](float t) { return std::cos(0.5f * t) * 400.0f; },
       [](float t) { return std::sin(3.0f * t) * 320.0f; }},
      {Mode::HorizontalWaves, [](float t) { return std::cos(3.0f * t) * 400.0f; },
       [](float t) { return std::sin(0.5f * t) * 240.0f; }},
      {Mode::StellarTrail, [](float t) { return std::pow(std::cos(t), 3.0f) * 400.0f; },
       [](float t) { return std::pow(std::sin(t), 3.0f) * 382.0f; }},
      {Mode::InfinityTrail, [](float t) { return std::cos(t) * 400.0f; },
       [](float t) { return std::sin(2.0f * t) * 200.0f; }},
      {Mode::CircularTrail, [](float t) { return std::cos(t) * 400.0f; }, [](float t) { return std::sin(t) * 382.0f; }},
  };
  host.Step();
  for (const auto& c : cases) {
    while (system->currentMode() != c.mode) system->NextMode();
    SCOPED_TRACE(std::string(EyeTrainingSystem::ModeName(c.mode)));
    Vec2 extent{0.0f};
    for (int frame = 0; frame < 200; ++frame) {  // 3.3 s: more than one period of every curve
      // Read before the step, because the frame places the ball from this value and only then
      // advances it.
      const float t = system->movementTimeCounter();
      host.Step();
      ExpectNear(BallPosition(), {c.x(t), c.y(t)}, 0.05f);
      extent = glm::max(extent, glm::abs(BallPosition()));
    }
    // Every x formula peaks at t = 0, so x(0) is the amplitude. The ball was sampled at or within
    // a frame of that peak.
    EXPECT_NEAR(extent.x, c.x(0.0f), 1.0f);
  }
}

TEST_F(EyeTrainingSystemTest, CurvesOnA1920By1080Parent) {
  // CircularTrail runs on an ellipse of half-axes 400 and 382; VerticalWaves swings 320 up and down.
  const struct {
    Mode mode;
    Vec2 halfAxes;
  } cases[] = {{Mode::CircularTrail, {400, 382}}, {Mode::VerticalWaves, {400, 320}}};
  for (const auto& c : cases) {
    Build({1920, 1080});
    StartAt(c.mode);
    Vec2 extent{0.0f};
    // At 2 units of pattern time per second, cos(0.5t) repeats after 4 pi units, about 6.3 s. The
    // tolerance of 1 below covers peaks that fall between two frames.
    for (int frame = 0; frame < 60 * 7; ++frame) {  // 7 s: a whole period of the slow axis
      host.Step();
      extent = glm::max(extent, glm::abs(BallPosition()));
    }
    ExpectNear(extent, c.halfAxes, 1.0f);
    Teardown();
  }
}

TEST_F(EyeTrainingSystemTest, AZeroAxisKeepsTheBallOnTheCentreLine) {
  Build({120.0f, 1080.0f});  // Ax = 0, Ay = 382
  host.Step();
  // Listed in cycle order, so each search only moves forward. The 4 s spent on each stay well
  // inside its duration, so no exercise ends by itself.
  for (Mode mode : {Mode::VerticalWaves, Mode::StellarTrail, Mode::CircularTrail, Mode::FlickPulse, Mode::FreeBall}) {
    while (system->currentMode() != mode) system->NextMode();
    float largestY = 0.0f;
    for (int frame = 0; frame < 240; ++frame) {
      host.Step();
      // Exact equality holds because an amplitude of 0 wipes out x whatever the curve or random
      // point. The target is checked too, since the two random exercises steer by it.
      EXPECT_EQ(BallPosition().x, 0.0f) << EyeTrainingSystem::ModeName(mode);
      EXPECT_EQ(system->targetPosition().x, 0.0f) << EyeTrainingSystem::ModeName(mode);
      largestY = std::max(largestY, std::fabs(BallPosition().y));
    }
    // Without this a ball stuck on the centre would pass.
    EXPECT_GT(largestY, 10.0f) << EyeTrainingSystem::ModeName(mode) << " still moves along y";
  }
}

TEST_F(EyeTrainingSystemTest, NoLayoutParentUsesThePatternScale) {
  for (Parent kind : {Parent::PlainObject, Parent::None}) {
    Build({0, 0}, kind);
    StartAt(Mode::CircularTrail);
    Vec2 extent{0.0f};
    for (int frame = 0; frame < 240; ++frame) {  // 4 s: more than one turn (pi s)
      host.Step();
      extent = glm::max(extent, glm::abs(BallPosition()));
    }
    // A true circle: with no area to measure, both axes take the default patternScale instead of
    // the 718 and 382 of a layout parent.
    ExpectNear(extent, {400.0f, 400.0f}, 1.0f);
    Teardown();
  }
}

TEST_F(EyeTrainingSystemTest, PreviousAndNextWrapAroundWithTheirDurations) {
  Build();
  host.Step();
  system->PreviousMode();
  EXPECT_EQ(system->currentMode(), Mode::FreeBall);
  // The two random exercises last 60 s, the five patterns 25 s. No frame runs between the change
  // and the check, so the full duration is still there.
  EXPECT_EQ(system->levelTimeRemaining(), 60.0f);
  EXPECT_EQ(modeLabel->text, "Free Ball");
  system->NextMode();
  EXPECT_EQ(system->currentMode(), Mode::VerticalWaves);
  EXPECT_EQ(system->levelTimeRemaining(), 25.0f);
  EXPECT_EQ(modeLabel->text, "Vertical Waves");

  const struct {
    Mode mode;
    const char* label;
    float duration;
  } cycle[] = {{Mode::HorizontalWaves, "Horizontal Waves", 25}, {Mode::StellarTrail, "Stellar Trail", 25},
               {Mode::InfinityTrail, "Infinity Trail", 25},     {Mode::CircularTrail, "Circular Trail", 25},
               {Mode::FlickPulse, "Flick Pulse", 60},           {Mode::FreeBall, "Free Ball", 60},
               {Mode::VerticalWaves, "Vertical Waves", 25}};
  for (const auto& step : cycle) {
    // Gives the position, pattern time and countdown something to lose, so the checks below see a
    // real reset.
    host.Step(7);  // away from the centre, time spent
    system->NextMode();
    EXPECT_EQ(system->currentMode(), step.mode);
    EXPECT_EQ(modeLabel->text, step.label);
    EXPECT_EQ(system->levelTimeRemaining(), step.duration);
    EXPECT_EQ(system->movementTimeCounter(), 0.0f);
    // FlickPulse raises this flag on its first jump, so the change from FlickPulse to FreeBall is
    // where the reset shows.
    EXPECT_FALSE(system->returningToCenter());
    ExpectNear(BallPosition(), {0.0f, 0.0f});
  }
  // The cycle above ended on VerticalWaves, so going back gives FreeBall, entry 5, and then
  // FlickPulse, entry 4.
  for (const auto& step : {cycle[5], cycle[4]}) {
    host.Step(7);
    system->PreviousMode();
    EXPECT_EQ(system->currentMode(), step.mode);
    EXPECT_EQ(modeLabel->text, step.label);
    EXPECT_EQ(system->levelTimeRemaining(), step.duration);
  }
}

TEST_F(EyeTrainingSystemTest, TheCountdownLabelAndTheFrameThatReachesZero) {
  Build();
  host.SetFrameTime(0.25f);  // exact in binary: 100 frames make 25 s
  host.Step();
  EXPECT_EQ(timerLabel->text, "TIME: 25s");
  host.Step();
  EXPECT_EQ(timerLabel->text, "TIME: 25s");  // 24.5 rounded up
  host.Step(2);
  // Exactly 24.0 s are left: a whole number is shown as it is, not rounded up to the next.
  EXPECT_EQ(timerLabel->text, "TIME: 24s");
  host.Step(95);  // 99 frames: 0.25 s left
  EXPECT_EQ(system->currentMode(), Mode::VerticalWaves);
  EXPECT_EQ(timerLabel->text, "TIME: 1s");
  EXPECT_EQ(modeLabel->text, "scene text");
  host.Step();  // reaches 0: the label shows it and the exercise changes on this frame
  EXPECT_EQ(timerLabel->text, "TIME: 0s");
  EXPECT_EQ(system->currentMode(), Mode::HorizontalWaves);
  EXPECT_EQ(system->levelTimeRemaining(), 25.0f);
  EXPECT_EQ(modeLabel->text, "Horizontal Waves");
  host.Step();
  EXPECT_EQ(timerLabel->text, "TIME: 25s");

  // Without labels the screen runs the same.
  system->modeLabel = nullptr;
  system->timerLabel = nullptr;
  // One frame of HorizontalWaves has already run, so 99 of these end it and the last belongs to
  // StellarTrail.
  host.Step(100);
  EXPECT_EQ(system->currentMode(), Mode::StellarTrail);
}

TEST_F(EyeTrainingSystemTest, FlickPulseJumpsBetweenTheCentreAndRandomPoints) {
  // The wait is 1 s divided by the multiplier: 1 / 5 = 0.2 s and 1 / 0.5 = 2 s.
  const struct {
    int speedIndex;
    float interval;  // seconds between jumps
  } cases[] = {{5, 0.2f}, {1, 1.0f}, {0, 2.0f}};
  for (const auto& c : cases) {
    Build();
    host.SetFrameTime(1.0f / 100.0f);
    StartAt(Mode::FlickPulse);
    // Comes after StartAt, which has run the set-up frame that connects the dropdowns to the
    // system.
    speeds->SetValue(c.speedIndex);
    SCOPED_TRACE("speed index " + std::to_string(c.speedIndex));
    // The timer starts at 0: the first frame already puts the ball on its target.
    const Vec2 firstTarget = system->targetPosition();
    host.Step();
    ExpectNear(BallPosition(), firstTarget);
    EXPECT_TRUE(system->returningToCenter());
    EXPECT_GT(glm::length(firstTarget), 0.0f);

    std::vector<float> jumps;  // seconds at which the ball moved
    // Starts with the first random point, so even entries are random points and odd ones the
    // centre.
    std::vector<Vec2> places{BallPosition()};
    float seconds = 0.0f;
    while (jumps.size() < 6) {
      const Vec2 before = BallPosition();
      host.Step();
      seconds += host.frameTime();
      if (BallPosition() != before) {
        jumps.push_back(seconds);
        places.push_back(BallPosition());
      }
      // Ends the loop if the ball stops jumping. The slowest case needs about 6 x 2 = 12 s, inside
      // both this limit and the 60 s exercise.
      ASSERT_LT(seconds, 20.0f);
    }
    for (std::size_t i = 1; i < jumps.size(); ++i)
      EXPECT_NEAR(jumps[i] - jumps[i - 1], c.interval, host.frameTime() * 1.01f);
    // Centre and random points take turns; each point lies inside the allowed ellipse.
    for (std::size_t i = 0; i < places.size(); ++i) {
      const Vec2 p = places[i];
      if (i % 2 == 1) {
        ExpectNear(p, {0.0f, 0.0f});
      } else {
        // Random points use the whole allowed ellipse, 718 by 382, and are not cut to patternScale
        // as the patterns are. A point on the edge gives 1; the excess allows for rounding.
        EXPECT_LE((p.x / 718.0f) * (p.x / 718.0f) + (p.y / 382.0f) * (p.y / 382.0f), 1.0001f);
      }
    }
    Teardown();
  }
}

// With frame times that add up exactly, the jump comes in the frame whose time
// brings the wait to 0 (not one later), and changing exercise keeps the wait.
TEST_F(EyeTrainingSystemTest, FlickPulseJumpsWhenTheWaitReachesZero) {
  // 1x waits 1 s, or 4 frames of 0.25 s; 2x waits 0.5 s, or 2 frames.
  const struct {
    int speedIndex;
    int framesPerJump;  // at 0.25 s a frame
  } cases[] = {{1, 4}, {2, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE("speed index " + std::to_string(c.speedIndex));
    Build();
    host.SetFrameTime(0.25f);
    StartAt(Mode::FlickPulse);
    speeds->SetValue(c.speedIndex);
    host.Step();  // the first jump: the wait starts afresh
    for (int jump = 0; jump < 3; ++jump) {
      const Vec2 before = BallPosition();
      host.Step(c.framesPerJump - 1);
      EXPECT_EQ(BallPosition(), before) << "still waiting";
      host.Step();
      // Centre and random points alternate, so two places in a row differ.
      EXPECT_NE(BallPosition(), before) << "jump " << jump;
    }
    // One frame into the next wait; another exercise and back does not restart it.
    host.Step();
    // 0.75 s at 1x and 0.25 s at 2x. Unlike the pattern time and the countdown, this is not reset
    // by a change of exercise.
    const float left = system->flickTimer();
    EXPECT_GT(left, 0.0f);
    system->NextMode();
    system->PreviousMode();
    EXPECT_EQ(system->currentMode(), Mode::FlickPulse);
    EXPECT_EQ(system->flickTimer(), left);
    Teardown();
  }
}

// The pattern time grows by frame time x baseSpeed x the speed's multiplier.
TEST_F(EyeTrainingSystemTest, ThePatternTimeUsesTheBaseSpeed) {
  Build();
  // Differs from the default of 2, so a fixed speed in the system would show.
  system->baseSpeed = 3.0f;
  host.Step();
  speeds->SetValue(2);  // 2x
  const float before = system->movementTimeCounter();
  host.Step(10);
  // 10 frames of 1/60 s x 3 x 2 advance the pattern time by 1.
  EXPECT_NEAR(system->movementTimeCounter() - before, 10 * host.frameTime() * 3.0f * 2.0f, 1e-4f);
}

TEST_F(EyeTrainingSystemTest, FreeBallGlidesAtItsSpeedFromPointToPoint) {
  const struct {
    int speedIndex;
    float unitsPerSecond;
  } cases[] = {{5, 6000.0f}, {1, 1200.0f}, {0, 600.0f}};
  for (const auto& c : cases) {
    Build();
    StartAt(Mode::FreeBall);
    speeds->SetValue(c.speedIndex);
    SCOPED_TRACE("speed index " + std::to_string(c.speedIndex));
    // Distance covered in one frame: 100 units at 5x, 20 at 1x and 10 at 0.5x.
    const float step = c.unitsPerSecond * host.frameTime();
    int glides = 0, arrivals = 0;
    for (int frame = 0; frame < 600; ++frame) {
      const Vec2 before = BallPosition();
      // Taken before the step, because the frame that arrives also picks the next target.
      const Vec2 target = system->targetPosition();
      host.Step();
      const float moved = glm::length(BallPosition() - before);
      // Farther than one step, the ball moves exactly one step; otherwise it lands on the target
      // without overshooting, and that frame's movement may be shorter.
      if (glm::length(target - before) > step) {
        ++glides;
        EXPECT_NEAR(moved, step, 0.01f);
        // Straight towards the target.
        EXPECT_NEAR(glm::length(target - BallPosition()), glm::length(target - before) - step, 0.01f);
      } else {
        ++arrivals;
        ExpectNear(BallPosition(), target);
        EXPECT_NE(system->targetPosition(), target) << "a new target once there";
      }
      const Vec2 next = system->targetPosition();
      EXPECT_LE((next.x / 718.0f) * (next.x / 718.0f) + (next.y / 382.0f) * (next.y / 382.0f), 1.0001f);
    }
    // Both branches must have run, or the checks inside them would prove nothing.
    EXPECT_GT(glides, 0);
    EXPECT_GT(arrivals, 0);
    Teardown();
  }
}

TEST_F(EyeTrainingSystemTest, SpeedChangesThePaceButNotTheDuration) {
  Build();
  host.Step();
  speeds->SetValue(2);  // 2x
  const float before = system->movementTimeCounter();
  const float left = system->levelTimeRemaining();
  host.Step(30);
  // The first 2 is the default baseSpeed, the second the multiplier: half a second adds 2 to the
  // pattern time, while the countdown below loses only 0.5 s.
  EXPECT_NEAR(system->movementTimeCounter() - before, 30 * host.frameTime() * 2.0f * 2.0f, 1e-4f);
  EXPECT_NEAR(left - system->levelTimeRemaining(), 30 * host.frameTime(), 1e-4f);
  // Colour and speed stay across exercises.
  colors->SetValue(4);
  system->NextMode();
  system->PreviousMode();
  EXPECT_EQ(system->currentSpeedMultiplier(), 2.0f);
  EXPECT_EQ(ballImage->color, Color(0, 1, 1, 1));
}

TEST_F(EyeTrainingSystemTest, TheAreaIsMeasuredAfreshEveryFrame) {
  Build({1920, 1080});
  StartAt(Mode::CircularTrail);
  host.Step();
  EXPECT_NEAR(BallPosition().x, 400.0f, POSITION_TOLERANCE);
  auto* area = ball->parentRect();
  area->SetSize({700.0f, 1080.0f});  // Ax = 350 - 70 - 50 = 230
  // One frame has run, so t is no longer 0 and both axes are tested. Only the width changed, so y
  // keeps its 382.
  const float t = system->movementTimeCounter();
  host.Step();
  EXPECT_NEAR(BallPosition().x, std::cos(t) * 230.0f, POSITION_TOLERANCE);
  EXPECT_NEAR(BallPosition().y, std::sin(t) * 382.0f, POSITION_TOLERANCE);
}

TEST_F(EyeTrainingSystemTest, ASeededRunIsReproducible) {
  auto targets = [this](std::uint64_t seed) {
    // Seeded before Build, so that whatever set-up and the changes of exercise draw is part of the
    // repeated sequence.
    engine::Random::Seed(seed);
    Build();
    StartAt(Mode::FreeBall);
    std::vector<Vec2> seen;
    for (int frame = 0; frame < 600; ++frame) {
      host.Step();
      // Keeps a target only when it changes, so the list holds the points drawn and not one entry
      // per frame.
      if (seen.empty() || seen.back() != system->targetPosition()) seen.push_back(system->targetPosition());
    }
    Teardown();
    return seen;
  };
  const auto first = targets(7);
  // At 1x the ball covers 20 units a frame and two points lie at most 2 x 718 = 1436 apart, so a
  // glide takes at most 72 frames and 600 frames hold at least 8 arrivals. This keeps the
  // comparisons below from passing on nearly empty lists.
  EXPECT_GT(first.size(), 5u);
  EXPECT_EQ(targets(7), first);
  EXPECT_NE(targets(8), first);
}

}  // namespace
