#pragma once
// Toggle: an on/off switch flipped by a click. Its checkmark graphic is drawn
// only while it is on. Setting the state raises onValueChanged only on a change.

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  /// The checkmark, enabled exactly while the toggle is on.
  Ref<Graphic> graphic;
  Event<bool> onValueChanged;

  bool isOn() const { return _isOn; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnPointerClick(const PointerEventData& eventData) override;
  void Start() override;

 private:
  void Set(bool on, bool notify);
  void UpdateGraphic();

  bool _isOn = false;
};

}  // namespace engine
