/*
 * Builds UI controls in code, with their parts already sized, anchored and linked. The simple
 * builders create an object with a RectTransform and add one component; the button, slider, toggle
 * and dropdown are put together from those and then given their control component. The pointers
 * returned do not own anything: a component belongs to its GameObject.
 */
#include "engine/ui/UiFactory.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine::ui {

RectTransform* CreateUiObject(std::string name, GameObject* parent) {
  GameObject* g = GameObject::Create(std::move(name), parent);
  return g->AddComponent<RectTransform>();
}

Canvas* CreateCanvas(std::string name, int sortingOrder) {
  // Made without a parent, because RectTransform::Resolve treats a canvas as the screen root only
  // where there is no parent rectangle.
  RectTransform* rt = CreateUiObject(std::move(name), nullptr);
  Canvas* canvas = rt->gameObject()->AddComponent<Canvas>();
  canvas->sortingOrder = sortingOrder;
  return canvas;
}

EventSystem* CreateEventSystem(std::string name) {
  // An event system that is already there is returned as it is, and the name is then unused.
  if (EventSystem* existing = FindObjectOfType<EventSystem>(true)) return existing;
  return GameObject::Create(std::move(name))->AddComponent<EventSystem>();
}

Image* CreateImage(std::string name, GameObject* parent, Color color, std::shared_ptr<const Sprite> sprite) {
  RectTransform* rt = CreateUiObject(std::move(name), parent);
  Image* image = rt->gameObject()->AddComponent<Image>();
  image->color = color;
  image->sprite = std::move(sprite);
  return image;
}

Text* CreateText(std::string name, GameObject* parent, std::string text, int fontSize, TextAnchor alignment,
                 Color color) {
  RectTransform* rt = CreateUiObject(std::move(name), parent);
  Text* label = rt->gameObject()->AddComponent<Text>();
  label->text = std::move(text);
  label->fontSize = fontSize;
  label->alignment = alignment;
  label->color = color;
  // Presses pass through the label to whatever lies behind it, such as a button's background.
  label->raycastTarget = false;
  return label;
}

Button* CreateButton(std::string name, GameObject* parent, std::string caption, Color color, int fontSize) {
  Image* background = CreateImage(std::move(name), parent, color);
  background->rectTransform()->sizeDelta = Vec2(320.0f, 90.0f);
  Button* button = background->gameObject()->AddComponent<Button>();
  button->targetGraphic = background;
  // Without a caption no label object is created at all.
  if (!caption.empty()) {
    Text* label = CreateText("Text", background->gameObject(), std::move(caption), fontSize, TextAnchor::MiddleCenter,
                             Color::Black());
    label->rectTransform()->Stretch();
  }
  return button;
}

Slider* CreateSlider(std::string name, GameObject* parent, float minValue, float maxValue) {
  RectTransform* root = CreateUiObject(std::move(name), parent);
  root->sizeDelta = Vec2(400.0f, 40.0f);
  GameObject* g = root->gameObject();

  Image* track = CreateImage("Background", g, Color(0.25f, 0.25f, 0.25f, 1.0f));
  // Insets of 12 at top and bottom leave a bar 16 high in the root's 40.
  track->rectTransform()->Stretch(Vec2(0.0f, 12.0f), Vec2(0.0f, -12.0f));
  track->raycastTarget = true;  // the whole bar takes presses

  // Has the same insets as the bar, so the fill covers it exactly; the slider moves the fill's
  // right anchor within this area.
  RectTransform* fillArea = CreateUiObject("Fill Area", g);
  fillArea->Stretch(Vec2(0.0f, 12.0f), Vec2(0.0f, -12.0f));
  Image* fill = CreateImage("Fill", fillArea->gameObject(), Color(0.3f, 0.7f, 1.0f, 1.0f));
  fill->raycastTarget = false;
  fill->rectTransform()->Stretch();

  // Spans the whole root. As the handle's parent it is also the track that Slider::SetFromPointer
  // measures presses against.
  RectTransform* handleArea = CreateUiObject("Handle Slide Area", g);
  handleArea->Stretch();
  Image* handle = CreateImage("Handle", handleArea->gameObject(), Color::White(), Sprite::Circle(64));
  RectTransform* hrt = handle->rectTransform();
  // Both x anchors are equal, so the handle keeps its width of 40 while the slider moves them
  // together; its height follows the area.
  hrt->SetAnchors(Vec2(0.0f, 0.0f), Vec2(0.0f, 1.0f));
  hrt->sizeDelta = Vec2(40.0f, 0.0f);

  // The slider sits on the root, which has no graphic of its own. Presses reach it because the
  // event system climbs from the picture that was hit.
  Slider* slider = g->AddComponent<Slider>();
  slider->minValue = minValue;
  slider->maxValue = maxValue;
  slider->fillRect = fill->rectTransform();
  slider->handleRect = hrt;
  slider->targetGraphic = handle;
  slider->SetValueWithoutNotify(minValue);
  // Needed because Set returns before updating the visuals when the value already equals minValue.
  slider->UpdateVisuals();
  return slider;
}

Toggle* CreateToggle(std::string name, GameObject* parent, std::string label, int fontSize) {
  RectTransform* root = CreateUiObject(std::move(name), parent);
  root->sizeDelta = Vec2(400.0f, 50.0f);
  GameObject* g = root->gameObject();

  Image* box = CreateImage("Background", g, Color::White());
  RectTransform* brt = box->rectTransform();
  // Anchor and pivot are both at the left middle, so the box starts at the root's left edge and is
  // centred in its height.
  brt->SetAnchors(Vec2(0.0f, 0.5f));
  brt->pivot = Vec2(0.0f, 0.5f);
  brt->sizeDelta = Vec2(44.0f, 44.0f);
  Image* check = CreateImage("Checkmark", box->gameObject(), Color(0.1f, 0.6f, 0.2f, 1.0f));
  // Insets of 8 on each side leave a mark of 28 by 28 in the box of 44.
  check->rectTransform()->Stretch(Vec2(8.0f), Vec2(-8.0f));
  check->raycastTarget = false;

  if (!label.empty()) {
    Text* text = CreateText("Label", g, std::move(label), fontSize, TextAnchor::MiddleLeft);
    // Starts 12 to the right of the box, which ends at 44.
    text->rectTransform()->Stretch(Vec2(56.0f, 0.0f), Vec2(0.0f));
  }

  Toggle* toggle = g->AddComponent<Toggle>();
  toggle->targetGraphic = box;
  toggle->graphic = check;
  // Hides the mark at once; Toggle sets it from its value in Start and on each change.
  check->SetEnabled(false);
  return toggle;
}

Dropdown* CreateDropdown(std::string name, GameObject* parent, const std::vector<std::string>& options, int fontSize) {
  Image* background = CreateImage(std::move(name), parent, Color::White());
  RectTransform* rt = background->rectTransform();
  rt->sizeDelta = Vec2(400.0f, 56.0f);
  Text* caption = CreateText("Label", background->gameObject(), "", fontSize, TextAnchor::MiddleLeft, Color::Black());
  // Margins of 16 on both sides leave 368 of the 400 for the caption.
  caption->rectTransform()->Stretch(Vec2(16.0f, 0.0f), Vec2(-16.0f, 0.0f));

  Dropdown* dropdown = background->gameObject()->AddComponent<Dropdown>();
  dropdown->targetGraphic = background;
  dropdown->captionText = caption;
  dropdown->itemTextColor = Color::White();
  dropdown->AddOptions(options);
  return dropdown;
}

}  // namespace engine::ui
