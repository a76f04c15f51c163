#pragma once
// AdManager: the interstitial advertisements. For now an empty shell: `Instance` stays
// empty, so the session manager skips the advertising step.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace aimwell {

class AdManager : public engine::Component {
 public:
  /// The live instance; empty while no advertising component exists.
  static inline engine::Ref<AdManager> Instance;

  /// Called at the end of every session; shows an interstitial when one is due.
  void ShowAdIfReady();
};

}  // namespace aimwell
