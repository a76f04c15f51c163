#pragma once
// The web links of the main menu: the one place their addresses are kept.

#include <array>

namespace aimwell {

struct MenuLink {
  const char* caption;  // the button's text
  const char* url;
};

/// The project's home page and its privacy notice (what the game stores and sends).
inline constexpr std::array<MenuLink, 2> MENU_LINKS{{
    {"WEBSITE", "https://aimwell.example.org/"},
    {"PRIVACY", "https://aimwell.example.org/privacy"},
}};

}  // namespace aimwell
