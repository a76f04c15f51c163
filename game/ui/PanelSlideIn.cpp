/*
 * Slides a panel up to its resting position: enabling records that position and drops the panel
 * below it, each update eases it closer by unscaled time, and disabling midway puts it back.
 */
#include "game/ui/PanelSlideIn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"

namespace aimwell {

void PanelSlideIn::OnEnable() {
  auto* rt = GetComponent<engine::RectTransform>();
  if (!rt) return;
  _rest = rt->anchoredPosition;
  _elapsed = 0.0f;
  _sliding = duration > 0.0f;
  Place(0.0f);
}

void PanelSlideIn::Update() {
  if (!_sliding) return;
  _elapsed += engine::Time::unscaledDeltaTime();
  Place(_elapsed / duration);
}

void PanelSlideIn::OnDisable() {
  // Otherwise the next OnEnable would record the lowered position as rest, and each interrupted
  // opening would sink the panel further.
  if (_sliding) Place(1.0f);  // rest again, whatever the next opening finds
}

void PanelSlideIn::Place(float progress) {
  auto* rt = GetComponent<engine::RectTransform>();
  if (!rt) return;
  const float t = engine::Mathf::Clamp01(progress);
  const float remaining = (1.0f - t) * (1.0f - t) * (1.0f - t);  // ease out: fast, then settling
  rt->anchoredPosition = _rest - engine::Vec2(0.0f, distance * remaining);
  if (t >= 1.0f) _sliding = false;
}

}  // namespace aimwell
