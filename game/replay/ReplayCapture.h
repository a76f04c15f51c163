#pragma once
// The state a replay starts from: taken from the game scene's player when a session
// starts, and put back into a freshly loaded game scene before its replay starts.

#include "game/replay/ReplayData.h"

namespace aimwell {

class Gamedatamanager;

/// The session about to start in `manager`: its mode, length, seed and clock, and the
/// player's components as they are (defaults for those the scene lacks).
ReplayStart CaptureReplayStart(const Gamedatamanager& manager);
/// Puts the player's components of the loaded game scene into `start`'s state.
void RestoreReplayStart(const ReplayStart& start);

}  // namespace aimwell
