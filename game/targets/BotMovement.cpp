/*
 * Steers a bot by writing its transform each frame. Start keeps the waypoints already assigned or
 * gathers tagged ones; Update then turns toward the current slot, moves when nearly facing it, and
 * picks again on arrival, on timeout or when the slot is empty. With no waypoint left it sways
 * around the position recorded in Start. Random picks come from the Bots stream, so adding or
 * reordering draws changes the sequence that follows.
 */
#include "game/targets/BotMovement.h"

#include <algorithm>
#include <utility>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/session/GameplayRandom.h"

namespace aimwell {
namespace {
// The session stream this file draws from.
engine::RandomStream& Draws() { return GameplayRandom::Stream(GameplayStream::Bots); }
}  // namespace

namespace {

constexpr float MIN_CHANGE_INTERVAL = 0.5f;  // seconds
constexpr float MAX_CHANGE_INTERVAL = 1.5f;
constexpr float SWAY_HALF_WIDTH = 2.0f;  // units to either side of the start

}  // namespace

void BotMovement::Start() {
  _startPos = transform().position();
  if (!AnyNonNullTarget()) AssignTargetsFromTag(WAYPOINT_TAG, DEFAULT_TARGET_SLOTS);
  if (AnyNonNullTarget()) {
    PickRandomTarget();
    ResetTimer();
  }
  _candidates.reserve(targets.size());
}

void BotMovement::ResetTimer() {
  _changeTargetTimer = 0.0f;
  _changeTargetInterval = Draws().Range(MIN_CHANGE_INTERVAL, MAX_CHANGE_INTERVAL);
}

bool BotMovement::AnyNonNullTarget() const {
  return std::any_of(targets.begin(), targets.end(), [](const auto& t) { return static_cast<bool>(t); });
}

engine::GameObject* BotMovement::GetCurrentTarget() const {
  if (targets.empty() || _currentTargetIndex < 0 || _currentTargetIndex >= static_cast<int>(targets.size()))
    return nullptr;
  return targets[static_cast<std::size_t>(_currentTargetIndex)].get();
}

void BotMovement::AssignTargetsFromTag(const char* tag, int maxTargets) {
  auto found = engine::GameObject::FindGameObjectsWithTag(tag);
  if (!found.ok() || found.value().empty()) return;
  std::vector<engine::GameObject*> objects = found.value();
  const int n = static_cast<int>(objects.size());
  for (int i = 0; i < n; ++i) {
    // Drawing from i to the end, not from the whole list, makes each order equally likely; n
    // itself must be excluded, or j would run past the list.
    const int j = Draws().Range(i, n);
    std::swap(objects[static_cast<std::size_t>(i)], objects[static_cast<std::size_t>(j)]);
  }
  const int count = std::max(0, std::min(maxTargets, n));
  // With 3 objects found and maxTargets 5, count is 3 and the list gets 5 slots, the last two
  // empty.
  targets.assign(static_cast<std::size_t>(std::max(count, DEFAULT_TARGET_SLOTS)), nullptr);
  for (int i = 0; i < count; ++i) targets[static_cast<std::size_t>(i)] = objects[static_cast<std::size_t>(i)];
}

void BotMovement::PickRandomTarget() {
  if (targets.empty()) return;
  _candidates.clear();
  for (std::size_t i = 0; i < targets.size(); ++i)
    if (targets[i]) _candidates.push_back(static_cast<int>(i));
  if (_candidates.empty()) {
    _currentTargetIndex = -1;
    return;
  }
  if (_currentTargetIndex < 0) {
    _currentTargetIndex = _candidates[static_cast<std::size_t>(Draws().Range(0, static_cast<int>(_candidates.size())))];
    return;
  }
  std::erase(_candidates, _currentTargetIndex);
  if (!_candidates.empty()) {
    _currentTargetIndex = _candidates[static_cast<std::size_t>(Draws().Range(0, static_cast<int>(_candidates.size())))];
  } else {
    // Only the present slot holds a waypoint: any slot, possibly an empty one that the
    // next frame replaces.
    _currentTargetIndex = Draws().Range(0, static_cast<int>(targets.size()));
  }
}

void BotMovement::Sway() {
  // r climbs from 0 to 8 and wraps; p folds it into 0 to 4 and back, and s centres it on the
  // start. At speed 3 and time 2, r is 6, p is 2 and s is 0.
  const float r = engine::Mathf::Repeat(engine::Time::time() * speed, 2.0f * 2.0f * SWAY_HALF_WIDTH);
  const float p = r <= 2.0f * SWAY_HALF_WIDTH ? r : 4.0f * SWAY_HALF_WIDTH - r;
  const float s = p - SWAY_HALF_WIDTH;
  transform().SetPosition(_startPos + transform().right() * s);
}

void BotMovement::Update() {
  if (!AnyNonNullTarget()) {
    Sway();
    return;
  }

  const float dt = engine::Time::deltaTime();
  _changeTargetTimer += dt;
  if (_changeTargetTimer >= _changeTargetInterval) {
    ResetTimer();
    PickRandomTarget();
  }

  engine::GameObject* target = GetCurrentTarget();
  // An empty or destroyed slot costs one frame: the bot picks again and stands still until the
  // next Update.
  if (!target) {
    PickRandomTarget();
    return;
  }

  engine::Transform& self = transform();
  const engine::Vec3 position = self.position();
  const engine::Vec3 goal = target->transform().position();
  engine::Vec3 flat = goal - position;
  // Height is ignored for arrival and facing, but MoveTowards below uses the full goal, so the bot
  // still moves toward the waypoint's height.
  flat.y = 0.0f;
  if (engine::Vector3::Magnitude(flat) <= arriveDistance) {
    PickRandomTarget();
    ResetTimer();
    return;
  }

  const engine::Quat wanted = engine::Rotation::LookRotation(flat, engine::Vector3::Up);
  const engine::Quat current = self.rotation();
  const float angle = engine::Rotation::Angle(current, wanted);
  // At 360 degrees per second a 0.01 s frame allows 3.6 degrees; with 90 left the fraction is
  // 0.04. The zero test avoids dividing by a zero angle.
  const engine::Quat turned =
      angle == 0.0f ? wanted : engine::Rotation::Slerp(current, wanted, std::min(1.0f, rotationSpeed * dt / angle));
  self.SetRotation(turned);

  if (engine::Rotation::Angle(turned, wanted) <= moveAngleThreshold)
    self.SetPosition(engine::Vector3::MoveTowards(position, goal, speed * dt));
}

}  // namespace aimwell
