#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerDown(const PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  if (!IsInteractable()) return;
  _downRaised = true;
  onPointerDown.Raise();
}

void Button::OnPointerUp(const PointerEventData& eventData) {
  Selectable::OnPointerUp(eventData);
  // Raised whenever the press was reported, so a held fire button never sticks when
  // the button stops being interactable in between.
  if (!_downRaised) return;
  _downRaised = false;
  onPointerUp.Raise();
}

void Button::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) onClick.Raise();
}

void Button::OnSubmit() {
  if (IsInteractable()) onClick.Raise();
}

}  // namespace engine
