// The desktop host's text entry: SDL's text events, the editing keys and the paste keys
// reach a focused text field through the InputSystem, in order and whole.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "support/DesktopHostFixture.h"

namespace {
using namespace desktoptest;

class DesktopTextInputTest : public DesktopHostTest {
 protected:
  engine::InputField* MakeField(std::size_t limit = 2000) {
    engine::GameObject* g = engine::GameObject::Create("Field");
    g->AddComponent<engine::RectTransform>();
    auto* field = g->AddComponent<engine::InputField>();
    field->numbersOnly = false;
    field->characterLimit = limit;
    return field;
  }
  /// An SDL text event: at most 31 bytes, as SDL cuts an input method's commit.
  static void PushText(const std::string& text) {
    ASSERT_LT(text.size(), sizeof(SDL_TextInputEvent::text));
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::memcpy(e.text.text, text.c_str(), text.size() + 1);
    SDL_PushEvent(&e);
  }
  /// A key press with its layout's key code and the modifiers held.
  static void PushPress(SDL_Keycode key, Uint16 mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  /// Frames until the typing fed so far has arrived.
  void Settle() {
    for (int i = 0; i < 200; ++i) {
      Frame();
      if (In().typedText().empty() && In().typedBackspaces() == 0 && !In().typedEnter()) return;
    }
  }
};

TEST_F(DesktopTextInputTest, TextEventsAndEditingKeysReachAFocusedFieldInOrder) {
  engine::InputField* field = MakeField();
  field->Focus();
  Frame();
  // A long commit of an input method comes as many text events in one frame.
  std::string commit;
  PushText("ab");
  PushKey(SDL_SCANCODE_BACKSPACE, true);
  PushKey(SDL_SCANCODE_BACKSPACE, false);
  for (int event = 0; event < 10; ++event) {
    const std::string piece = "c\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xAFuvwxyzghijklmnopq";  // 30 bytes
    PushText(piece);
    commit += piece;
  }
  Settle();
  EXPECT_EQ(field->text(), "a" + commit);
  EXPECT_TRUE(field->isFocused());
  PushKey(SDL_SCANCODE_RETURN, true);
  PushKey(SDL_SCANCODE_RETURN, false);
  PushText("z");  // after the Enter: the edit is over
  Settle();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(field->text(), "a" + commit);
}

TEST_F(DesktopTextInputTest, ThePasteKeysTypeTheClipboardIntoAFocusedField) {
#if defined(__APPLE__)
  const Uint16 command = KMOD_LGUI;
#else
  const Uint16 command = KMOD_LCTRL;
#endif
  ASSERT_EQ(SDL_SetClipboardText("pasted\r\n"), 0) << SDL_GetError();
  PushPress(SDLK_v, command);  // no field has the keyboard: nothing is read or typed
  Frame();
  EXPECT_TRUE(In().typedText().empty());

  engine::InputField* field = MakeField();
  field->Focus();
  Frame();
  PushPress(SDLK_v, command);
  Frame();
  EXPECT_EQ(field->text(), "pasted") << "the line break that ends the copied line is left out";
  PushPress(SDLK_INSERT, KMOD_LSHIFT);
  Settle();
  EXPECT_EQ(field->text(), "pastedpasted");
  // Not a paste: the key alone, or with another modifier as well.
  PushPress(SDLK_v, KMOD_NONE);
  PushPress(SDLK_v, static_cast<Uint16>(command | KMOD_LALT));
  PushPress(SDLK_INSERT, KMOD_NONE);
  Settle();
  EXPECT_EQ(field->text(), "pastedpasted");

  // A long paste arrives whole, over frames.
  std::string longText;
  for (int i = 0; i < 400; ++i) longText += i % 4 ? "a" : "\xE2\x82\xAC";
  ASSERT_EQ(SDL_SetClipboardText(longText.c_str()), 0);
  field->SetTextWithoutNotify("");
  PushPress(SDLK_v, command);
  Settle();
  EXPECT_EQ(field->text(), longText);
}

}  // namespace
