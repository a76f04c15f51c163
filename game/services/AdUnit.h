#pragma once
// The interstitial ad unit of the app's advertising account, fixed when the game is
// built (CMake setting AIMWELL_AD_UNIT_ID).

namespace aimwell {

/// The ad unit every interstitial is requested for.
const char* InterstitialAdUnitId();

}  // namespace aimwell
