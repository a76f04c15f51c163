#pragma once
// Slider: a value between minValue and maxValue, left to right along the
// slider's rectangle. Pressing or dragging sets the value from the pointer's
// position. Setting the value (from code or by pointer) raises onValueChanged
// with the new value only when it differs from the current one.
// The optional fill is stretched from the left edge to the value; the optional
// handle is anchored at the value.

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Selectable, public IDragHandler {
 public:
  /// The range may be changed at any time: value() always reads the stored value
  /// clamped into the current range (and rounded with wholeNumbers).
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  Event<float> onValueChanged;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;

  float value() const;
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  /// 0 at minValue, 1 at maxValue (0 when the range is empty).
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  void OnPointerDown(const PointerEventData& eventData) override;
  void OnDrag(const PointerEventData& eventData) override;
  void Start() override;
  void LateUpdate() override;

  /// Moves the fill and handle to the current value.
  void UpdateVisuals();

 private:
  float Constrain(float v) const;
  void Set(float v, bool notify);
  void SetFromPointer(const PointerEventData& eventData);

  float _value = 0.0f;
};

}  // namespace engine
