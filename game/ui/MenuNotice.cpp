/*
 * Puts a message on the menu's one notice label and hides it once a real-time deadline has passed;
 * a newer message overwrites both the text and the deadline.
 */
#include "game/ui/MenuNotice.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace aimwell {

bool MenuNotice::Tell(const std::string& message, float seconds) {
  MenuNotice* notice = engine::FindObjectOfType<MenuNotice>();
  if (!notice) return false;
  notice->Show(message, seconds);
  return true;
}

void MenuNotice::Show(const std::string& message, float seconds) {
  if (!label) return;
  label->text = message;
  label->gameObject()->SetActive(true);
  _hideAt = static_cast<double>(engine::Time::realtimeSinceStartup()) + static_cast<double>(seconds);
}

void MenuNotice::Start() {
  // A message told before this runs has already set a nonzero deadline, so only an unused line is
  // hidden here.
  if (label && _hideAt == 0.0) label->gameObject()->SetActive(false);
}

void MenuNotice::Update() {
  if (!label || !label->gameObject()->activeSelf()) return;
  if (static_cast<double>(engine::Time::realtimeSinceStartup()) >= _hideAt) label->gameObject()->SetActive(false);
}

}  // namespace aimwell
