#pragma once
// ProgressView: the statistics screen's "Progress" view of the chosen mode, in the
// graph's place: every session ever played as a dot (its final score), the rolling
// average of the last 20 as a line, the personal best marked, and the change of the
// recent average against the first month as text ("+18% since 12 Dec"). REPLAY LAST
// watches the mode's newest session again. Read from the all-time history when shown
// and when the mode changes.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/render/Draw2D.h"

namespace engine {
class Button;
class Dropdown;
class GameObject;
class Text;
}  // namespace engine

namespace aimwell {

class ProgressView : public engine::Component {
 public:
  static constexpr const char* TAB_CAPTION = "PROGRESS";

  engine::Ref<engine::GameObject> page;
  engine::Ref<engine::GameObject> graphFrame;
  engine::Ref<engine::Button> progressTab;
  engine::Ref<engine::Button> scoreTab;
  engine::Ref<engine::Button> accuracyTab;
  engine::Ref<engine::Dropdown> modeDropdown;
  engine::Ref<engine::GameObject> plotArea;
  engine::Ref<engine::Text> changeText;  // "+18% since 12 Dec"
  engine::Ref<engine::Text> bestText;    // "Best 1234 (session 17)"
  engine::Ref<engine::Text> emptyText;   // when the mode has no session yet
  engine::Ref<engine::Button> replayButton;
  engine::Ref<engine::GameObject> replayBorder;  // shown with the button
  std::shared_ptr<const engine::Sprite> dotSprite;
  engine::Color selectedTabColor{0.0f, 1.0f, 0.0f, 1.0f};
  engine::Color normalTabColor{1.0f, 1.0f, 1.0f, 1.0f};

  void Show(bool progress);
  bool shown() const { return _shown; }
  /// Reads and draws the chosen mode's sessions.
  void Refresh();
  /// Sessions drawn by the last Refresh.
  std::size_t sessionsShown() const { return _sessions; }

  void Start() override;
  void OnDisable() override;

 private:
  bool _shown = false;
  std::size_t _sessions = 0;
  std::int64_t _newest = 0;  // the newest session's number, 0 when none
  engine::Subscription _tab, _scoreTab, _accuracyTab, _replay;
  engine::HandlerId _dropdown = 0;
};

}  // namespace aimwell
