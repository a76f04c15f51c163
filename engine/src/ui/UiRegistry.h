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

  void AddEventSystem(EventSystem* e) { _eventSystems.push_back(e); }
  void RemoveEventSystem(EventSystem* e);
  EventSystem* CurrentEventSystem() const { return _eventSystems.empty() ? nullptr : _eventSystems.front(); }

 private:
  std::vector<Canvas*> _canvases;
  std::vector<EventSystem*> _eventSystems;
  HandlerId _provider = 0;
};

}  // namespace engine
