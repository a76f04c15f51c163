/*
 * Draws a canvas's tree of UI objects and finds the topmost graphic under a screen point. Populate
 * and Raycast both start from RootRect and resolve the root rectangle for the given screen size.
 * They then descend through the children, each of which resolves its rectangle inside its parent's
 * and multiplies its transform onto the parent's. Raycasting visits in the reverse of drawing
 * order, so the two walks have to be changed together. The scale functions turn screen and
 * reference sizes into pixels per canvas unit, and enabling or disabling a canvas keeps
 * UiRegistry's list current.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui/UiRegistry.h"

namespace engine {

namespace {

// activeSelf is enough during the walk: RootRect has checked the root's ancestors, and an inactive
// object ends the descent before its children are reached.
bool Visible(const GameObject* g) { return g->activeSelf() && !g->isDestroyMarked(); }

void PopulateResolved(const GameObject* g, const Rect& r, const Affine2D& toScreen, DrawList2D& out);

void PopulateTree(const GameObject* g, const Rect& parentRect, const Affine2D& parentToScreen, DrawList2D& out) {
  if (!Visible(g)) return;
  const RectTransform* rt = g->GetComponent<RectTransform>();
  // An object without a RectTransform cuts off its whole subtree, in drawing and in raycasting
  // alike.
  if (!rt) return;
  Rect r;
  Affine2D toParent;
  rt->ResolveIn(parentRect, r, toParent);
  PopulateResolved(g, r, parentToScreen * toParent, out);
}

/// `g`'s own graphics in its resolved rectangle, then its children inside it.
void PopulateResolved(const GameObject* g, const Rect& r, const Affine2D& toScreen, DrawList2D& out) {
  // Graphics draw in component order, so a later one covers an earlier one. A disabled graphic is
  // skipped, but the children are still drawn.
  for (const auto& c : g->components())
    if (auto* graphic = dynamic_cast<Graphic*>(c.get()); graphic && graphic->enabled())
      graphic->Populate(out, r, toScreen);
  for (const Transform* child : g->transform().children()) PopulateTree(child->gameObject(), r, toScreen, out);
}

// Tests the object's graphics from last to first, the top one first. Those with raycastTarget off
// are passed over, so the point can reach what lies beneath.
Graphic* HitOwnGraphics(const GameObject* g, const Rect& r, const Affine2D& toScreen, Vec2 screenPoint) {
  const auto& components = g->components();
  bool inverted = false, invertible = false;
  Vec2 local{0.0f};
  for (auto it = components.rbegin(); it != components.rend(); ++it) {
    auto* graphic = dynamic_cast<Graphic*>(it->get());
    if (!graphic || !graphic->enabled() || !graphic->raycastTarget) continue;
    // The inverse is computed once, and only when a graphic needs testing. A transform without an
    // inverse, such as one with zero scale, can never be hit.
    if (!inverted) {
      Affine2D inverse;
      invertible = toScreen.Invert(inverse);
      if (invertible) local = inverse.Apply(screenPoint);
      inverted = true;
    }
    if (invertible && graphic->HitTest(local, r)) return graphic;
  }
  return nullptr;
}

Graphic* RaycastResolved(const GameObject* g, const Rect& r, const Affine2D& toScreen, Vec2 point);

Graphic* RaycastTree(const GameObject* g, const Rect& parentRect, const Affine2D& parentToScreen, Vec2 point) {
  if (!Visible(g)) return nullptr;
  const RectTransform* rt = g->GetComponent<RectTransform>();
  if (!rt) return nullptr;
  Rect r;
  Affine2D toParent;
  rt->ResolveIn(parentRect, r, toParent);
  return RaycastResolved(g, r, parentToScreen * toParent, point);
}

/// The reverse of drawing: later siblings and children lie over earlier ones and
/// over their parent.
Graphic* RaycastResolved(const GameObject* g, const Rect& r, const Affine2D& toScreen, Vec2 point) {
  const auto& children = g->transform().children();
  // Children are tried even when the point lies outside this object's rectangle, so a child that
  // sticks out of its parent can still be hit.
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (Graphic* hit = RaycastTree((*it)->gameObject(), r, toScreen, point)) return hit;
  return HitOwnGraphics(g, r, toScreen, point);
}

/// The canvas's own RectTransform when the canvas is drawn by itself: a canvas below
/// another UI element is drawn as part of that element's canvas.
const RectTransform* RootRect(const Canvas& canvas) {
  const RectTransform* rt = canvas.rectTransform();
  const GameObject* g = canvas.gameObject();
  if (!rt || rt->parentRect() || !g->activeInHierarchy() || g->isDestroyMarked()) return nullptr;
  return rt;
}

}  // namespace

// Blends the width and height ratios in log space, so doubling and halving cancel out. For a
// 1600x600 screen and an 800x600 reference the logs are 1 and 0: match 0 gives 2, match 1 gives 1,
// and match 0.5 gives about 1.41.
float Canvas::ScaleFor(Vec2 screenSize, Vec2 reference, float match) {
  // Written as a negated test so that NaN also falls back to 1, as zero and negative sizes do.
  if (!(screenSize.x > 0.0f && screenSize.y > 0.0f && reference.x > 0.0f && reference.y > 0.0f)) return 1.0f;
  float logW = std::log2(screenSize.x / reference.x);
  float logH = std::log2(screenSize.y / reference.y);
  return std::exp2(Mathf::LerpUnclamped(logW, logH, Mathf::Clamp01(match)));
}

float Canvas::ShrinkScaleFor(Vec2 screenSize, Vec2 reference) {
  if (!(screenSize.x > 0.0f && screenSize.y > 0.0f && reference.x > 0.0f && reference.y > 0.0f)) return 1.0f;
  // The smaller ratio keeps the whole reference area on screen: 1600x600 against 800x600 gives
  // min(2, 1) = 1.
  return std::min(screenSize.x / reference.x, screenSize.y / reference.y);
}

float Canvas::ScaleForScreen(Vec2 screenSize) const {
  if (screenMatchMode == ScreenMatchMode::Shrink) return ShrinkScaleFor(screenSize, referenceResolution);
  return ScaleFor(screenSize, referenceResolution, matchWidthOrHeight);
}

float Canvas::scaleFactor() const { return ScaleForScreen(Screen::size()); }

// With a scale of 1.5, a 1920x1080 screen is 1280x720 canvas units.
Vec2 Canvas::canvasSize() const { return Screen::size() / scaleFactor(); }

RectTransform* Canvas::rectTransform() const { return GetComponent<RectTransform>(); }

void Canvas::Populate(DrawList2D& out, Vec2 screenSize) const {
  const RectTransform* rt = RootRect(*this);
  if (!rt) return;
  Rect r;
  Affine2D toScreen;
  rt->Resolve(screenSize, r, toScreen);
  PopulateResolved(gameObject(), r, toScreen, out);
}

Graphic* Canvas::Raycast(Vec2 screenPoint, Vec2 screenSize) const {
  const RectTransform* rt = RootRect(*this);
  if (!rt) return nullptr;
  Rect r;
  Affine2D toScreen;
  rt->Resolve(screenSize, r, toScreen);
  return RaycastResolved(gameObject(), r, toScreen, screenPoint);
}

const std::vector<Canvas*>& Canvas::ActiveCanvases() { return UiRegistry::Get().Canvases(); }

void Canvas::OnEnable() { UiRegistry::Get().AddCanvas(this); }

void Canvas::OnDisable() {
  // Find can return null, and then there is no list to remove this canvas from.
  if (UiRegistry* reg = UiRegistry::Find()) reg->RemoveCanvas(this);
}

}  // namespace engine
