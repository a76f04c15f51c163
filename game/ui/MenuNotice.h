#pragma once
// MenuNotice: one line of the main menu that tells the player what just happened
// where nothing else on screen would ("Thanks - your rating was sent", a link's
// address when it cannot be opened). Shown for a few seconds of real time, then
// hidden; a new message replaces the one shown.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace aimwell {

class MenuNotice : public engine::Component {
 public:
  static constexpr float DEFAULT_SECONDS = 6.0f;

  engine::Ref<engine::Text> label;  // hidden while there is nothing to tell

  /// Shows `message` on the loaded menu's notice line; false when there is none.
  static bool Tell(const std::string& message, float seconds = DEFAULT_SECONDS);
  void Show(const std::string& message, float seconds = DEFAULT_SECONDS);

  void Start() override;
  void Update() override;

 private:
  double _hideAt = 0.0;  // real seconds since start-up
};

}  // namespace aimwell
