#pragma once
// Button: raises onClick when a press and its release both land on it. The
// on-screen fire buttons use onPointerDown / onPointerUp instead (held fire).
// None of the events is raised while the button is not interactable.

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  Event<> onClick;
  Event<> onPointerDown;
  /// Raised on release of a press that this button took, wherever the release is.
  Event<> onPointerUp;

  void OnPointerDown(const PointerEventData& eventData) override;
  void OnPointerUp(const PointerEventData& eventData) override;
  void OnPointerClick(const PointerEventData& eventData) override;
  /// The submit key pressed it: onClick, as a click would.
  void OnSubmit() override;

 private:
  bool _downRaised = false;  // onPointerUp pairs with a raised onPointerDown
};

}  // namespace engine
