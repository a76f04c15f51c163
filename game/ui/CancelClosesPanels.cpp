#include "game/ui/CancelClosesPanels.h"

#include "engine/ui/Dropdown.h"

#include "game/ui/DialogKeys.h"

namespace aimwell {

void CancelClosesPanels::OnCancel(const engine::InputValue& value) {
  if (!value.isPressed || DialogKeys::AnyOpen()) return;  // a dialog over the panels takes the key
  if (engine::Dropdown::HideExpanded()) return;           // an open list closes first
  for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
    if (!it->object || !it->object->activeInHierarchy()) continue;
    if (it->close) it->close();
    return;
  }
}

}  // namespace aimwell
