#include "ui/UiRegistry.h"

#include <algorithm>

#include "engine/render/Draw2D.h"
#include "engine/ui/Canvas.h"

namespace engine {

UiRegistry& UiRegistry::Get() { return Engine::Current().Service<UiRegistry>(); }

UiRegistry* UiRegistry::Find() { return Engine::Exists() ? Engine::Current().FindService<UiRegistry>() : nullptr; }

void UiRegistry::AddCanvas(Canvas* c) {
  if (std::find(_canvases.begin(), _canvases.end(), c) != _canvases.end()) return;
  _canvases.push_back(c);
  if (!_provider) {
    _provider = Overlay2D::Get().AddProvider([this](DrawList2D& out, int w, int h) {
      Vec2 screen(static_cast<float>(w), static_cast<float>(h));
      for (Canvas* canvas : Canvases()) canvas->Populate(out, screen);
    });
  }
}

void UiRegistry::RemoveCanvas(Canvas* c) { std::erase(_canvases, c); }

void UiRegistry::RemoveEventSystem(EventSystem* e) { std::erase(_eventSystems, e); }

const std::vector<Canvas*>& UiRegistry::Canvases() {
  // Insertion sort: stable (equal orders keep their enabling order), in place, and
  // linear when already sorted, which is every frame but the one after a change.
  for (std::size_t i = 1; i < _canvases.size(); ++i) {
    Canvas* c = _canvases[i];
    std::size_t j = i;
    while (j > 0 && _canvases[j - 1]->sortingOrder > c->sortingOrder) {
      _canvases[j] = _canvases[j - 1];
      --j;
    }
    _canvases[j] = c;
  }
  return _canvases;
}

}  // namespace engine
