/*
 * Keeps a number within a range and shows it by moving the anchors of a fill and a handle. Presses
 * and drags become a fraction of the track's width, then a value that goes through Set, which
 * redraws and notifies only on a change. The range can change at any time, so value() constrains
 * the stored number again on each read.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

float Slider::Constrain(float v) const {
  // The range may run backwards, so the bounds are sorted before the clamp.
  float lo = std::fmin(minValue, maxValue), hi = std::fmax(minValue, maxValue);
  if (std::isnan(v)) v = minValue;
  v = Mathf::Clamp(v, lo, hi);
  if (wholeNumbers) v = Mathf::Round(v);
  return v;
}

float Slider::value() const { return Constrain(_value); }

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
  float next = Constrain(v);
  float current = value();
  _value = next;
  if (next == current) return;
  UpdateVisuals();
  if (notify) onValueChanged.Raise(next);
}

float Slider::normalizedValue() const {
  if (minValue == maxValue) return 0.0f;
  // Also holds for a reversed range: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
  return Mathf::Clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) { SetValue(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(t))); }

void Slider::SetFromPointer(const PointerEventData& eventData) {
  // The track is the area the handle (or the fill) moves in, else the slider itself.
  const RectTransform* track = nullptr;
  if (RectTransform* h = handleRect.get()) track = h->parentRect();
  if (!track)
    if (RectTransform* f = fillRect.get()) track = f->parentRect();
  if (!track) track = GetComponent<RectTransform>();
  if (!track) return;
  Vec2 local;
  if (!RectTransform::ScreenPointToLocalPointInRectangle(track, eventData.position, local)) return;
  Rect r = track->rect();
  // Written as a negation so that a NaN width is refused along with zero and negative ones.
  if (!(r.width > 0.0f)) return;
  SetNormalizedValue((local.x - r.x) / r.width);
}

void Slider::OnPointerDown(const PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  if (IsInteractable()) SetFromPointer(eventData);
}

void Slider::OnDrag(const PointerEventData& eventData) {
  // A drag can arrive though the press was refused, so _pressed is tested too.
  if (IsInteractable() && _pressed) SetFromPointer(eventData);
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  if (RectTransform* f = fillRect.get()) {
    f->anchorMin.x = 0.0f;
    f->anchorMax.x = t;
  }
  if (RectTransform* h = handleRect.get()) {
    h->anchorMin.x = t;
    h->anchorMax.x = t;
  }
}

void Slider::Start() { UpdateVisuals(); }

void Slider::LateUpdate() {
  Selectable::LateUpdate();
  UpdateVisuals();  // the range may have been changed from outside
}

}  // namespace engine
