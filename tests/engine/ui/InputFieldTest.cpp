// InputField: free text is edited as UTF-8 characters (a backspace takes a whole
// character, the limit never splits one) and a second visit continues the text,
// while a number field takes its shown value whole. A paste obeys the field's rules
// as typing does, however long it is.
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

class InputFieldTest : public uitest::PointerTest {
 protected:
  InputField* MakeField(bool numbers, std::size_t limit) {
    auto* rt = MakeRect("field", canvas->gameObject(), {0, 0}, {0, 0}, {100, 100}, {400, 60});
    AddImage(rt, Color::White());
    auto* field = rt->gameObject()->AddComponent<InputField>();
    field->numbersOnly = numbers;
    field->characterLimit = limit;
    host.Step();
    return field;
  }
  void Type(const std::string& text, int backspaces = 0) {
    if (!text.empty()) InputSystem::Get().TypeText(text);
    for (int i = 0; i < backspaces; ++i) InputSystem::Get().TypeBackspace();
    host.Step();
  }
  /// Pastes `text` and steps the frames it takes to arrive.
  void Paste(const std::string& text) {
    InputSystem::Get().PasteText(text);
    Settle();
  }
  /// Steps until every key fed so far has been delivered.
  void Settle() {
    for (int i = 0; i < 1000; ++i) {
      host.Step();
      const InputSystem& in = InputSystem::Get();
      if (in.typedText().empty() && in.typedBackspaces() == 0 && !in.typedEnter()) return;
    }
  }
};

TEST_F(InputFieldTest, FreeTextIsEditedByWholeCharacters) {
  InputField* field = MakeField(false, 6);
  field->Focus();
  Type("a\xC3\xA9\xE2\x82\xAC");  // a, e-acute (2 bytes), euro sign (3 bytes): 6 bytes
  EXPECT_EQ(field->text(), "a\xC3\xA9\xE2\x82\xAC");
  Type("", 1);
  EXPECT_EQ(field->text(), "a\xC3\xA9") << "one backspace takes the whole euro sign";
  Type("\xE2\x82\xAC!");  // the euro fits again (6 bytes), the '!' does not
  EXPECT_EQ(field->text(), "a\xC3\xA9\xE2\x82\xAC");
  Type("", 1);
  Type("\xF0\x9F\x8E\xAF");  // a 4-byte character does not fit beside "a\xC3\xA9" (3 + 4 > 6)
  EXPECT_EQ(field->text(), "a\xC3\xA9");
  field->SetTextWithoutNotify("abcde\u20AC");  // a stored text is cut to the limit the same way
  EXPECT_EQ(field->text(), "abcde");
}

TEST_F(InputFieldTest, FreeTextContinuesOnASecondVisitWhileANumberIsReplaced) {
  struct Case {
    bool numbers;
    const char* first;
    const char* second;
    const char* expected;
  };
  for (const Case c : {Case{false, "good ", "aim", "good aim"}, Case{true, "800", "1600", "1600"}}) {
    SCOPED_TRACE(c.first);
    InputField* field = MakeField(c.numbers, 32);
    field->Focus();
    Type(c.first);
    field->EndEdit();
    field->Focus();
    Type(c.second);
    EXPECT_EQ(field->text(), c.expected);
    field->gameObject()->SetActive(false);
  }
}

TEST_F(InputFieldTest, APasteObeysTheFieldsRulesAsTypingDoes) {
  struct Case {
    const char* name;
    bool numbers;
    std::size_t limit;
    const char* shown;  // the text before the paste
    const char* pasted;
    const char* expected;
  };
  const Case cases[] = {
      {"free text continues", false, 64, "good ", "aim", "good aim"},
      {"line breaks and tabs become spaces, a trailing break goes", false, 64, "", "first\r\nsecond\tthird\n",
       "first second third"},
      {"control characters are left out", false, 64, "", "a\x01x\x7Fy", "axy"},
      {"a number replaces the number", true, 12, "800", "1600\n", "1600"},
      {"a number keeps what a number may hold", true, 12, "800", " 0.75 cm", "0.75"},
      {"a second decimal point is left out", true, 12, "1.5", "2,5.5", "2,55"},
      {"words leave a number as it was", true, 12, "800", "fast", "800"},
      {"a number field takes no letters of other scripts", true, 12, "", "4\u00E92", "42"},
      {"the limit cuts the paste at its end", false, 8, "ab", "cdefghijkl", "abcdefgh"},
      {"a character past the limit stops the paste, no hole", false, 5, "ab", "c\u20ACde", "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputField* field = MakeField(c.numbers, c.limit);
    field->SetTextWithoutNotify(c.shown);
    field->Focus();
    Paste(c.pasted);
    EXPECT_EQ(field->text(), c.expected);
    EXPECT_TRUE(field->isFocused()) << "a pasted line break does not end the edit";
    field->gameObject()->SetActive(false);
  }
}

TEST_F(InputFieldTest, AFullFieldTakesTypingAgainAfterABackspace) {
  InputField* field = MakeField(false, 6);
  field->Focus();
  Paste("abcdefgh");
  EXPECT_EQ(field->text(), "abcdef");
  Type("x");
  EXPECT_EQ(field->text(), "abcdef") << "full: later typing is left out";
  InputSystem::Get().TypeBackspace();
  InputSystem::Get().TypeText("x");
  Settle();
  EXPECT_EQ(field->text(), "abcdex");
}

TEST_F(InputFieldTest, ALongPasteArrivesWholeUnderARaisedLimit) {
  // Made with the default limit, raised afterwards, as a dialog does for a long comment.
  InputField* field = MakeField(false, 12);
  field->characterLimit = 4000;
  field->Focus();
  std::string text;
  for (int i = 0; i < 500; ++i) text += i % 2 ? "\xC3\xA9" : "a";  // 750 bytes: many frames' worth
  Paste(text);
  EXPECT_EQ(field->text(), text);
}

TEST_F(InputFieldTest, KeysApplyInTheOrderTheyWereTyped) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;  // "<" is a Backspace, "|" an Enter, anything else text
    const char* expected;
    bool stillFocused;
  };
  const Case cases[] = {
      {"a backspace between text", {"ab", "<", "c"}, "ac", true},
      {"backspaces then text", {"abc", "<", "<", "d"}, "ad", true},
      {"text after Enter is not the field's", {"ab", "|", "cd"}, "ab", false},
      {"a backspace after a long burst", {std::string(150, 'a'), "<", "b"}, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputField* field = MakeField(false, 400);
    field->Focus();
    host.Step();
    for (const std::string& key : c.keys) {
      if (key == "<")
        InputSystem::Get().TypeBackspace();
      else if (key == "|")
        InputSystem::Get().TypeEnter();
      else
        InputSystem::Get().TypeText(key);
    }
    Settle();
    EXPECT_EQ(field->text(), c.expected ? std::string(c.expected) : std::string(149, 'a') + "b");
    EXPECT_EQ(field->isFocused(), c.stillFocused);
    field->gameObject()->SetActive(false);
  }
}

// A number field just clicked shows that its value is selected (what is typed
// replaces it); a click into a field being edited puts the caret where it landed, and
// typing and Backspace work there.
TEST_F(InputFieldTest, TheSelectionShowsAndAClickPlacesTheCaret) {
  // A field at the canvas's bottom left: x from 100 to 500 screen pixels (the canvas
  // is as big as the screen), its left-aligned label filling it.
  auto* rt = MakeRect("field", canvas->gameObject(), {0, 0}, {0, 0}, {100, 100}, {400, 60});
  AddImage(rt, Color::White());
  auto* labelRect = MakeRect("Text", rt->gameObject(), {0, 0}, {0, 0}, {0, 0}, {400, 60});
  auto* label = labelRect->gameObject()->AddComponent<Text>();
  label->fontSize = 30;
  label->alignment = TextAnchor::MiddleLeft;
  label->raycastTarget = false;
  auto* selectionRect = MakeRect("Selection", rt->gameObject(), {0, 0.5f}, {0, 0.5f}, {0, 0}, {0, 0});
  Image* selection = AddImage(selectionRect, Color::White());
  selection->raycastTarget = false;
  selectionRect->transform().SetAsFirstSibling();
  auto* field = rt->gameObject()->AddComponent<InputField>();
  field->textComponent = label;
  field->selectionGraphic = selection;
  field->SetTextWithoutNotify("1234");
  host.Step();
  EXPECT_FALSE(selection->gameObject()->activeSelf());

  Click({300.0f, 130.0f});
  ASSERT_TRUE(field->isFocused());
  EXPECT_TRUE(selection->gameObject()->activeSelf()) << "the selected value shows as selected";
  EXPECT_NEAR(selectionRect->rect().width, label->MeasureShown("1234").x, 0.5f);

  // A second click just after the "12": the caret goes there, the selection goes.
  const float afterTwo = 100.0f + label->MeasureShown("12").x;
  Click({afterTwo + 1.0f, 130.0f});
  EXPECT_FALSE(selection->gameObject()->activeSelf());
  EXPECT_EQ(label->text, "12|34");
  Type("5");
  EXPECT_EQ(field->text(), "12534");
  Type("", 2);
  EXPECT_EQ(field->text(), "134");
  EXPECT_EQ(label->text, "1|34");
}

}  // namespace
