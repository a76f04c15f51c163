// Dropdown: the selected index clamped into the options, change handlers once
// per change, the caption, and the list that opens on a click, selects on an
// item and closes on a click outside.
#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

using namespace engine;

namespace {

class DropdownTest : public uitest::PointerTest {
 protected:
  void SetUp() override {
    PointerTest::SetUp();
    dropdown = ui::CreateDropdown("colour", canvas->gameObject(), {"Green", "Red", "Cyan"});
    auto* rt = dropdown->GetComponent<RectTransform>();
    rt->SetAnchors(Vec2(0.0f));
    rt->pivot = Vec2(0.5f);
    rt->anchoredPosition = Vec2(400, 800);  // 400 x 56: spans y 772..828
    caption = dropdown->captionText.get();
    dropdown->onValueChanged.Add([this](int i) { changes.push_back(i); });
    host.Step();
  }

  /// Centre of the i-th item of the opened list (items of the dropdown's height below it).
  static Vec2 Item(int i) { return {400, 772 - 56 * (static_cast<float>(i) + 0.5f)}; }

  Dropdown* dropdown = nullptr;
  Text* caption = nullptr;
  std::vector<int> changes;
};

TEST_F(DropdownTest, SetValueClampsIntoTheOptionsAndNotifiesOnChange) {
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->text, "Green");
  struct Case {
    int set, expected;
    bool notifies;
  };
  for (Case c : {Case{5, 2, true}, Case{2, 2, false}, Case{-1, 0, true}, Case{1, 1, true}, Case{1, 1, false}}) {
    SCOPED_TRACE(c.set);
    changes.clear();
    dropdown->SetValue(c.set);
    EXPECT_EQ(dropdown->value(), c.expected);
    EXPECT_EQ(changes, c.notifies ? std::vector<int>{c.expected} : std::vector<int>{});
  }
  EXPECT_EQ(caption->text, "Red");
  changes.clear();
  dropdown->SetValueWithoutNotify(2);
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(caption->text, "Cyan");
}

TEST_F(DropdownTest, RefreshShownValueAndOptionEditing) {
  dropdown->SetValueWithoutNotify(1);
  dropdown->options[1] = "Crimson";
  EXPECT_EQ(caption->text, "Red");  // until asked to redraw
  dropdown->RefreshShownValue();
  EXPECT_EQ(caption->text, "Crimson");

  dropdown->ClearOptions();
  EXPECT_EQ(dropdown->value(), 0);
  EXPECT_EQ(caption->text, "");
  dropdown->SetValue(3);  // nothing to choose from
  EXPECT_EQ(dropdown->value(), 0);
  dropdown->AddOptions({"Left", "Right"});
  EXPECT_EQ(caption->text, "Left");
  dropdown->SetValue(1);
  EXPECT_EQ(changes, std::vector<int>{1});
}

TEST_F(DropdownTest, ClickingOpensTheListAndAnItemSelectsAndCloses) {
  Click({400, 800});
  ASSERT_TRUE(dropdown->isExpanded());
  EXPECT_TRUE(input().pointerOverUI());  // still hovering the list
  // The list is drawn over everything else: its quads come last.
  std::size_t before = Draw().size();
  EXPECT_GT(before, 3u);
  Click(Item(2));
  EXPECT_FALSE(dropdown->isExpanded());
  EXPECT_EQ(dropdown->value(), 2);
  EXPECT_EQ(changes, std::vector<int>{2});
  EXPECT_EQ(caption->text, "Cyan");

  // Choosing the selected item again closes without a change.
  Click({400, 800});
  Click(Item(2));
  EXPECT_FALSE(dropdown->isExpanded());
  EXPECT_EQ(changes, std::vector<int>{2});
}

TEST_F(DropdownTest, AClickOutsideClosesTheListWithoutAChange) {
  Click({400, 800});
  ASSERT_TRUE(dropdown->isExpanded());
  Click({1500, 200});
  EXPECT_FALSE(dropdown->isExpanded());
  EXPECT_TRUE(changes.empty());
  host.Step();  // the list objects are gone at the end of the frame
  EXPECT_EQ(EventSystem::RaycastTopmost(Item(1)), nullptr);

  dropdown->interactable = false;
  Click({400, 800});
  EXPECT_FALSE(dropdown->isExpanded());
}

}  // namespace
