#pragma once
// ReviewRequester: the prompt that asks for a store rating after the statistics were
// looked at. For now a shell: nothing creates one, so `Instance` stays empty; the
// statistics screen then skips its close notification and the main menu's review
// buttons only log a warning. The operations are virtual so that tests can stand in
// for the online service behind them.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace aimwell {

class ReviewRequester : public engine::Component {
 public:
  /// The live instance; empty while no review prompt exists.
  static inline engine::Ref<ReviewRequester> Instance;

  /// The statistics screen was hidden.
  virtual void OnStatisticsClosed();
  /// The review panel's rate button.
  virtual void OnRateUsClicked();
  /// The thank-you panel's rate-again button.
  virtual void OnRateAgainFromThankYou();
  /// The thank-you panel's confirm button: the player says they have rated.
  virtual void OnConfirmRatedClicked();
};

}  // namespace aimwell
