#pragma once
// A running engine with a screen of a chosen size and one canvas, plus helpers to
// make elements and to read back what the canvases draw.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"
#include "support/VectorMatchers.h"

namespace uitest {

class UiTest : public testsupport::EngineTest {
 protected:
  void SetUp() override { SetScreen(1920, 1080); }

  void SetScreen(int w, int h) {
    screenW = w;
    screenH = h;
    engine::InputSystem::Get().SetScreenSize(w, h);
  }

  engine::Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    engine::GameObject* g = engine::GameObject::Create(name);
    g->AddComponent<engine::RectTransform>();
    auto* c = g->AddComponent<engine::Canvas>();
    c->sortingOrder = sortingOrder;
    return c;
  }

  /// An element with anchors both at `anchor`, the pivot, position and size given.
  static engine::RectTransform* MakeRect(const std::string& name, engine::GameObject* parent, engine::Vec2 anchor,
                                         engine::Vec2 pivot, engine::Vec2 position, engine::Vec2 size) {
    engine::GameObject* g = engine::GameObject::Create(name, parent);
    auto* rt = g->AddComponent<engine::RectTransform>();
    rt->SetAnchors(anchor);
    rt->pivot = pivot;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
  }

  static engine::Image* AddImage(engine::RectTransform* rt, engine::Color color) {
    auto* img = rt->gameObject()->AddComponent<engine::Image>();
    img->color = color;
    return img;
  }

  const engine::DrawList2D& Draw() { return engine::Overlay2D::Get().Build(screenW, screenH); }

  int screenW = 1920;
  int screenH = 1080;
};

using testsupport::ExpectNear;

}  // namespace uitest

namespace uitest {

/// A canvas with an event system, and the mouse and fingers to drive it.
class PointerTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  }

  engine::InputSystem& input() { return engine::InputSystem::Get(); }

  /// Moves the mouse (button state as given) and runs one frame.
  void Mouse(engine::Vec2 position, bool down) {
    input().SetPointer(position, down);
    host.Step();
  }
  void Click(engine::Vec2 position) {
    Mouse(position, true);
    Mouse(position, false);
  }

  engine::Canvas* canvas = nullptr;
};

}  // namespace uitest
