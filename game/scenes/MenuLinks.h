#pragma once
// The web links of the main menu: the one place their addresses are kept.

#include <array>

namespace aimwell {

struct MenuLink {
  const char* caption;  // the button's text
  const char* url;
};

/// The project's home page. The privacy notice is not a link: the game ships it and
/// shows it itself (game/services/PrivacyNotice.h).
inline constexpr std::array<MenuLink, 1> MENU_LINKS{{
    {"WEBSITE", "https://aimwell.example.org/"},
}};

}  // namespace aimwell
