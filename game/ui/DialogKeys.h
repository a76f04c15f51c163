#pragma once
// DialogKeys: the keyboard of a modal dialog. While its object is shown, Enter (the
// submit key) calls `onSubmit`, the dialog's default button, and Escape (the "Cancel"
// action) calls `onCancel`, its dismiss action; either may be left empty where the
// dialog has none (the consent form needs an explicit choice). While any dialog takes
// keys, the screens under it leave Escape alone (AnyOpen).

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace aimwell {

class DialogKeys : public engine::Component {
 public:
  std::function<void()> onSubmit;
  std::function<void()> onCancel;

  /// Whether a dialog that takes keys is shown now (in the running engine's UI).
  static bool AnyOpen();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnFramePointers();

  bool _counted = false;  // counted among the engine's open dialogs
  engine::Subscription _submitSubscription;
  engine::HandlerId _cancelBinding = 0;
};

}  // namespace aimwell
