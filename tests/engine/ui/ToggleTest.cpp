// Toggle: state changes raise onValueChanged once, clicks flip it, the checkmark
// is drawn only while it is on.
#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/Toggle.h"

using namespace engine;

namespace {

// Drives one toggle by direct calls and by simulated clicks, and compares the values its handler
// recorded in changes with the expected sequence. The fixture puts a 50 x 50 box with a smaller
// checkmark at (300, 300), where the tests click.
class ToggleTest : public uitest::PointerTest {
 protected:
  void SetUp() override {
    PointerTest::SetUp();
    auto* rt = MakeRect("toggle", canvas->gameObject(), {0, 0}, {.5f, .5f}, {300, 300}, {50, 50});
    AddImage(rt, Color::White());
    check = AddImage(MakeRect("check", rt->gameObject(), {.5f, .5f}, {.5f, .5f}, {0, 0}, {30, 30}), Color::Green());
    // The checkmark covers the point the tests click, so it must not take the pointer from the box
    // beneath.
    check->raycastTarget = false;
    toggle = rt->gameObject()->AddComponent<Toggle>();
    toggle->graphic = check;
    toggle->onValueChanged.Add([this](bool on) { changes.push_back(on); });
    host.Step();
  }

  Toggle* toggle = nullptr;
  Image* check = nullptr;
  std::vector<bool> changes;
};

TEST_F(ToggleTest, SetIsOnNotifiesOnlyOnChange) {
  toggle->SetIsOn(false);  // already off
  toggle->SetIsOn(true);
  toggle->SetIsOn(true);
  // Silent, so no false is recorded, yet the next call is a change again and adds the second true.
  toggle->SetIsOnWithoutNotify(false);
  toggle->SetIsOn(true);
  EXPECT_EQ(changes, (std::vector<bool>{true, true}));
}

TEST_F(ToggleTest, ClicksFlipItAndTheCheckmarkShowsTheState) {
  EXPECT_FALSE(check->enabled());
  Click({300, 300});
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(check->enabled());
  EXPECT_EQ(Draw().quads().size(), 2u);  // box and checkmark
  Click({300, 300});
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(Draw().quads().size(), 1u);
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  toggle->interactable = false;
  Click({300, 300});
  EXPECT_FALSE(toggle->isOn());
}

}  // namespace
