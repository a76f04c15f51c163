#pragma once
// The statistics window's Progress view and its tab (ProgressView), in the graph's place.

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"

namespace aimwell {
class ProgressView;
}

namespace aimwell::mainmenu {

/// `graphFrame` is the graph the view stands in for (top-left placed in `window`); the
/// tab goes at (`tabX`, `tabY`) with `tabSize`.
ProgressView* BuildProgressPage(engine::GameObject* window, engine::GameObject* graphFrame, engine::Button* scoreTab,
                                engine::Button* accuracyTab, engine::Dropdown* modeDropdown, float tabX, float tabY,
                                engine::Vec2 tabSize);

}  // namespace aimwell::mainmenu
