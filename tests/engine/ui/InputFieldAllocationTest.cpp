// Typing into a focused text field allocates nothing, also when its limit was raised
// after it was made and the text grows far past the default: the typing queue, the
// field's text and its label keep fixed room. Every heap allocation of this test
// program is counted (bench/AllocCounter.h).

#include <string>

#include "UiTestSupport.h"
#include "bench/AllocCounter.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

class InputFieldAllocationTest : public uitest::PointerTest {};

TEST_F(InputFieldAllocationTest, TypingAndPastingIntoAFocusedFieldAllocateNothing) {
  auto* rt = MakeRect("field", canvas->gameObject(), {0, 0}, {0, 0}, {100, 100}, {800, 60});
  AddImage(rt, Color::White());
  auto* label = GameObject::Create("Text", rt->gameObject())->AddComponent<Text>();
  auto* field = rt->gameObject()->AddComponent<InputField>();
  field->textComponent = label;
  field->numbersOnly = false;
  host.Step();
  field->characterLimit = 4000;  // raised after the field was made, as a dialog does
  field->Focus();
  host.Step();

  InputSystem& in = InputSystem::Get();
  const std::string burst(150, 'a');   // more than a frame takes
  const std::string paste(1500, 'b');  // many frames' worth
  const long long before = benchsupport::Allocations();
  for (int frame = 0; frame < 120; ++frame) {  // typing, a few keys a frame
    in.TypeText("x\xC3\xA9");
    if (frame % 5 == 0) in.TypeBackspace();
    host.Step();
  }
  in.TypeText(burst);
  in.PasteText(paste);
  for (int frame = 0; frame < 60; ++frame) host.Step();
  const long long allocations = benchsupport::Allocations() - before;

  EXPECT_EQ(field->text().size(), 120u * 3 - 24u * 2 + burst.size() + paste.size()) << "all of it arrived";
  EXPECT_EQ(label->text.size(), field->text().size() + 1) << "the label shows it with the caret";
  EXPECT_EQ(allocations, 0);
}

}  // namespace
