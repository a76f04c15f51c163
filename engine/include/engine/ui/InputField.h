#pragma once
// InputField: a one-line text field. A click gives it the keyboard; while it has it,
// typed and pasted text (InputSystem::typedText) is appended, Backspace removes the
// last character and Enter ends the edit (onEndEdit with the text). A press elsewhere
// also ends the edit. `numbersOnly` keeps digits and one decimal point ("." or ","),
// and a number shown is replaced by the first of them typed (or a Backspace), so text
// it does not take leaves it as it was. Free text keeps every printable character, and
// a line break or a tab (from a paste) becomes a space, the field having one line.
// Text is UTF-8 and edited by whole characters.

#include <cstddef>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;

class InputField : public Selectable, public IPointerClickHandler {
 public:
  /// The label that shows the text (with a caret while editing), left-aligned.
  Ref<Text> textComponent;
  /// Optional: drawn behind the text while all of it is selected (a number field just
  /// clicked: what is typed replaces it), so the selection shows. The builder places
  /// it at the label's left edge (pivot at its left); the field sizes it to the value.
  Ref<Graphic> selectionGraphic;
  /// Shown instead of the text while it is empty and not being edited.
  std::string placeholder;
  bool numbersOnly = true;
  /// Most bytes of UTF-8 the text may have. A character that would pass it is left
  /// out whole, and so is the text typed or pasted after it until a Backspace makes
  /// room (a paste is cut at its end, never in its middle). May be raised after the
  /// field is made: room for it is taken when the field gets the keyboard, so typing
  /// allocates nothing.
  std::size_t characterLimit = 12;
  /// Raised when an edit ends (Enter, or a press elsewhere), with the text.
  Event<const std::string&> onEndEdit;

  const std::string& text() const { return _text; }
  /// Sets the text without raising onEndEdit (the field shows a stored value).
  void SetTextWithoutNotify(const std::string& text);
  bool isFocused() const { return _focused; }
  void Focus();
  /// Ends the edit, raising onEndEdit.
  void EndEdit();

  void OnPointerClick(const PointerEventData& eventData) override;
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  bool Accepts(char c) const;
  void Refresh();
  /// Room for characterLimit in the text and the label, so that edits do not allocate.
  void Reserve();
  /// The caret's place nearest to a screen point over the label.
  std::size_t CaretAt(Vec2 screenPoint) const;
  void PlaceSelection();

  std::string _text;
  bool _focused = false;
  bool _focusedThisFrame = false;
  bool _replaceOnType = false;
  std::size_t _caret = 0;  // byte index of the caret in _text, at a character boundary
  bool _full = false;      // a character did not fit: typing is left out until a Backspace
};

}  // namespace engine
