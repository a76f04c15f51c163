#include "ui/UiRegistry.h"

#include <algorithm>

#include "engine/render/Draw2D.h"
#include "engine/ui/Canvas.h"

namespace engine {

UiRegistry& UiRegistry::Get() { return Engine::Current().Service<UiRegistry>(); }

UiRegistry* UiRegistry::Find() { return Engine::Exists() ? Engine::Current().FindService<UiRegistry>() : nullptr; }

void UiRegistry::AddCanvas(Canvas* c) {
  if (std::find(canvases_.begin(), canvases_.end(), c) != canvases_.end()) return;
  canvases_.push_back(c);
  if (!provider_) {
    provider_ = Overlay2D::Get().AddProvider([this](DrawList2D& out, int w, int h) {
      Vec2 screen(static_cast<float>(w), static_cast<float>(h));
      for (Canvas* canvas : Canvases()) canvas->Populate(out, screen);
    });
  }
}

void UiRegistry::RemoveCanvas(Canvas* c) { std::erase(canvases_, c); }

void UiRegistry::RemoveEventSystem(EventSystem* e) { std::erase(eventSystems_, e); }

const std::vector<Canvas*>& UiRegistry::Canvases() {
  // Insertion sort: stable (equal orders keep their enabling order), in place, and
  // linear when already sorted, which is every frame but the one after a change.
  for (std::size_t i = 1; i < canvases_.size(); ++i) {
    Canvas* c = canvases_[i];
    std::size_t j = i;
    while (j > 0 && canvases_[j - 1]->sortingOrder > c->sortingOrder) {
      canvases_[j] = canvases_[j - 1];
      --j;
    }
    canvases_[j] = c;
  }
  return canvases_;
}

}  // namespace engine
