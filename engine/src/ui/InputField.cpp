#include "engine/ui/InputField.h"

#include <algorithm>
#include <string_view>

#include "engine/core/Utf8.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

void InputField::Awake() {
  Reserve();
  Refresh();
}

void InputField::Reserve() {
  if (_text.capacity() < characterLimit) _text.reserve(characterLimit);
  Text* label = textComponent.get();
  if (label && label->text.capacity() < characterLimit + 1) label->text.reserve(characterLimit + 1);  // and the caret
}

void InputField::SetTextWithoutNotify(const std::string& text) {
  // Cut to the limit at a character boundary.
  std::size_t length = std::min(text.size(), characterLimit);
  while (length > 0 && length < text.size() && utf8::IsContinuation(text[length])) --length;
  _text.assign(text, 0, length);
  _caret = _text.size();
  _full = false;
  Refresh();
}

void InputField::Focus() {
  if (_focused) return;
  _focused = true;
  _focusedThisFrame = true;
  _full = false;
  Reserve();  // the limit may have been raised since the field was made
  // A number is taken whole (typing replaces it, and the selection shows it); free
  // text is continued where it ends.
  _replaceOnType = numbersOnly;
  _caret = _text.size();
  Refresh();
}

void InputField::EndEdit() {
  if (!_focused) return;
  _focused = false;
  Refresh();
  onEndEdit.Raise(_text);
}

void InputField::OnPointerClick(const PointerEventData& eventData) {
  if (!IsInteractable()) return;
  // A click into a field being edited, or into free text, puts the caret where it
  // landed; the first click into a number selects it whole.
  const bool placeCaret = _focused || !numbersOnly;
  Focus();
  if (!placeCaret) return;
  _replaceOnType = false;
  _caret = CaretAt(eventData.position);
  Refresh();
}

std::size_t InputField::CaretAt(Vec2 screenPoint) const {
  const Text* label = textComponent.get();
  if (!label) return _text.size();
  Vec2 local{0.0f};
  if (!RectTransform::ScreenPointToLocalPointInRectangle(label->rectTransform(), screenPoint, local))
    return _text.size();
  const float x = local.x - label->rectTransform()->rect().x;  // from the label's left edge
  // The boundary nearest to the click, by the widths of the text before each one.
  std::size_t best = 0;
  float bestDistance = x < 0.0f ? -x : x;
  for (std::size_t at = 0; at < _text.size();) {
    at += std::min(utf8::LengthFromLead(_text[at]), _text.size() - at);
    const float width = label->MeasureShown(std::string_view(_text).substr(0, at)).x;
    const float distance = width > x ? width - x : x - width;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = at;
    }
  }
  return best;
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  if (_focused) {
    _focused = false;  // hidden with its panel: the edit is dropped, the text kept
    Refresh();
  }
}

bool InputField::Accepts(char c) const {
  if (!numbersOnly) return static_cast<unsigned char>(c) >= 0x20 && c != 0x7F;  // printable
  if (c >= '0' && c <= '9') return true;
  // One decimal point; the text being replaced has none that counts.
  if (c == '.' || c == ',') return _replaceOnType || _text.find_first_of(".,") == std::string::npos;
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
  in.RequestTextInput();  // a paste key has somewhere to go
  bool changed = false;
  const int backspaces = in.typedBackspaces();
  const std::string_view typed = in.typedText();
  // A number being replaced goes at the first backspace or the first character it
  // takes, so that text it refuses (a paste of words) leaves it as it was.
  const auto replace = [&] {
    if (!_replaceOnType) return;
    _replaceOnType = false;
    changed = true;  // the selection goes too
    _text.clear();
    _caret = 0;
    _full = false;
  };
  if (backspaces > 0) replace();
  // A frame's backspaces come before its text (InputSystem keeps the typing's order).
  // A backspace takes a whole character and makes room again.
  for (int i = 0; i < backspaces && _caret > 0; ++i) {
    std::size_t from = _caret - 1;
    while (from > 0 && utf8::IsContinuation(_text[from])) --from;
    _text.erase(from, _caret - from);  // the character before the caret
    _caret = from;
    changed = true;
  }
  if (backspaces > 0) _full = false;
  for (std::size_t at = 0; at < typed.size() && !_full;) {
    const std::size_t length = std::min(utf8::LengthFromLead(typed[at]), typed.size() - at);
    char c = typed[at];
    if (c == '\n' || c == '\t') c = ' ';  // one line: a pasted line break or tab separates words
    if (length > 1 ? numbersOnly : !Accepts(c)) {
      at += length;  // not for this field: left out, the rest still typed
      continue;
    }
    replace();
    if (_text.size() + length > characterLimit) {
      _full = true;  // left out whole, and what follows it with it
      break;
    }
    if (length == 1)
      _text.insert(_caret, 1, c);
    else
      _text.insert(_caret, typed.substr(at, length));
    _caret += length;
    changed = true;
    at += length;
  }
  if (changed) Refresh();
  if (in.typedEnter()) EndEdit();
}

void InputField::Refresh() {
  Text* label = textComponent.get();
  if (!label) return;
  // Assigned in place: the label keeps the room Reserve gave it.
  if (_focused) {
    const std::size_t caret = std::min(_caret, _text.size());
    label->text.assign(_text, 0, caret);
    label->text.push_back('|');
    label->text.append(_text, caret, std::string::npos);
  } else {
    label->text.assign(_text.empty() ? placeholder : _text);
  }
  PlaceSelection();
}

void InputField::PlaceSelection() {
  Graphic* selection = selectionGraphic.get();
  if (!selection) return;
  const bool shown = _focused && _replaceOnType && !_text.empty();
  if (selection->gameObject()->activeSelf() != shown) selection->gameObject()->SetActive(shown);
  const Text* label = textComponent.get();
  if (!shown || !label) return;
  // Behind the value (not the caret): the builder places it at the label's left
  // edge; its width follows the value, its height a line.
  const Vec2 size = label->MeasureShown(_text);
  selection->rectTransform()->SetSize({size.x, size.y * 1.1f});
}

}  // namespace engine
