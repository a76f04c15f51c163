#pragma once
// PrefsCompletions: the engine service that hands finished store commits back to the
// main thread at the end of every frame (PlayerPrefs::DeliverCompletions). Whoever
// queues PlayerPrefs::Update with an `onDone` makes sure it exists
// (`Engine::Current().Service<PrefsCompletions>()`).

#include "engine/core/Engine.h"

namespace engine {

class PrefsCompletions : public EngineService {
 public:
  void OnEndFrame() override;
  /// Quitting waits for the pending commits, so the last session's records are on
  /// disk (or reported) before the game closes.
  void OnQuit() override;
};

}  // namespace engine
