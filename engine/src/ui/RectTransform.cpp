/*
 * Works out where a UI rectangle lies from its anchors, offsets, pivot and parent. Resolve climbs
 * to the topmost rectangle, lays that out as a canvas root or against the screen, and on the way
 * back places each child with ResolveIn and multiplies the transforms. The origin of a local
 * rectangle is its pivot, so a width of 100 with pivot 0.5 starts at x -50. No result is cached
 * here, so each query repeats the climb.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

namespace engine {

// Looks at the direct parent only: a plain object in between ends the chain, and Resolve then
// treats this rectangle as a root.
RectTransform* RectTransform::parentRect() const {
  Transform* p = transform().parent();
  return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

// For a parent 400 wide starting at 0, anchors 0 and 1, sizeDelta -20, pivot 0.5 and no offset,
// the span is 400, the size 380 and the pivot lands at 200, so the rectangle covers 10 to 390.
void RectTransform::ResolveIn(const Rect& parent, Rect& outRect, Affine2D& outToParent) const {
  Vec2 aMin = parent.min() + parent.size() * anchorMin;
  Vec2 aMax = parent.min() + parent.size() * anchorMax;
  Vec2 span = aMax - aMin;
  Vec2 size = span + sizeDelta;
  Vec2 pivotAt = aMin + span * pivot + anchoredPosition;
  outRect = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
  outToParent = Affine2D::TRS(pivotAt, localRotationZ, localScale);
}

void RectTransform::Resolve(Vec2 screenSize, Rect& outRect, Affine2D& outToScreen) const {
  if (RectTransform* p = parentRect()) {
    Rect parent;
    Affine2D parentToScreen;
    p->Resolve(screenSize, parent, parentToScreen);
    Affine2D toParent;
    ResolveIn(parent, outRect, toParent);
    outToScreen = parentToScreen * toParent;
    return;
  }
  if (const Canvas* canvas = GetComponent<Canvas>()) {
    // The canvas root fills the screen, in layout units of the canvas scale.
    float s = canvas->ScaleForScreen(screenSize);
    // A 1920 by 1080 screen at scale 2 gives a 960 by 540 layout, and a centred pivot lands on
    // pixel (960, 540).
    Vec2 size = screenSize / s;
    outRect = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
    outToScreen = Affine2D::TRS(pivot * size * s, 0.0f, Vec2(s, s));
    return;
  }
  // Not under a canvas: laid out against the screen in pixels.
  ResolveIn(Rect(0.0f, 0.0f, screenSize.x, screenSize.y), outRect, outToScreen);
}

Rect RectTransform::rect() const {
  Rect r;
  Affine2D m;
  Resolve(Screen::size(), r, m);
  return r;
}

Vec2 RectTransform::size() const { return rect().size(); }

Affine2D RectTransform::localToParent() const {
  Rect parent;
  if (RectTransform* p = parentRect()) parent = p->rect();
  Rect r;
  Affine2D m;
  ResolveIn(parent, r, m);
  return m;
}

Affine2D RectTransform::localToScreen() const {
  Rect r;
  Affine2D m;
  Resolve(Screen::size(), r, m);
  return m;
}

void RectTransform::GetScreenCorners(Vec2 (&corners)[4]) const {
  Rect r;
  Affine2D m;
  Resolve(Screen::size(), r, m);
  m.ApplyToCorners(r, corners);
}

void RectTransform::Stretch(Vec2 offsetMin, Vec2 offsetMax) {
  SetAnchors(Vec2(0.0f), Vec2(1.0f));
  SetOffsets(offsetMin, offsetMax);
}

// The offsets are distances from the anchors: min.y 12 and max.y -12 with pivot 0.5 give
// sizeDelta.y -24 and anchoredPosition.y 0.
void RectTransform::SetOffsets(Vec2 min, Vec2 max) {
  sizeDelta = max - min;
  anchoredPosition = min + sizeDelta * pivot;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int i = static_cast<int>(axis);
  float parentSize = 0.0f;
  if (RectTransform* p = parentRect()) {
    parentSize = p->rect().size()[i];
  } else if (!GetComponent<Canvas>()) {
    parentSize = Screen::size()[i];
  }
  // Solves the size sum in ResolveIn for sizeDelta: 300 wanted in a parent of 400 with anchors 0
  // and 1 gives -100, while equal anchors give 300.
  sizeDelta[i] = size - parentSize * (anchorMax[i] - anchorMin[i]);
}

void RectTransform::SetSize(Vec2 size) {
  SetSizeWithCurrentAnchors(Axis::Horizontal, size.x);
  SetSizeWithCurrentAnchors(Axis::Vertical, size.y);
}

void RectTransform::SetParent(RectTransform* parent) {
  transform().SetParent(parent ? &parent->transform() : nullptr, false);
}

void RectTransform::SetAsFirstSibling() { transform().SetAsFirstSibling(); }
void RectTransform::SetAsLastSibling() { transform().SetAsLastSibling(); }
void RectTransform::SetSiblingIndex(int index) { transform().SetSiblingIndex(index); }
int RectTransform::GetSiblingIndex() const { return transform().GetSiblingIndex(); }

bool RectTransform::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screenPoint, Vec2& localPoint) {
  if (!rect) return false;
  Affine2D inverse;
  // A scale of zero has no inverse; localPoint is then left untouched.
  if (!rect->localToScreen().Invert(inverse)) return false;
  localPoint = inverse.Apply(screenPoint);
  return true;
}

bool RectTransform::RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screenPoint) {
  if (!rect) return false;
  Rect r;
  Affine2D m, inverse;
  rect->Resolve(Screen::size(), r, m);
  if (!m.Invert(inverse)) return false;
  return r.Contains(inverse.Apply(screenPoint));
}

}  // namespace engine
