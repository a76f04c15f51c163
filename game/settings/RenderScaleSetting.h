#pragma once
// The render-scale setting for machines that cannot fill every pixel in time: the 3D
// view is drawn at this percentage of the window's resolution and stretched over it;
// the HUD and text always stay at full resolution. Stored as an int under
// RENDER_SCALE_KEY; a stored value out of range is read as the nearest allowed one.

namespace aimwell {

inline constexpr const char* RENDER_SCALE_KEY = "RenderScale";
inline constexpr int MIN_RENDER_SCALE_PERCENT = 50;
inline constexpr int MAX_RENDER_SCALE_PERCENT = 100;
inline constexpr int DEFAULT_RENDER_SCALE_PERCENT = 100;

/// The stored percentage, within MIN_RENDER_SCALE_PERCENT..MAX_RENDER_SCALE_PERCENT.
int StoredRenderScalePercent();
/// Stores `percent` (clamped; written with the store's next save) and applies it.
void SetRenderScalePercent(int percent);
/// Hands the stored percentage to the running engine's renderer, if it has one.
void ApplyStoredRenderScale();

}  // namespace aimwell
