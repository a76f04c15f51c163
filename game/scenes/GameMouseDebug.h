#pragma once
// The game scene's raw-mouse part: the AndroidMouseHook and its debug display (a
// label on its own canvas, hidden until the "DebugDisplay" action, F3, shows it).

namespace aimwell::gamescene {

void BuildMouseDebug();

}  // namespace aimwell::gamescene
