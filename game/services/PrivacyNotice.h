#pragma once
// The privacy notice the game ships: what Aimwell keeps on this device and what it
// sends to its online service, shown in-game over everything (from the menu's PRIVACY
// button and the consent form's "Privacy notice" link) with a Close button; Enter and
// Escape close it too.

namespace aimwell {

inline constexpr const char* PRIVACY_NOTICE_NAME = "PrivacyNotice";
inline constexpr const char* PRIVACY_NOTICE_CLOSE_BUTTON = "PrivacyCloseButton";
inline constexpr const char* PRIVACY_NOTICE_TITLE = "Privacy notice";
inline constexpr const char* PRIVACY_NOTICE_TEXT =
    "On this device Aimwell keeps your records (high scores and the last sessions of each mode), your "
    "settings, your answer about ads and, when you play online, an anonymous player id and its token.\n\n"
    "Online, Aimwell's server receives: the anonymous player id, your combined high score for the "
    "leaderboard, a few menu events (which button, no personal data), the stars and comment of a rating "
    "you send, and, only if you allow ads, the request for an ad. The server sees your network address "
    "with every request. Nothing else leaves this device; offline nothing is sent at all.";

/// Shows the notice (once: a second call while it is open does nothing).
void ShowPrivacyNotice();
/// Whether it is shown now.
bool PrivacyNoticeShown();

}  // namespace aimwell
