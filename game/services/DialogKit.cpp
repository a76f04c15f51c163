#include "game/services/DialogKit.h"

#include <algorithm>
#include <memory>

#include "engine/render/Draw2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace aimwell::dialogkit {
namespace {

constexpr const char* BOLD_FONT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

std::shared_ptr<engine::Font> BoldFont() {
  static const std::shared_ptr<engine::Font> bold = [] {
    auto loaded = engine::Font::Load(BOLD_FONT_PATH);
    return loaded.ok() ? loaded.value() : engine::Font::Default();
  }();
  return bold;
}

engine::Color Shade(engine::Color c, float factor) {
  return {std::min(1.0f, c.r * factor), std::min(1.0f, c.g * factor), std::min(1.0f, c.b * factor), c.a};
}

}  // namespace

engine::Canvas* ModalCanvas(std::string name, int sortingOrder, engine::Color scrimColor) {
  engine::Canvas* canvas = engine::ui::CreateCanvas(std::move(name), sortingOrder);
  canvas->referenceResolution = {REFERENCE_WIDTH, REFERENCE_HEIGHT};
  canvas->matchWidthOrHeight = 1.0f;
  engine::GameObject* root = canvas->gameObject();
  engine::DontDestroyOnLoad(root);
  // Its own router, so the dialog answers presses in a scene without UI too; only
  // the first enabled event system routes, and it serves every canvas.
  engine::GameObject::Create("EventSystem", root)->AddComponent<engine::EventSystem>();
  engine::Image* scrim = engine::ui::CreateImage("Scrim", root, scrimColor);
  scrim->rectTransform()->Stretch();
  return canvas;
}

void Place(engine::RectTransform* rt, engine::Vec2 anchor, engine::Vec2 pivot, engine::Vec2 position,
           engine::Vec2 size) {
  rt->SetAnchors(anchor);
  rt->pivot = pivot;
  rt->SetSize(size);
  rt->anchoredPosition = position;
}

engine::Text* Label(std::string name, engine::GameObject* parent, std::string text, float size,
                    engine::TextAnchor alignment, engine::Color color, bool bold) {
  engine::Text* label =
      engine::ui::CreateText(std::move(name), parent, std::move(text), static_cast<int>(size), alignment, color);
  if (bold) label->font = BoldFont();
  return label;
}

engine::Button* StyledButton(std::string name, engine::GameObject* parent, std::string caption, engine::Color fill,
                             engine::Color text, engine::Vec2 size) {
  engine::Button* button = engine::ui::CreateButton(std::move(name), parent, "", engine::Color::White());
  button->colors.normalColor = fill;
  button->colors.highlightedColor = Shade(fill, 1.15f);
  button->colors.pressedColor = Shade(fill, 0.85f);
  button->colors.disabledColor = {fill.r, fill.g, fill.b, 0.5f};
  button->GetComponent<engine::RectTransform>()->SetSize(size);
  engine::Text* label = Label("Text", button->gameObject(), std::move(caption), 20.0f,
                              engine::TextAnchor::MiddleCenter, text, true);
  label->rectTransform()->Stretch();
  return button;
}

std::string WrapText(std::string_view text, float size, float width, bool bold) {
  const std::shared_ptr<engine::Font> font = bold ? BoldFont() : engine::Font::Default();
  std::string out;
  std::string line;
  std::size_t start = 0;
  const auto flushLine = [&] {
    if (!out.empty()) out += '\n';
    out += line;
    line.clear();
  };
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find_first_of(" \n", start), text.size());
    const std::string_view word = text.substr(start, end - start);
    if (!word.empty()) {
      std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
      if (!line.empty() && font && font->Measure(candidate, size).x > width) {
        flushLine();
        candidate = std::string(word);
      }
      line = std::move(candidate);
    }
    if (end < text.size() && text[end] == '\n') flushLine();
    start = end + 1;
  }
  if (!line.empty()) flushLine();
  return out;
}

}  // namespace aimwell::dialogkit
