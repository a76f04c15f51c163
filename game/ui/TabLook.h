#pragma once
// TabLook: makes a tab's selection readable beyond its colour. The screen that owns
// the tab colours its image (selected or normal); every frame this follows that
// colour: while the image shows `selectedColor` the caption turns `selectedTextColor`
// and bold and the underline shows, otherwise the caption is `normalTextColor` in
// the regular font and the underline is hidden.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/render/Draw2D.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace aimwell {

class TabLook : public engine::Component {
 public:
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Text> caption;
  engine::Ref<engine::GameObject> underline;
  engine::Color selectedColor{0.0f, 1.0f, 1.0f, 1.0f};
  engine::Color selectedTextColor{0.0f, 0.0f, 0.0f, 1.0f};
  engine::Color normalTextColor{1.0f, 1.0f, 1.0f, 1.0f};
  std::shared_ptr<engine::Font> selectedFont;
  std::shared_ptr<engine::Font> normalFont;

  /// Whether the image shows the selected colour now.
  bool IsSelected() const;

  void LateUpdate() override;
};

}  // namespace aimwell
