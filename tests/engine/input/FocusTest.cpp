// The window's focus as the input step delivers it.

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "support/EngineFixture.h"

namespace {

class FocusTest : public testsupport::EngineTest {};

TEST_F(FocusTest, AChangeIsRaisedOnceAtTheNextInputStep) {
  engine::InputSystem& in = engine::InputSystem::Get();
  std::vector<bool> seen;
  in.focusChanged().Add([&seen](bool focused) { seen.push_back(focused); });
  EXPECT_TRUE(in.applicationFocused());
  in.SetApplicationFocus(false);
  EXPECT_TRUE(seen.empty());  // delivered in the frame, not when fed
  host.Step();
  EXPECT_EQ(seen, std::vector<bool>{false});
  EXPECT_FALSE(in.applicationFocused());
  host.Step();
  EXPECT_EQ(seen.size(), 1u);  // no change, no event
  // Lost and regained within one frame: nothing changed.
  in.SetApplicationFocus(true);
  in.SetApplicationFocus(false);
  host.Step();
  EXPECT_EQ(seen.size(), 1u);
  in.SetApplicationFocus(true);
  host.Step();
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

}  // namespace
