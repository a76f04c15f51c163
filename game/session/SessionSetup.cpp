/*
 * Holds the setup in force in one static slot and stores past setups as one JSON list per mode,
 * parallel to that mode's history. Entries carry no session id, so position alone ties a setup to
 * its record; loading and appending both use Align to keep the newest ends matched. Text that is
 * not such a list counts as an empty one, which Align then pads.
 */
#include "game/session/SessionSetup.h"

#include "engine/storage/PlayerPrefs.h"
#include "game/session/RecordKeys.h"
#include "game/session/ShortestFloat.h"

namespace aimwell {

namespace {

// Resizes at the front, where the oldest entries are, so the newest stay matched: 11 entries cut
// to 10 lose the first, and 1 entry grown to 3 gets two empty ones before it.
void Align(SessionSetups& setups, std::size_t size) {
  if (setups.size() > size)
    setups.erase(setups.begin(), setups.begin() + static_cast<std::ptrdiff_t>(setups.size() - size));
  else if (setups.size() < size)
    setups.insert(setups.begin(), size - setups.size(), std::nullopt);
}

std::optional<SessionSetup>& Current() {
  static std::optional<SessionSetup> current;  // main thread only
  return current;
}

}  // namespace

void SetCurrentSessionSetup(const std::optional<SessionSetup>& setup) { Current() = setup; }
// The reference is to the slot itself, so a caller that keeps it sees later changes; copy the
// value to hold on to it.
const std::optional<SessionSetup>& CurrentSessionSetup() { return Current(); }

std::string SessionSetupKey(TrainingMode mode) { return "SessionSetup_" + TrainingModeName(mode); }

engine::JsonValue SessionSetupToJson(const std::optional<SessionSetup>& setup) {
  // An unknown setup is still written, as null, so the list keeps one entry per session.
  if (!setup) return {};
  engine::JsonValue o = engine::JsonValue::Object();
  o.Set("cm360", engine::JsonValue::Number(ShortestFloat(setup->cm360)));
  o.Set("horizontalFov", engine::JsonValue::Number(ShortestFloat(setup->horizontalFov)));
  o.Set("dpi", engine::JsonValue::Number(ShortestFloat(setup->dpi)));
  return o;
}

std::string WriteSessionSetups(const SessionSetups& setups) {
  engine::JsonValue list = engine::JsonValue::Array();
  for (const auto& s : setups) list.Append(SessionSetupToJson(s));
  engine::JsonValue root = engine::JsonValue::Object();
  root.Set("sessions", std::move(list));
  return engine::WriteJson(root);
}

std::optional<SessionSetups> ReadSessionSetups(std::string_view text) {
  auto parsed = engine::ParseJson(text);
  if (!parsed.ok() || !parsed.value().isObject()) return std::nullopt;
  const engine::JsonValue* list = parsed.value().Find("sessions");
  if (!list || !list->isArray()) return std::nullopt;
  SessionSetups out;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const engine::JsonValue& item = (*list)[i];
    const engine::JsonValue* cm = item.isObject() ? item.Find("cm360") : nullptr;
    const engine::JsonValue* fov = item.isObject() ? item.Find("horizontalFov") : nullptr;
    const engine::JsonValue* dpi = item.isObject() ? item.Find("dpi") : nullptr;
    // A setup counts only when all three numbers are there. Otherwise an empty entry holds its
    // place, because dropping it would shift the older setups onto the wrong sessions.
    if (cm && fov && dpi && cm->isNumber() && fov->isNumber() && dpi->isNumber())
      out.push_back(SessionSetup{static_cast<float>(cm->asNumber()), static_cast<float>(fov->asNumber()),
                                 static_cast<float>(dpi->asNumber())});
    else
      out.push_back(std::nullopt);  // null, or an entry this version cannot read
  }
  return out;
}

SessionSetups LoadSessionSetups(TrainingMode mode, std::size_t historySize) {
  const std::string key = SessionSetupKey(mode);
  SessionSetups setups;
  if (engine::PlayerPrefs::HasKey(key))
    if (auto read = ReadSessionSetups(engine::PlayerPrefs::GetString(key))) setups = std::move(*read);
  Align(setups, historySize);
  return setups;
}

void AppendSessionSetup(engine::PrefsEdit& edit, TrainingMode mode, std::size_t before, std::size_t after,
                        const std::optional<SessionSetup>& setup) {
  const std::string key = SessionSetupKey(mode);
  SessionSetups setups;
  if (const std::optional<std::string> text = edit.GetString(key))
    if (auto read = ReadSessionSetups(*text)) setups = std::move(*read);
  // Aligning to the old count first puts the new setup right behind the one of the previous
  // session; the second call repeats the history's trimming. With counts 10 and 10 the list goes
  // from 10 to 11 and back to 10, losing its oldest.
  Align(setups, before);
  setups.push_back(setup);
  Align(setups, after);
  edit.SetString(key, WriteSessionSetups(setups));
}

}  // namespace aimwell
