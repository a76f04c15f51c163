#pragma once
// The results window's Breakdown page and its tab (BreakdownView), in the graph's
// place, and the results' REPLAY and EXPORT buttons: the session just played watched
// again, or written to a replay file in the data folder.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace aimwell {
class BreakdownView;
}

namespace aimwell::gamescene {

struct BreakdownPageRefs {
  engine::Ref<BreakdownView> view;
  engine::Ref<engine::Button> tab;
  engine::Ref<engine::Button> replayButton;
  engine::Ref<engine::Button> exportButton;
  engine::Ref<engine::Text> exportedText;  // where the file went, or why not
};

/// `window` is the results window (HUD units), `graphFrame` the graph the page stands
/// in for; the tab goes at `tabX` beside the graph's tabs.
BreakdownPageRefs BuildBreakdownPage(engine::GameObject* window, engine::GameObject* graphFrame,
                                     engine::Button* scoreTab, engine::Button* accuracyTab, float tabX);
/// The REPLAY and EXPORT buttons at (`x`, `y`) from the window's bottom centre.
void BuildReplayButtons(engine::GameObject* window, float x, float y, engine::Vec2 size, float gap,
                        BreakdownPageRefs& out);

}  // namespace aimwell::gamescene
