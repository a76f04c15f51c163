/*
 * Collects and puts back a replay's start state by finding the look, fire and movement components
 * and leaving the details to their own capture and restore methods. Restoring covers only these
 * components: ReplayDriver itself applies the mode, length, seed and clock, and must restore
 * before it starts the session.
 */
#include "game/replay/ReplayCapture.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/player/CharacterFire.h"
#include "game/player/CharacterLook.h"
#include "game/player/CharacterMovement.h"
#include "game/session/Gamedatamanager.h"
#include "game/session/GameplayRandom.h"

namespace aimwell {

ReplayStart CaptureReplayStart(const Gamedatamanager& manager) {
  ReplayStart start;
  start.mode = static_cast<std::int32_t>(manager.currentMode);
  start.sessionLength = manager.defaultGameDuration;
  start.seed = GameplayRandom::sessionSeed();
  start.clockAtStart = engine::Time::timeAsDouble();
  // No frame of the session has run yet, so this starts equal to the start clock, a value
  // DecodeReplay accepts.
  start.clockOfFirstFrame = start.clockAtStart;
  if (const auto* look = engine::FindObjectOfType<CharacterLook>()) start.look = look->CaptureReplayStart();
  if (const auto* fire = engine::FindObjectOfType<CharacterFire>()) start.fire = fire->CaptureReplayStart();
  if (const auto* movement = engine::FindObjectOfType<CharacterMovement>(true))
    start.movement = movement->CaptureReplayStart();
  return start;
}

void RestoreReplayStart(const ReplayStart& start) {
  if (auto* look = engine::FindObjectOfType<CharacterLook>()) look->RestoreReplayStart(start.look);
  if (auto* fire = engine::FindObjectOfType<CharacterFire>()) fire->RestoreReplayStart(start.fire);
  if (auto* movement = engine::FindObjectOfType<CharacterMovement>(true)) movement->RestoreReplayStart(start.movement);
}

}  // namespace aimwell
