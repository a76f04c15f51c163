// Pointer routing: presses, releases and clicks on the topmost raycast target,
// drags, hover, the pointer-over-UI flag that keeps a UI press from firing, and
// the state tints of buttons.
#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"

using namespace engine;

namespace {

class EventSystemTest : public uitest::PointerTest {
 protected:
  /// A 200 x 100 button centred at (x, y) pixels (the canvas is at 1 unit per pixel).
  Button* MakeButton(const std::string& name, Vec2 centre, Color color = Color::White(), GameObject* parent = nullptr) {
    auto* rt = MakeRect(name, parent ? parent : canvas->gameObject(), {0, 0}, {.5f, .5f}, centre, {200, 100});
    AddImage(rt, color);
    auto* b = rt->gameObject()->AddComponent<Button>();
    b->onClick.Add([this, name] { clicks.push_back(name); });
    return b;
  }

  std::vector<std::string> clicks;
};

TEST_F(EventSystemTest, PressAndReleaseOverAButtonClicksOnceAndMarksThePointerOverUi) {
  MakeButton("start", {300, 300});
  Mouse({300, 300}, true);
  EXPECT_TRUE(input().pointerOverUI());
  EXPECT_TRUE(clicks.empty());  // not on the press
  Mouse({310, 290}, true);
  Mouse({310, 290}, false);
  EXPECT_EQ(clicks, std::vector<std::string>{"start"});
  host.Step(3);
  EXPECT_EQ(clicks.size(), 1u);
  Mouse({900, 900}, false);  // moved off every element
  EXPECT_FALSE(input().pointerOverUI());
}

TEST_F(EventSystemTest, ReleaseAwayFromThePressedButtonDoesNotClick) {
  Button* b = MakeButton("a", {300, 300});
  MakeButton("b", {700, 300});
  int ups = 0;
  b->onPointerUp.Add([&] { ++ups; });
  Mouse({300, 300}, true);
  Mouse({700, 300}, true);  // dragged onto another button
  Mouse({700, 300}, false);
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(ups, 1);  // the pressed button still hears the release
  // A press that began off the UI neither clicks nor counts as over the UI.
  Mouse({900, 900}, true);
  EXPECT_FALSE(input().pointerOverUI());
  Mouse({300, 300}, true);
  EXPECT_FALSE(input().pointerOverUI());
  Mouse({300, 300}, false);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(EventSystemTest, TheTopmostRaycastTargetTakesThePress) {
  MakeButton("under", {300, 300});
  MakeButton("over", {350, 300});  // later sibling: drawn on top
  Click({330, 300});
  Click({220, 300});
  EXPECT_EQ(clicks, (std::vector<std::string>{"over", "under"}));

  // A graphic that is not a raycast target lets the press through to what is below.
  auto* label = MakeRect("label", canvas->gameObject(), {0, 0}, {.5f, .5f}, {300, 300}, {400, 400});
  Image* glass = AddImage(label, Color(1, 1, 1, 0.5f));
  glass->raycastTarget = false;
  Click({220, 300});
  // One that is a target but handles nothing swallows it.
  glass->raycastTarget = true;
  Click({220, 300});
  EXPECT_EQ(clicks, (std::vector<std::string>{"over", "under", "under"}));

  // A canvas with a higher sorting order is above the whole first canvas.
  Canvas* popup = MakeCanvas("popup", 10);
  glass->raycastTarget = false;
  MakeButton("popup", {300, 300}, Color::White(), popup->gameObject());
  Click({330, 300});
  EXPECT_EQ(clicks.back(), "popup");
}

TEST_F(EventSystemTest, NonInteractableOrHiddenButtonsDoNotClick) {
  Button* b = MakeButton("b", {300, 300});
  b->interactable = false;
  Click({300, 300});
  b->interactable = true;
  b->gameObject()->SetActive(false);
  Click({300, 300});
  EXPECT_TRUE(clicks.empty());
  b->gameObject()->SetActive(true);
  Click({300, 300});
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(EventSystemTest, HeldButtonRaisesPointerDownAndUpOnceEach) {
  Button* fire = MakeButton("fire", {300, 300});
  std::vector<std::string> log;
  fire->onPointerDown.Add([&] { log.push_back("down"); });
  fire->onPointerUp.Add([&] { log.push_back("up"); });
  Mouse({300, 300}, true);
  host.Step(5);  // held
  EXPECT_EQ(log, std::vector<std::string>{"down"});
  fire->interactable = false;  // turning it off while held must not leave it stuck down
  Mouse({300, 300}, false);
  EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
}

TEST_F(EventSystemTest, StateTintsMultiplyTheImageColour) {
  Button* b = MakeButton("b", {300, 300}, Color(1, 0.5f, 1, 1));
  Image* img = b->GetComponent<Image>();
  b->colors.highlightedColor = Color(0.5f, 1, 1, 1);
  b->colors.pressedColor = Color(0.25f, 1, 1, 1);
  b->colors.disabledColor = Color(1, 1, 1, 0.5f);
  struct Step {
    const char* name;
    Vec2 mouse;
    bool down;
    bool interactable;
    Color shown;
  };
  const Step steps[] = {
      {"normal", {900, 900}, false, true, {1, 0.5f, 1, 1}},
      {"hover", {300, 300}, false, true, {0.5f, 0.5f, 1, 1}},
      {"pressed", {300, 300}, true, true, {0.25f, 0.5f, 1, 1}},
      {"released, still hovering", {300, 300}, false, true, {0.5f, 0.5f, 1, 1}},
      {"left", {900, 900}, false, true, {1, 0.5f, 1, 1}},
      {"disabled", {900, 900}, false, false, {1, 0.5f, 1, 0.5f}},
      {"disabled ignores hover", {300, 300}, false, false, {1, 0.5f, 1, 0.5f}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    b->interactable = s.interactable;
    Mouse(s.mouse, s.down);
    EXPECT_EQ(img->shownColor(), s.shown);
  }
  // The drawn quad carries the tinted colour.
  EXPECT_EQ(Draw().quads().at(0).color, img->shownColor());
}

TEST_F(EventSystemTest, TouchesPressAndClickLikeTheMouseAndEachFingerIsTracked) {
  input().SetTouchscreenPresent(true);
  MakeButton("a", {300, 300});
  MakeButton("b", {700, 300});
  input().TouchDown(1, {300, 300});
  host.Step();
  EXPECT_TRUE(input().pointerOverUI());
  EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(0));
  input().TouchDown(2, {1500, 800});  // a second finger off the UI (looking around)
  host.Step();
  EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject(1));
  input().TouchUp(1, {300, 300});
  host.Step(2);
  EXPECT_EQ(clicks, std::vector<std::string>{"a"});
  EXPECT_FALSE(input().pointerOverUI());  // the remaining finger is not on the UI
  input().TouchUp(2, {1500, 800});
  // A cancelled touch does not click.
  input().TouchDown(3, {700, 300});
  host.Step();
  input().TouchUp(3, {700, 300}, true);
  host.Step(2);
  EXPECT_EQ(clicks, std::vector<std::string>{"a"});
}

TEST_F(EventSystemTest, ALockedCursorDoesNotPoint) {
  MakeButton("centre", {960, 540});
  input().SetCursorLockState(CursorLockMode::Locked);
  Click({960, 540});
  EXPECT_TRUE(clicks.empty());
  EXPECT_FALSE(input().pointerOverUI());
  input().SetCursorLockState(CursorLockMode::None);
  Click({960, 540});
  EXPECT_EQ(clicks.size(), 1u);
}

// Records what the event system sends it.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IDragHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
 public:
  std::vector<std::string> log;
  std::vector<Vec2> deltas;
  void OnPointerDown(const PointerEventData& e) override { log.push_back("down " + std::to_string(e.pointerId)); }
  void OnPointerUp(const PointerEventData&) override { log.push_back("up"); }
  void OnDrag(const PointerEventData& e) override {
    log.push_back("drag");
    deltas.push_back(e.delta);
  }
  void OnPointerEnter(const PointerEventData&) override { log.push_back("enter"); }
  void OnPointerExit(const PointerEventData&) override { log.push_back("exit"); }
};

TEST_F(EventSystemTest, HandlersAboveTheHitGraphicGetDownDragUpEnterAndExit) {
  auto* area = MakeRect("area", canvas->gameObject(), {0, 0}, {0, 0}, {0, 0}, {400, 400});
  auto* rec = area->gameObject()->AddComponent<Recorder>();
  // The hit graphic is a child; the handler sits on its parent.
  AddImage(MakeRect("skin", area->gameObject(), {0, 0}, {0, 0}, {0, 0}, {400, 400}), Color::White());

  Mouse({100, 100}, false);
  Mouse({100, 100}, true);
  Mouse({100, 100}, true);  // held still: no drag
  Mouse({130, 90}, true);
  Mouse({600, 90}, true);  // drags continue off the element
  Mouse({600, 90}, false);
  EXPECT_EQ(rec->log, (std::vector<std::string>{"enter", "down -1", "drag", "exit", "drag", "up"}));
  ASSERT_EQ(rec->deltas.size(), 2u);
  EXPECT_EQ(rec->deltas[0], Vec2(30, -10));
  EXPECT_EQ(rec->deltas[1], Vec2(470, 0));
}

TEST_F(EventSystemTest, DisablingTheEventSystemReleasesHeldPressesWithoutClicking) {
  Button* b = MakeButton("b", {300, 300});
  int ups = 0;
  b->onPointerUp.Add([&] { ++ups; });
  Mouse({300, 300}, true);
  EXPECT_TRUE(input().pointerOverUI());
  EventSystem::current()->SetEnabled(false);
  EXPECT_EQ(ups, 1);
  EXPECT_FALSE(input().pointerOverUI());
  Mouse({300, 300}, false);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(EventSystemTest, ScreenPointQueriesFindTheUi) {
  MakeButton("b", {300, 300});
  EXPECT_TRUE(EventSystem::IsScreenPointOverUI({300, 300}));
  EXPECT_FALSE(EventSystem::IsScreenPointOverUI({600, 600}));
  EXPECT_EQ(EventSystem::RaycastTopmost({300, 300})->gameObject()->name(), "b");
}

}  // namespace
