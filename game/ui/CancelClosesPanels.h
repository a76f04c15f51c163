#pragma once
// CancelClosesPanels: the "Cancel" action (Escape) closes the open panel of a screen
// that has several: the last listed panel that is shown is closed through its own
// close handler, so closing by key does what the panel's close button does. An open
// dropdown list is closed first, and then nothing else.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"

namespace aimwell {

class CancelClosesPanels : public engine::Component {
 public:
  struct Panel {
    engine::Ref<engine::GameObject> object;
    std::function<void()> close;
  };
  /// Bottom first: a later panel lies over the earlier ones.
  std::vector<Panel> panels;

  /// A press closes the topmost shown panel; nothing happens when none is shown.
  void OnCancel(const engine::InputValue& value);
};

}  // namespace aimwell
