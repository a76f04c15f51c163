#pragma once
// The web links of the main menu: the one place their addresses are kept.

#include <array>

namespace aimwell {

struct MenuLink {
  const char* caption;  // the button's text
  const char* url;
};

/// The privacy notice (what the game stores and sends); the consent dialog links to it too.
inline constexpr const char* PRIVACY_NOTICE_URL = "https://aimwell.example.org/privacy";

/// The project's home page and its privacy notice.
inline constexpr std::array<MenuLink, 2> MENU_LINKS{{
    {"WEBSITE", "https://aimwell.example.org/"},
    {"PRIVACY", PRIVACY_NOTICE_URL},
}};

}  // namespace aimwell
