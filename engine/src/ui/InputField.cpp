#include "engine/ui/InputField.h"

#include <algorithm>
#include <string_view>

#include "engine/input/InputSystem.h"
#include "engine/ui/Text.h"

namespace engine {

void InputField::Awake() {
  _text.reserve(characterLimit + 2);
  Refresh();
}

void InputField::SetTextWithoutNotify(const std::string& text) {
  _text.assign(text, 0, std::min(text.size(), characterLimit));
  Refresh();
}

void InputField::Focus() {
  if (_focused) return;
  _focused = true;
  _focusedThisFrame = true;
  // A number is taken whole (typing replaces it); free text is continued where it ends.
  _replaceOnType = numbersOnly;
  Refresh();
}

void InputField::EndEdit() {
  if (!_focused) return;
  _focused = false;
  Refresh();
  onEndEdit.Raise(_text);
}

void InputField::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) Focus();
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  if (_focused) {
    _focused = false;  // hidden with its panel: the edit is dropped, the text kept
    Refresh();
  }
}

bool InputField::Accepts(char c) const {
  if (!numbersOnly) return static_cast<unsigned char>(c) >= 0x20;
  if (c >= '0' && c <= '9') return true;
  if (c == '.' || c == ',') return _text.find_first_of(".,") == std::string::npos;
  return false;
}

void InputField::Update() {
  if (!_focused) return;
  InputSystem& in = InputSystem::Get();
  // A new press that did not land here ends the edit (the click that focused the
  // field is this frame's press, so the first frame is left alone).
  if (!_focusedThisFrame && in.pointerDown() && !_pressed) {
    EndEdit();
    return;
  }
  _focusedThisFrame = false;
  bool changed = false;
  if (_replaceOnType && (in.typedBackspaces() > 0 || !in.typedText().empty())) {
    _replaceOnType = false;
    changed = !_text.empty();
    _text.clear();
  }
  // The text is UTF-8: a backspace takes a whole character, and a character that
  // does not fit under the limit is left out whole, never split.
  for (int i = 0; i < in.typedBackspaces() && !_text.empty(); ++i) {
    while (_text.size() > 1 && (static_cast<unsigned char>(_text.back()) & 0xC0) == 0x80) _text.pop_back();
    _text.pop_back();
    changed = true;
  }
  const std::string_view typed = in.typedText();
  for (std::size_t at = 0; at < typed.size();) {
    const auto lead = static_cast<unsigned char>(typed[at]);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 1;
    length = std::min(length, typed.size() - at);
    const bool fits = _text.size() + length <= characterLimit;
    if (fits && (length > 1 ? !numbersOnly : Accepts(typed[at]))) {
      _text.append(typed.substr(at, length));
      changed = true;
    }
    at += length;
  }
  if (changed) Refresh();
  if (in.typedEnter()) EndEdit();
}

void InputField::Refresh() {
  Text* label = textComponent.get();
  if (!label) return;
  if (_focused)
    label->text = _text + "|";
  else
    label->text = _text.empty() ? placeholder : _text;
}

}  // namespace engine
