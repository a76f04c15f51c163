/*
 * Lets the user pick one of a list of texts, showing the current one in a caption. Show builds the
 * list on demand under the outermost UI element: a full-size blocker that closes it when clicked,
 * a panel inside the blocker and one button per option. Clicking a button leads through ItemChosen
 * to Hide and then SetValue, which raises onValueChanged if the value changed. _list refers to the
 * blocker while the list is open, and Hide destroys that object and resets the reference.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace engine {

namespace {

/// Covers the canvas behind an opened list: a click on it closes the list.
class DropdownBlocker : public Component, public IPointerClickHandler {
 public:
  Ref<Dropdown> owner;
  void OnPointerClick(const PointerEventData&) override {
    if (Dropdown* d = owner.get()) d->Hide();
  }
};

/// The outermost UI element above `rt` (the canvas root, normally).
RectTransform* RootOf(RectTransform* rt) {
  while (RectTransform* p = rt->parentRect()) rt = p;
  return rt;
}

}  // namespace

// Gives 0 for an empty list, so 0 does not prove that an option exists. With three options, -1
// becomes 0 and 7 becomes 2.
int Dropdown::Clamp(int index) const {
  if (options.empty()) return 0;
  return std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValue(int index) {
  int next = Clamp(index);
  // Compared after clamping, so choosing the current option again, or an index that clamps to it,
  // raises no event.
  if (next == _value) return;
  _value = next;
  RefreshShownValue();
  // Raised last, so listeners see the new value and caption.
  onValueChanged.Raise(_value);
}

void Dropdown::SetValueWithoutNotify(int index) {
  _value = Clamp(index);
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  _value = 0;
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  options.insert(options.end(), texts.begin(), texts.end());
  RefreshShownValue();
}

void Dropdown::AddOption(std::string text) {
  options.push_back(std::move(text));
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  Text* caption = captionText.get();
  if (!caption) return;
  // Clamps for display only and leaves _value as it is.
  int index = Clamp(_value);
  caption->text = options.empty() ? std::string() : options[static_cast<std::size_t>(index)];
}

void Dropdown::Start() { RefreshShownValue(); }

void Dropdown::OnDisable() {
  Selectable::OnDisable();
  // The list hangs under the outermost element rather than under this object, so disabling the
  // dropdown would not take it off the screen by itself.
  Hide();
}

void Dropdown::OnPointerClick(const PointerEventData&) {
  if (!IsInteractable()) return;
  if (isExpanded())
    Hide();
  else
    Show();
}

void Dropdown::Show() {
  if (isExpanded() || !IsInteractable()) return;
  RectTransform* self = GetComponent<RectTransform>();
  if (!self) return;
  RectTransform* root = RootOf(self);

  // The blocker stretches over the whole canvas as its last child: drawn over the
  // rest and first to take pointers.
  RectTransform* blocker = ui::CreateUiObject("Dropdown Blocker", root->gameObject());
  blocker->Stretch();
  // Raycasts find only Graphic components, so the blocker needs an image to receive clicks
  // although it is fully transparent.
  Image* shade = blocker->gameObject()->AddComponent<Image>();
  shade->color = Color::Clear();
  blocker->gameObject()->AddComponent<DropdownBlocker>()->owner = this;
  _list = blocker->gameObject();

  // Where the dropdown is, in the blocker's units from its bottom-left corner.
  Vec2 corners[4];
  self->GetScreenCorners(corners);
  Vec2 bottomLeft{0.0f}, bottomRight{0.0f}, topLeft{0.0f};
  RectTransform::ScreenPointToLocalPointInRectangle(blocker, corners[0], bottomLeft);
  RectTransform::ScreenPointToLocalPointInRectangle(blocker, corners[1], bottomRight);
  RectTransform::ScreenPointToLocalPointInRectangle(blocker, corners[3], topLeft);
  Rect area = blocker->rect();
  // Local points count from the blocker's own origin, so its minimum corner is subtracted. With a
  // minimum of (-640, -360), the local point (-100, 50) becomes (540, 410).
  bottomLeft -= area.min();
  bottomRight -= area.min();
  topLeft -= area.min();
  float width = bottomRight.x - bottomLeft.x;
  float height = itemHeight > 0.0f ? itemHeight : topLeft.y - bottomLeft.y;
  // Catches a dropdown whose own height is zero or NaN when no itemHeight is set.
  if (!(height > 0.0f)) height = 40.0f;
  int count = static_cast<int>(options.size());
  float listHeight = height * static_cast<float>(count);

  RectTransform* panel = ui::CreateUiObject("Dropdown List", blocker->gameObject());
  panel->SetAnchors(Vec2(0.0f));
  panel->sizeDelta = Vec2(width, listHeight);
  // Below the dropdown when it fits, above it otherwise.
  if (bottomLeft.y - listHeight >= 0.0f || topLeft.y + listHeight > area.height) {
    // The pivot is the panel corner placed at the anchored position: its top left meets the
    // dropdown's bottom left, or in the other branch its bottom left meets the top left.
    panel->pivot = Vec2(0.0f, 1.0f);
    panel->anchoredPosition = bottomLeft;
  } else {
    panel->pivot = Vec2(0.0f, 0.0f);
    panel->anchoredPosition = topLeft;
  }
  panel->gameObject()->AddComponent<Image>()->color = listColor;

  int fontSize = itemFontSize > 0 ? itemFontSize : (captionText ? captionText->fontSize : 24);
  for (int i = 0; i < count; ++i) {
    const std::string& option = options[static_cast<std::size_t>(i)];
    Button* item = ui::CreateButton("Item " + std::to_string(i) + ": " + option, panel->gameObject(), option,
                                    i == _value ? Color(1.0f, 1.0f, 1.0f, 0.25f) : Color::Clear(), fontSize);
    RectTransform* rt = item->GetComponent<RectTransform>();
    // Anchored along the panel's top edge, so a zero width in sizeDelta means the full panel
    // width. Items stack downwards: at height 40, item 2 sits at -80.
    rt->SetAnchors(Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f));
    rt->pivot = Vec2(0.5f, 1.0f);
    rt->sizeDelta = Vec2(0.0f, height);
    rt->anchoredPosition = Vec2(0.0f, -height * static_cast<float>(i));
    if (Text* label = item->GetComponentInChildren<Text>()) label->color = itemTextColor;
    // The callback holds a Ref and checks it when clicked, so it does nothing if the dropdown is
    // gone by then.
    Ref<Dropdown> owner = this;
    item->onClick.Add([owner, i] {
      if (Dropdown* d = owner.get()) d->ItemChosen(i);
    });
  }
}

void Dropdown::Hide() {
  if (GameObject* list = _list.get()) Destroy(list);
  _list.Reset();
}

// Returns whether at least one list was open, so a caller can tell if the call had an effect.
bool Dropdown::HideExpanded() {
  bool closed = false;
  for (Dropdown* dropdown : FindObjectsOfType<Dropdown>()) {
    if (!dropdown->isExpanded()) continue;
    dropdown->Hide();
    closed = true;
  }
  return closed;
}

void Dropdown::ItemChosen(int index) {
  // Closes first, so onValueChanged listeners run with this list already dismissed. SetValue
  // clamps the index again, which covers options removed while the list was open.
  Hide();
  SetValue(index);
}

}  // namespace engine
