// InputField: free text is edited as UTF-8 characters (a backspace takes a whole
// character, the limit never splits one) and a second visit continues the text,
// while a number field takes its shown value whole.
#include <string>

#include "UiTestSupport.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/InputField.h"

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

}  // namespace
