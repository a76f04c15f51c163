#include "game/settings/RenderScaleSetting.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Render.h"
#include "engine/storage/PlayerPrefs.h"

namespace aimwell {

int StoredRenderScalePercent() {
  const int stored = engine::PlayerPrefs::GetInt(RENDER_SCALE_KEY, DEFAULT_RENDER_SCALE_PERCENT);
  return std::clamp(stored, MIN_RENDER_SCALE_PERCENT, MAX_RENDER_SCALE_PERCENT);
}

void SetRenderScalePercent(int percent) {
  // Only the in-memory value changes here: the store writes it with its next save (at
  // the latest on quit), so dragging a slider never waits for the disk.
  engine::PlayerPrefs::SetInt(RENDER_SCALE_KEY,
                              std::clamp(percent, MIN_RENDER_SCALE_PERCENT, MAX_RENDER_SCALE_PERCENT));
  ApplyStoredRenderScale();
}

void ApplyStoredRenderScale() {
  if (!engine::Engine::Exists()) return;
  if (engine::Renderer* renderer = engine::Engine::Current().FindService<engine::Renderer>())
    renderer->SetRenderScale(static_cast<float>(StoredRenderScalePercent()) / 100.0f);
}

}  // namespace aimwell
