/*
 * Shows on one label the setup of the session whose dot is under the pointer. Update first reloads
 * the cached dates and setups if the graph's mode or object count has changed, then takes a dot
 * index from HoveredSession and calls Show only when it differs from the one shown. That index
 * ties the parts together: the n-th dot has to be the n-th stored session of the mode.
 */
#include "game/ui/SessionSetupReadout.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/session/Gamedatamanager.h"
#include "game/ui/NumberFormat.h"
#include "game/ui/WindowGraph.h"

namespace aimwell {

std::string SessionSetupReadout::Describe(const std::string& date, const std::optional<SessionSetup>& setup) {
  if (!setup) return date + "   " + UNKNOWN;
  return date + "   " + FormatFixed(setup->cm360, 2) + " cm/360   FOV " + FormatFixed(setup->horizontalFov, 1) +
         "\xC2\xB0   " + FormatFixed(setup->dpi, 0) + " DPI";
}

void SessionSetupReadout::Update() {
  if (!windowGraph || !label) return;
  const int mode = modeDropdown ? modeDropdown->value() : 0;
  if (mode != _mode || windowGraph->graphObjects.size() != _graphObjects) {
    Reload(mode);
    _graphObjects = windowGraph->graphObjects.size();
    // -2 is neither a session nor the hint's -1, so Show runs after a reload even if the same dot
    // is still hovered.
    _shown = -2;
  }
  const int hovered = HoveredSession();
  if (hovered != _shown) Show(hovered);
}

void SessionSetupReadout::Reload(int mode) {
  _mode = mode;
  const auto history = Gamedatamanager::LoadHistory(static_cast<TrainingMode>(mode));
  _dates.clear();
  for (const auto& s : history.sessions) _dates.push_back(s.date);
  _setups = LoadSessionSetups(static_cast<TrainingMode>(mode), history.sessions.size());
}

int SessionSetupReadout::HoveredSession() const {
  const engine::InputSystem& in = engine::InputSystem::Get();
  if (!in.pointerPresent()) return -1;
  const engine::Vec2 p = in.pointerPosition();
  int dot = 0;
  int best = -1;
  float bestDistance = hoverRadius;
  // The graph's objects per value: its dot, its label, then the line ending at it.
  for (const auto& object : windowGraph->graphObjects) {
    if (!object || object->name() != "circle") continue;
    engine::Vec2 corners[4];
    object->GetComponent<engine::RectTransform>()->GetScreenCorners(corners);
    const engine::Vec2 centre = (corners[0] + corners[2]) * 0.5f;
    const float radius = std::abs(corners[2].x - corners[0].x) * 0.5f;
    const float distance = std::max(0.0f, engine::Vector2::Distance(p, centre) - radius);
    // Measured from the dot's edge and 0 inside it: with a radius of 6, a pointer 15 pixels from
    // the centre is 9 away, within the default 14. On a tie the later dot wins.
    if (distance <= bestDistance) {
      bestDistance = distance;
      best = dot;
    }
    ++dot;
  }
  return best;
}

void SessionSetupReadout::Show(int session) {
  _shown = session;
  if (session < 0 || static_cast<std::size_t>(session) >= _dates.size()) {
    _shown = -1;
    // With no session there is nothing to point at: the empty graph says so itself.
    label->text = _dates.empty() ? "" : HINT;
    return;
  }
  const auto i = static_cast<std::size_t>(session);
  // A date without a matching setup entry gets the UNKNOWN text.
  label->text = Describe(_dates[i], i < _setups.size() ? _setups[i] : std::nullopt);
}

}  // namespace aimwell
