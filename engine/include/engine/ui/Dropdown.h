#pragma once
// Dropdown: picks one of a list of option texts. The caption shows the selected
// option. A click opens the list over everything else on the dropdown's canvas;
// choosing an item selects it and closes the list, a click anywhere outside the
// list closes it without a change. Setting the value raises onValueChanged with
// the new index only when it differs from the current one.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;

class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  std::vector<std::string> options;
  /// Shows the selected option; optional.
  Ref<Text> captionText;
  Event<int> onValueChanged;

  // Look of the opened list (layout units and colours).
  float itemHeight = 0.0f;  // 0: the dropdown's own height
  Color listColor{0.15f, 0.15f, 0.15f, 0.95f};
  Color itemTextColor = Color::White();
  int itemFontSize = 0;  // 0: the caption's size, or 24 without a caption

  /// The selected index: 0..options.size()-1, or 0 without options.
  int value() const { return _value; }
  /// Clamps into the options; raises onValueChanged when the index changes.
  void SetValue(int index);
  void SetValueWithoutNotify(int index);

  /// Removes every option; the value becomes 0 without notification.
  void ClearOptions();
  void AddOptions(const std::vector<std::string>& texts);
  void AddOption(std::string text);
  /// Writes the selected option's text into the caption ("" without options).
  void RefreshShownValue();

  /// Opens and closes the list (a click does this too).
  void Show();
  void Hide();
  bool isExpanded() const { return static_cast<bool>(_list); }
  /// Closes every open list of the loaded scenes (Escape does this before anything
  /// else); returns whether one was open.
  static bool HideExpanded();
  /// The opened list's root object (a full-canvas blocker holding the items), or null.
  GameObject* list() const { return _list.get(); }

  void OnPointerClick(const PointerEventData& eventData) override;
  void Start() override;
  void OnDisable() override;

  // Called by the list's items and blocker.
  void ItemChosen(int index);

 private:
  int Clamp(int index) const;

  int _value = 0;
  Ref<GameObject> _list;
};

}  // namespace engine
