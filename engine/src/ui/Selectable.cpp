/*
 * Tracks whether a control is pressed or hovered and tints its graphic to match. Pointer calls set
 * the two flags, currentSelectionState weighs them against interactability, and ApplyState hands
 * the resulting colour to the graphic. LateUpdate repeats this because interactable can change
 * without a call to any method here.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable && isActiveAndEnabled(); }

// The order of the tests is the priority: a disabled control shows neither press nor hover, and a
// press hides the hover.
Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (_pressed) return SelectionState::Pressed;
  if (_hovered) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

Graphic* Selectable::TargetGraphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return GetComponent<Graphic>();
}

Color Selectable::StateColor(SelectionState state) const {
  switch (state) {
    case SelectionState::Highlighted:
      return colors.highlightedColor;
    case SelectionState::Pressed:
      return colors.pressedColor;
    case SelectionState::Disabled:
      return colors.disabledColor;
    case SelectionState::Normal:
      break;
  }
  return colors.normalColor;
}

void Selectable::ApplyState() {
  if (Graphic* g = TargetGraphic()) g->SetStateTint(StateColor(currentSelectionState()));
}

void Selectable::OnPointerDown(const PointerEventData&) {
  if (!IsInteractable()) return;
  _pressed = true;
  ApplyState();
}

void Selectable::OnPointerUp(const PointerEventData&) {
  // Cleared even when not interactable, or a control disabled during a press would stay pressed.
  _pressed = false;
  ApplyState();
}

void Selectable::OnPointerEnter(const PointerEventData&) {
  _hovered = true;
  ApplyState();
}

void Selectable::OnPointerExit(const PointerEventData&) {
  _hovered = false;
  ApplyState();
}

void Selectable::OnEnable() { ApplyState(); }

void Selectable::OnDisable() {
  // A control that goes away forgets its pointer state and leaves its graphic untinted.
  _pressed = false;
  _hovered = false;
  if (Graphic* g = TargetGraphic()) g->SetStateTint(colors.normalColor);
}

void Selectable::LateUpdate() { ApplyState(); }

}  // namespace engine
