#pragma once
// SessionSetupReadout: under the statistics screen's graph, the setup the session
// under the pointer was played with ("03/07 14:05  25.98 cm/360  FOV 103.0°  800 DPI"),
// or a hint while the pointer is over no dot. The stored records of the shown mode
// are read again only when the graph shows another mode or another number of
// sessions; the label changes only when the session under the pointer does.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/session/SessionSetup.h"

namespace engine {
class Dropdown;
class Text;
}  // namespace engine

namespace aimwell {

class WindowGraph;

class SessionSetupReadout : public engine::Component {
 public:
  static constexpr const char* HINT = "Point at a session to see the setup it was played with";
  static constexpr const char* UNKNOWN = "no setup stored for this session";

  engine::Ref<WindowGraph> windowGraph;        // required
  engine::Ref<engine::Dropdown> modeDropdown;  // the shown mode; none: Flicking
  engine::Ref<engine::Text> label;             // required
  float hoverRadius = 14.0f;                   // screen pixels around a dot

  /// The text for one session: its date and setup.
  static std::string Describe(const std::string& date, const std::optional<SessionSetup>& setup);

  void Update() override;

 private:
  void Reload(int mode);
  int HoveredSession() const;
  void Show(int session);

  int _mode = -1;
  std::size_t _graphObjects = static_cast<std::size_t>(-1);
  std::vector<std::string> _dates;
  SessionSetups _setups;
  int _shown = -2;  // the session on the label; -1 the hint
};

}  // namespace aimwell
