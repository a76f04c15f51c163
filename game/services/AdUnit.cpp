/*
 * Hands the ad unit id fixed at build time to its callers.
 */
#include "game/services/AdUnit.h"

#ifndef AIMWELL_AD_UNIT_ID
#error "AIMWELL_AD_UNIT_ID is set by game/CMakeLists.txt"
#endif

namespace aimwell {

const char* InterstitialAdUnitId() { return AIMWELL_AD_UNIT_ID; }

}  // namespace aimwell
