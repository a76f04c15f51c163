#pragma once
// The per-engine list of enabled canvases and event systems. It owns the single
// Overlay2D provider through which every canvas is drawn in sorting order.

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"

namespace engine {

class Canvas;
class EventSystem;

class UiRegistry : public EngineService {
 public:
  static UiRegistry& Get();
  /// Null while no UI exists (or during engine teardown), without creating it.
  static UiRegistry* Find();

  void AddCanvas(Canvas* c);
  void RemoveCanvas(Canvas* c);
  /// Stable-sorted by sortingOrder in place (no allocation) before returning.
  const std::vector<Canvas*>& Canvases();

  void AddEventSystem(EventSystem* e) { eventSystems_.push_back(e); }
  void RemoveEventSystem(EventSystem* e);
  EventSystem* CurrentEventSystem() const { return eventSystems_.empty() ? nullptr : eventSystems_.front(); }

 private:
  std::vector<Canvas*> canvases_;
  std::vector<EventSystem*> eventSystems_;
  HandlerId provider_ = 0;
};

}  // namespace engine
