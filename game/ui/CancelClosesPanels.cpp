#include "game/ui/CancelClosesPanels.h"

namespace aimwell {

void CancelClosesPanels::OnCancel(const engine::InputValue& value) {
  if (!value.isPressed) return;
  for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
    if (!it->object || !it->object->activeInHierarchy()) continue;
    if (it->close) it->close();
    return;
  }
}

}  // namespace aimwell
