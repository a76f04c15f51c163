/*
 * Keeps an on/off value and shows it by enabling a graphic; clicks and both setters go through
 * Set, which ignores an unchanged value, so listeners hear only real changes.
 */
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  if (on == _isOn) return;
  _isOn = on;
  UpdateGraphic();
  if (notify) onValueChanged.Raise(_isOn);
}

void Toggle::UpdateGraphic() {
  if (Graphic* g = graphic.get()) g->SetEnabled(_isOn);
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) SetIsOn(!_isOn);
}

void Toggle::Start() { UpdateGraphic(); }

}  // namespace engine
