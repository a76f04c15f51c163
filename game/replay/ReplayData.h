#pragma once
// What a session's replay holds: the state the player's components were in when the
// session started, the session's seed and clock, then per frame its time and the
// player's input as applied (the view's yaw and pitch, the movement stick), the
// presses in the frames they came in, and the result the session ended with. Fed to
// the same game, the same seed and the same clock, they play the session again: the
// same bots, shots, hits and score.

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace aimwell {

/// CharacterLook when the session started.
struct LookStart {
  float yaw = 0.0f;    // degrees
  float pitch = 0.0f;  // degrees
  bool aiming = false;
  float fieldOfView = 60.0f;  // the camera's, degrees
  engine::Vec3 recoilOffset{0.0f};
};

/// CharacterFire when the session started.
struct FireStart {
  engine::Vec3 currentRecoil{0.0f};
  engine::Vec3 targetRecoil{0.0f};
  bool fireHeld = false;
  float lastFireTime = 0.0f;          // game clock
  float lastTrackingStatTime = 0.0f;  // game clock
};

/// CharacterMovement and the player's body when the session started.
struct MovementStart {
  engine::Vec3 bodyPosition{0.0f};
  float lastMoveTime = 0.0f;     // game clock
  float nextPenaltyTime = 0.0f;  // game clock
  bool warningActive = false;
  bool shownInitialWarning = false;
  float verticalVelocity = 0.0f;
};

struct ReplayStart {
  std::int32_t mode = 0;           // the TrainingMode's number
  float sessionLength = 60.0f;     // seconds
  std::uint64_t seed = 0;          // GameplayRandom's session seed
  double clockAtStart = 0.0;       // the game clock when the session started
  double clockOfFirstFrame = 0.0;  // the game clock in the session's first frame
  LookStart look;
  FireStart fire;
  MovementStart movement;
};

struct ReplayFrame {
  float deltaTime = 0.0f;  // the frame's scaled time, seconds
  float yaw = 0.0f;        // the view after the frame's look input, degrees
  float pitch = 0.0f;
  engine::Vec2 move{0.0f};  // the movement stick, -1..1
};

enum class ReplayEventKind : std::uint8_t { FireDown = 0, FireUp = 1, AdsToggle = 2 };
inline constexpr std::uint8_t REPLAY_EVENT_KINDS = 3;

struct ReplayEvent {
  std::uint32_t frame = 0;  // the frame whose input step it came in
  ReplayEventKind kind = ReplayEventKind::FireDown;
};

struct ReplayResult {
  std::int32_t score = 0;  // final, after the accuracy scaling
  std::int32_t kills = 0;
  std::int32_t shots = 0;
  std::int32_t hits = 0;
  bool operator==(const ReplayResult&) const = default;
};

struct SessionReplayData {
  ReplayStart start;
  std::vector<ReplayFrame> frames;
  std::vector<ReplayEvent> events;  // in order
  ReplayResult result;
};

}  // namespace aimwell
