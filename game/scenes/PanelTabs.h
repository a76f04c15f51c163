#pragma once
// Pages of a panel window under tabs: each tab shows its own page and hides the
// others; the shown page's tab is coloured as selected (style::DATA), the others raised.

#include <vector>

#include "engine/core/GameObject.h"

namespace engine {
class Button;
}

namespace aimwell::uikit {

/// An empty element filling `parent`, holding one page of controls.
engine::GameObject* Page(const char* name, engine::GameObject* parent);

/// Clicking tabs[i] shows pages[i] alone; the first page is shown now.
void LinkTabs(const std::vector<engine::Button*>& tabs, const std::vector<engine::GameObject*>& pages);

}  // namespace aimwell::uikit
