#pragma once
// Selectable: the base of the interactive controls (Button, Slider, Toggle,
// Dropdown). It tracks hover and press from the EventSystem and tints its target
// graphic by state; the tint multiplies the graphic's own colour.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

struct ColorBlock {
  Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};  // hovered
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

  /// A control that is not interactable ignores pointers and draws disabledColor.
  bool interactable = true;
  /// The graphic tinted by state; none means the Graphic on this control's object.
  Ref<Graphic> targetGraphic;
  ColorBlock colors;

  /// interactable, enabled and on an active object.
  bool IsInteractable() const;
  SelectionState currentSelectionState() const;
  Graphic* TargetGraphic() const;
  /// Puts the tint of the current state on the target graphic (also done every frame).
  void ApplyState();
  /// Colour of a state from `colors`.
  Color StateColor(SelectionState state) const;

  void OnPointerDown(const PointerEventData& eventData) override;
  void OnPointerUp(const PointerEventData& eventData) override;
  void OnPointerEnter(const PointerEventData& eventData) override;
  void OnPointerExit(const PointerEventData& eventData) override;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 protected:
  bool _hovered = false;
  bool _pressed = false;
};

}  // namespace engine
