/*
 * Moves a ball through a cycle of eye exercises inside its parent rectangle. Each Update places
 * the ball for the current mode and then runs down the level timer, which switches to the next
 * mode at zero. The wave and trail modes compute the position from a running time counter, while
 * FlickPulse and FreeBall work toward a random target position. Colour and speed come from two
 * dropdowns, whose choices are stored in PlayerPrefs and applied again at the next start.
 */
#include "game/eyetraining/EyeTrainingSystem.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace aimwell {

using engine::Color;
using engine::Vec2;

namespace {

// Entries pair with COLOR_OPTIONS by index, so both lists must keep the same order. A missing
// entry would still compile and give transparent black.
constexpr std::array<Color, std::size(EyeTrainingSystem::COLOR_OPTIONS)> BALL_COLORS{{
    {1.0f, 0.0f, 0.0f, 1.0f},                 // Red
    {0.0f, 0.0f, 1.0f, 1.0f},                 // Blue
    {0.0f, 1.0f, 0.0f, 1.0f},                 // Green
    {1.0f, 0.92156863f, 0.015686275f, 1.0f},  // Yellow (255, 235, 4)
    {0.0f, 1.0f, 1.0f, 1.0f},                 // Cyan
}};
// Entries pair with SPEED_OPTIONS by index. They must stay above zero, because HandleFlickPulse
// divides by the chosen one.
constexpr std::array<float, std::size(EyeTrainingSystem::SPEED_OPTIONS)> SPEED_MULTIPLIERS{0.5f, 1.0f, 2.0f,
                                                                                           3.0f, 4.0f, 5.0f};
// ModeName indexes this with the enumeration value, so the order must follow TrainingMode.
constexpr std::array<std::string_view, EyeTrainingSystem::MODE_COUNT> MODE_NAMES{
    "VerticalWaves", "HorizontalWaves", "StellarTrail", "InfinityTrail", "CircularTrail", "FlickPulse", "FreeBall"};

// The mode label's replacements, applied in this order to the enumeration name.
constexpr std::pair<std::string_view, std::string_view> LABEL_REPLACEMENTS[] = {
    {"Trail", " Trail"}, {"Waves", " Waves"}, {"FlickPulse", "Flick Pulse"}, {"FreeBall", "Free Ball"}};

// The search resumes after the inserted text. " Trail" itself contains "Trail", so resuming at the
// match would loop forever; "StellarTrail" matches at 7 and continues at 13, the end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

bool IsIntense(EyeTrainingSystem::TrainingMode mode) {
  return mode == EyeTrainingSystem::TrainingMode::FlickPulse || mode == EyeTrainingSystem::TrainingMode::FreeBall;
}

}  // namespace

// An index outside the table, such as a stale saved one, gives white instead of reading past the
// array.
Color EyeTrainingSystem::ColorForIndex(std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= BALL_COLORS.size()) return Color::White();
  return BALL_COLORS[static_cast<std::size_t>(index)];
}

float EyeTrainingSystem::SpeedForIndex(std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= SPEED_MULTIPLIERS.size()) return 1.0f;
  return SPEED_MULTIPLIERS[static_cast<std::size_t>(index)];
}

std::string_view EyeTrainingSystem::ModeName(TrainingMode mode) {
  const auto i = static_cast<std::int32_t>(mode);
  if (i < 0 || i >= MODE_COUNT) return {};
  return MODE_NAMES[static_cast<std::size_t>(i)];
}

std::string EyeTrainingSystem::ModeLabelText(TrainingMode mode) {
  std::string text(ModeName(mode));
  for (const auto& [from, to] : LABEL_REPLACEMENTS) ReplaceAll(text, from, to);
  return text;
}

void EyeTrainingSystem::Start() {
  InitializeUI();
  ResetMode();
}

// The timer runs after the move, so when a level ends, ResetMode has the last word and the frame
// closes with the ball at the centre.
void EyeTrainingSystem::Update() {
  MoveBall();
  HandleLevelTimer();
}

void EyeTrainingSystem::InitializeUI() {
  if (engine::Dropdown* colors = colorDropdown.get()) {
    colors->ClearOptions();
    for (const char* entry : COLOR_OPTIONS) colors->AddOption(entry);
    // The handler captures this, so the subscription must not outlive the component.
    _colorSubscription = colors->onValueChanged.Subscribe([this](int index) {
      OnColorChanged(index);
      engine::PlayerPrefs::SetInt(COLOR_KEY, index);
    });
  }
  if (engine::Dropdown* speeds = speedDropdown.get()) {
    speeds->ClearOptions();
    for (const char* entry : SPEED_OPTIONS) speeds->AddOption(entry);
    // Selected before subscribing, so this default does not reach the handler and overwrite the
    // saved speed before it is read below.
    speeds->SetValue(1);  // "1x"
    _speedSubscription = speeds->onValueChanged.Subscribe([this](int index) {
      OnSpeedChanged(index);
      engine::PlayerPrefs::SetInt(SPEED_KEY, index);
    });
  }
  // The colour dropdown's selection stays as the scene left it.
  OnColorChanged(0);
  _currentSpeedMultiplier = 1.0f;
  // Then the colour and speed chosen last time, when there are any.
  if (engine::PlayerPrefs::HasKey(COLOR_KEY)) {
    const std::int32_t color = engine::PlayerPrefs::GetInt(COLOR_KEY, 0);
    // Set without notifying, since the handler would write the same value back to the preferences.
    // The colour is therefore applied directly below, which also works without a dropdown.
    if (colorDropdown) colorDropdown->SetValueWithoutNotify(color);
    if (colorDropdown) colorDropdown->RefreshShownValue();
    OnColorChanged(color);
  }
  if (engine::PlayerPrefs::HasKey(SPEED_KEY)) {
    const std::int32_t speed = engine::PlayerPrefs::GetInt(SPEED_KEY, 1);
    if (speedDropdown) speedDropdown->SetValueWithoutNotify(speed);
    if (speedDropdown) speedDropdown->RefreshShownValue();
    OnSpeedChanged(speed);
  }
}

void EyeTrainingSystem::OnCancel(const engine::InputValue& value) {
  if (!value.isPressed) return;
  // A press that HideExpanded reports as handled stops here, so closing an open list does not also
  // leave the scene.
  if (engine::Dropdown::HideExpanded()) return;
  if (!backSceneName.empty()) ChangeScene(backSceneName);
}

// Gives how far the ball's centre may move from the middle on each axis, keeping its edge inside
// the margin. With an area 1000 wide, a margin of 0.1 and a ball 50 wide, this is 500 - 100 - 25 =
// 375. Without a ball or parent, patternScale is the limit.
Vec2 EyeTrainingSystem::GetAllowedScale() const {
  const engine::RectTransform* ball = ballRect.get();
  const engine::RectTransform* parent = ball ? ball->parentRect() : nullptr;
  if (!parent) return {patternScale, patternScale};
  const Vec2 area = parent->size();
  const Vec2 size = ball->size();
  const float m = screenMarginPercent;
  const float ax = area.x * 0.5f - area.x * m - size.x * 0.5f;
  const float ay = area.y * 0.5f - area.y * m - size.y * 0.5f;
  // A negative limit would win each std::min in MoveBall and mirror the path; zero holds the ball
  // at the centre of that axis.
  return {ax < 0.0f ? 0.0f : ax, ay < 0.0f ? 0.0f : ay};
}

// Stretches a point of the unit disc to the allowed area, so targets fill an ellipse and leave the
// corners out.
Vec2 EyeTrainingSystem::RandomPointInArea() const {
  const Vec2 u = engine::Random::InsideUnitCircle();
  const Vec2 a = GetAllowedScale();
  return {u.x * a.x, u.y * a.y};
}

void EyeTrainingSystem::SetBallPosition(Vec2 position) {
  if (engine::RectTransform* ball = ballRect.get()) ball->anchoredPosition = position;
}

// In the computed modes each axis swings by the smaller of its pattern size and the allowed
// distance, so a small area flattens the path instead of letting the ball leave.
void EyeTrainingSystem::MoveBall() {
  const float t = _movementTimeCounter;
  const Vec2 a = GetAllowedScale();
  const float s = patternScale;
  Vec2 p;
  switch (_currentMode) {
    case TrainingMode::VerticalWaves:
      // The vertical rate is six times the horizontal one, giving six up-and-down waves for each
      // full trip across and back.
      p = {std::cos(0.5f * t) * std::min(s, a.x), std::sin(3.0f * t) * std::min(0.8f * s, a.y)};
      break;
    case TrainingMode::HorizontalWaves:
      p = {std::cos(3.0f * t) * std::min(s, a.x), std::sin(0.5f * t) * std::min(0.6f * s, a.y)};
      break;
    case TrainingMode::StellarTrail: {
      const float c = std::cos(t), n = std::sin(t);
      // Cubing pulls the circle in to a four-pointed star: at 45 degrees both factors drop from
      // 0.707 to about 0.354, while the points on the axes stay at full reach.
      p = {c * c * c * std::min(s, a.x), n * n * n * std::min(s, a.y)};
      break;
    }
    case TrainingMode::InfinityTrail:
      // The doubled vertical rate makes a figure eight, crossing the centre whenever the cosine is
      // zero.
      p = {std::cos(t) * std::min(s, a.x), std::sin(2.0f * t) * std::min(0.5f * s, a.y)};
      break;
    case TrainingMode::CircularTrail:
      p = {std::cos(t) * std::min(s, a.x), std::sin(t) * std::min(s, a.y)};
      break;
    case TrainingMode::FlickPulse:
      HandleFlickPulse();
      // The target modes place the ball themselves, so they skip the shared placement and leave
      // the time counter alone.
      return;
    case TrainingMode::FreeBall:
      MoveLinearlyToTarget();
      return;
    default:
      return;  // not an exercise: the ball stays
  }
  SetBallPosition(p);
  // Speed scales the increment, not the whole counter, so a speed change carries on from the same
  // point of the path without a jump.
  _movementTimeCounter += engine::Time::deltaTime() * baseSpeed * _currentSpeedMultiplier;
}

// Alternates between the centre and a random point, drawing the next point on each return to the
// centre. The wait is divided by the speed, so 2x halves it; a change of speed counts from the
// next jump.
void EyeTrainingSystem::HandleFlickPulse() {
  _flickTimer -= engine::Time::deltaTime();
  if (_flickTimer > 0.0f) return;
  _flickTimer = baseFlickDelay / _currentSpeedMultiplier;  // any overshoot is dropped
  if (_returningToCenter) {
    SetBallPosition({0.0f, 0.0f});
    _targetPosition = RandomPointInArea();
    _returningToCenter = false;
  } else {
    SetBallPosition(_targetPosition);
    _returningToCenter = true;
  }
}

void EyeTrainingSystem::MoveLinearlyToTarget() {
  engine::RectTransform* ball = ballRect.get();
  if (!ball) return;
  // Scaled by frame time: a patternScale of 100 at 1x moves 300 units a second, or 5 in a frame of
  // 1/60 s.
  const float step = patternScale * 3.0f * _currentSpeedMultiplier * engine::Time::deltaTime();
  const Vec2 p = ball->anchoredPosition;
  const Vec2 q = _targetPosition;
  const Vec2 d = q - p;
  const float squared = d.x * d.x + d.y * d.y;
  Vec2 next = q;
  // Comparing squares needs no root. A target within one step is reached exactly, which prevents
  // overshoot, and a zero distance does not get to the division below.
  if (!(squared == 0.0f || (step >= 0.0f && squared <= step * step))) {
    const float length = std::sqrt(squared);
    next = p + d * step / length;
  }
  ball->anchoredPosition = next;
  const Vec2 left = q - next;
  // Less than one unit away counts as arrival; the new target is first followed in the next frame.
  if (std::sqrt(left.x * left.x + left.y * left.y) < 1.0f) _targetPosition = RandomPointInArea();
}

void EyeTrainingSystem::HandleLevelTimer() {
  _levelTimeRemaining -= engine::Time::deltaTime();
  if (engine::Text* label = timerLabel.get()) {
    // "TIME: {0}s" built in place: a steady label allocates nothing.
    char buffer[32] = "TIME: ";
    constexpr std::size_t PREFIX = 6;
    // The end bound keeps a byte free for the 's'. Rounding up shows 12.3 as "TIME: 13s" and keeps
    // 0 off the label until time has run out.
    const auto end =
        std::to_chars(buffer + PREFIX, buffer + sizeof buffer - 1, engine::Mathf::CeilToInt(_levelTimeRemaining));
    *end.ptr = 's';
    const std::string_view shown(buffer, static_cast<std::size_t>(end.ptr + 1 - buffer));
    if (label->text != shown) label->text.assign(shown);
  }
  if (_levelTimeRemaining <= 0.0f) NextMode();
}

// Reads _currentMode to pick the duration, so callers must set the mode first. The chosen colour
// and speed carry over.
void EyeTrainingSystem::ResetMode() {
  _movementTimeCounter = 0.0f;
  SetBallPosition({0.0f, 0.0f});
  _targetPosition = RandomPointInArea();
  _returningToCenter = false;
  _levelTimeRemaining = IsIntense(_currentMode) ? intenseModeDuration : standardModeDuration;
}

void EyeTrainingSystem::NextMode() {
  std::int32_t next = static_cast<std::int32_t>(_currentMode) + 1;
  if (next >= MODE_COUNT) next = 0;
  _currentMode = static_cast<TrainingMode>(next);
  ResetMode();
  UpdateModeLabel();
}

void EyeTrainingSystem::PreviousMode() {
  std::int32_t previous = static_cast<std::int32_t>(_currentMode) - 1;
  // Stepping back from the first mode gives -1, which wraps to the last.
  if (previous < 0) previous = MODE_COUNT - 1;
  _currentMode = static_cast<TrainingMode>(previous);
  ResetMode();
  UpdateModeLabel();
}

void EyeTrainingSystem::UpdateModeLabel() {
  if (engine::Text* label = modeLabel.get()) label->text = ModeLabelText(_currentMode);
}

void EyeTrainingSystem::OnColorChanged(std::int32_t index) {
  engine::RectTransform* ball = ballRect.get();
  if (!ball) return;
  if (engine::Image* image = ball->GetComponent<engine::Image>()) image->color = ColorForIndex(index);
}

void EyeTrainingSystem::OnSpeedChanged(std::int32_t index) { _currentSpeedMultiplier = SpeedForIndex(index); }

void EyeTrainingSystem::ChangeScene(std::string_view sceneName) { engine::SceneManager::LoadScene(sceneName); }

}  // namespace aimwell
