#include "game/services/DialogKit.h"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/scenes/UiKit.h"

namespace aimwell::dialogkit {

engine::Canvas* ModalCanvas(std::string name, int sortingOrder, engine::Color scrimColor) {
  engine::Canvas* canvas = uikit::Canvas(std::move(name), sortingOrder);
  engine::GameObject* root = canvas->gameObject();
  engine::DontDestroyOnLoad(root);
  // Presses need a router in a scene without UI too. One that is made here stays for
  // good: a scene built while the dialog is open takes it as its own (builders reuse
  // the one that exists), so it must not go with the dialog.
  if (engine::FindObjectOfType<engine::EventSystem>(true) == nullptr) {
    engine::GameObject* router = engine::GameObject::Create("EventSystem");
    router->AddComponent<engine::EventSystem>();
    engine::DontDestroyOnLoad(router);
  }
  uikit::Scrim("Scrim", root, scrimColor);
  return canvas;
}

std::string WrapText(std::string_view text, float size, float width, bool bold) {
  const std::shared_ptr<engine::Font> font = bold ? uikit::BoldFont() : engine::Font::Default();
  std::string out;
  std::string line;
  bool firstLine = true;
  const auto endLine = [&] {
    if (!firstLine) out += '\n';
    out += line;
    line.clear();
    firstLine = false;
  };
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find_first_of(" \n", start), text.size());
    const std::string_view word = text.substr(start, end - start);
    if (!word.empty()) {
      std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
      if (!line.empty() && font && font->Measure(candidate, size).x > width) {
        endLine();
        candidate = std::string(word);
      }
      line = std::move(candidate);
    }
    if (end < text.size() && text[end] == '\n') endLine();
    start = end + 1;
  }
  if (!line.empty()) endLine();
  return out;
}

}  // namespace aimwell::dialogkit
