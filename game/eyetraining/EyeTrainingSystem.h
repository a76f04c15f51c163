#pragma once
// EyeTrainingSystem: the whole eye-training screen. A coloured ball moves inside its
// parent rectangle for the player's eyes to follow, in seven exercises that run one
// after the other without end: five smooth patterns (two waves, three closed curves),
// jumps between the centre and random points, and straight glides from one random
// point to the next. Each exercise lasts a fixed time, counted down on a label; the
// player can skip forwards and backwards, pick the ball's colour and speed from two
// dropdowns, and leave the screen.
//
// Positions are the ball's offset in layout units from its anchor, which the scene
// puts at the centre of the parent: (0, 0) is the centre, x right, y up. The area the
// ball may use is measured afresh every time it is needed, so a resized window
// changes the patterns at once. Random points come from the engine's seeded Random.
// The chosen colour and speed are kept in the preference store ("EyeTraining_Color",
// "EyeTraining_Speed", the dropdown indices), so the screen opens as it was left.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"

namespace engine {
class Dropdown;
class RectTransform;
class Text;
}  // namespace engine

namespace aimwell {

class EyeTrainingSystem : public engine::Component {
 public:
  /// The exercises, in the order of their cycle (distinct from the session manager's modes).
  enum class TrainingMode : std::int32_t {
    VerticalWaves = 0,
    HorizontalWaves = 1,
    StellarTrail = 2,
    InfinityTrail = 3,
    CircularTrail = 4,
    FlickPulse = 5,
    FreeBall = 6,
  };
  static constexpr std::int32_t MODE_COUNT = 7;

  /// The colour dropdown's entries in list order; OnColorChanged maps their indexes.
  static constexpr const char* COLOR_OPTIONS[] = {"Red", "Blue", "Green", "Yellow", "Cyan"};
  /// The speed dropdown's entries in list order; OnSpeedChanged maps their indexes.
  static constexpr const char* SPEED_OPTIONS[] = {"0.5x", "1x", "2x", "3x", "4x", "5x"};

  // Set in the scene.
  /// The ball; it carries the Image whose colour is set. Its parent's rectangle bounds the moves.
  engine::Ref<engine::RectTransform> ballRect;
  engine::Ref<engine::Dropdown> colorDropdown;
  engine::Ref<engine::Dropdown> speedDropdown;
  /// Optional: the current exercise's name, written from the first change of exercise on.
  engine::Ref<engine::Text> modeLabel;
  /// Optional: the countdown of the current exercise.
  engine::Ref<engine::Text> timerLabel;
  float baseSpeed = 2.0f;              // pattern time gained per second at speed 1x
  float patternScale = 400.0f;         // layout units: largest amplitude; also sets the glide speed
  float screenMarginPercent = 0.1f;    // fraction of the parent's width and height kept free at each edge
  float baseFlickDelay = 1.0f;         // seconds between two jumps of FlickPulse at 1x
  float standardModeDuration = 25.0f;  // seconds, the five pattern exercises
  float intenseModeDuration = 60.0f;   // seconds, FlickPulse and FreeBall

  /// The next exercise (after FreeBall: VerticalWaves), restarted from the centre.
  void NextMode();
  /// The previous exercise (before VerticalWaves: FreeBall), restarted from the centre.
  void PreviousMode();
  /// Leaves the screen: loads the scene of that name (an unknown name is logged).
  void ChangeScene(std::string_view sceneName);
  static constexpr const char* COLOR_KEY = "EyeTraining_Color";
  static constexpr const char* SPEED_KEY = "EyeTraining_Speed";
  /// Where Escape leaves to, when no dropdown list is open; empty: Escape only closes lists.
  std::string backSceneName;
  /// The "Cancel" action (Escape): closes an open list, else leaves to backSceneName.
  void OnCancel(const engine::InputValue& value);
  /// The colour dropdown's selection: the ball takes the colour of that entry (white outside the list).
  void OnColorChanged(std::int32_t index);
  /// The speed dropdown's selection: the speed factor of that entry (1 outside the list).
  void OnSpeedChanged(std::int32_t index);

  /// The ball colour of a colour entry, opacity 1; white for an index outside the list.
  static engine::Color ColorForIndex(std::int32_t index);
  /// The speed factor of a speed entry; 1 for an index outside the list.
  static float SpeedForIndex(std::int32_t index);
  /// The enumeration name of an exercise ("VerticalWaves"); "" for a value outside it.
  static std::string_view ModeName(TrainingMode mode);
  /// The text the mode label shows for an exercise ("Vertical Waves").
  static std::string ModeLabelText(TrainingMode mode);

  // Internal state, readable for tests and tools.
  TrainingMode currentMode() const { return _currentMode; }
  float levelTimeRemaining() const { return _levelTimeRemaining; }
  float movementTimeCounter() const { return _movementTimeCounter; }
  float currentSpeedMultiplier() const { return _currentSpeedMultiplier; }
  float flickTimer() const { return _flickTimer; }
  engine::Vec2 targetPosition() const { return _targetPosition; }
  bool returningToCenter() const { return _returningToCenter; }
  /// Half-extent (Ax, Ay) of the area the ball may use, in layout units: the parent's
  /// half size less the margins and half the ball, never negative; (patternScale,
  /// patternScale) when the ball or its parent rectangle is missing.
  engine::Vec2 GetAllowedScale() const;

  void Start() override;
  void Update() override;

 private:
  void InitializeUI();
  void ResetMode();
  void MoveBall();
  void HandleLevelTimer();
  void MoveLinearlyToTarget();
  void HandleFlickPulse();
  void UpdateModeLabel();
  void SetBallPosition(engine::Vec2 position);
  /// A uniformly random point of the unit circle scaled by the allowed area.
  engine::Vec2 RandomPointInArea() const;

  float _flickTimer = 0.0f;  // seconds until the next jump of FlickPulse; kept across exercises
  TrainingMode _currentMode = TrainingMode::VerticalWaves;
  float _movementTimeCounter = 0.0f;  // pattern time, the argument of the pattern formulas
  float _currentSpeedMultiplier = 1.0f;
  engine::Vec2 _targetPosition{0.0f, 0.0f};  // FlickPulse and FreeBall, layout units
  bool _returningToCenter = false;           // FlickPulse: on the target, back to the centre at the next jump
  float _levelTimeRemaining = 0.0f;          // seconds left in the current exercise

  // Our handlers on the dropdowns, which may outlive this component.
  engine::Subscription _colorSubscription;
  engine::Subscription _speedSubscription;
};

}  // namespace aimwell
