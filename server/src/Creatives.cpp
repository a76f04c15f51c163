/*
 * Builds the list of ad creatives, from a table in the code or from a JSON file, and picks one per
 * call for a unit. Loading is all or nothing: the first bad entry ends it with an error that names
 * the file and the entry, and no partial list is returned. Next then rotates over the creatives
 * that serve the unit.
 */
#include "Creatives.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "online/Validation.h"

namespace aimwell::server {

namespace {

bool IsColor(const std::string& text) {
  // A '#' and six hex digits: "#2E86DE" passes, "#FFF" has only 4 characters and does not.
  if (text.size() != 7 || text[0] != '#') return false;
  for (std::size_t i = 1; i < text.size(); ++i) {
    char c = text[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

bool IsLink(const std::string& text) {
  // rfind from position 0 can only match at the very start, so each call is a prefix test.
  return text.size() <= 512 &&
         (text.rfind("https://", 0) == 0 || text.rfind("http://", 0) == 0 || text.rfind("aimwell://", 0) == 0);
}

}  // namespace

Creatives Creatives::BuiltIn() {
  return Creatives({
      {"mode-tracking",
       "Tracking",
       "Keep your crosshair on a moving target. 1000 points for every second on it.",
       "#2E86DE",
       "aimwell://mode/Tracking",
       {}},
      {"mode-switching",
       "Switching",
       "Four bots, one crosshair. Train fast target switches.",
       "#E67E22",
       "aimwell://mode/Switching",
       {}},
      {"mode-headshot",
       "Headshot",
       "Only head hits count. How clean is your aim?",
       "#C0392B",
       "aimwell://mode/Headshot",
       {}},
      {"mode-strafing",
       "Strafing",
       "Move and shoot. Standing still costs points.",
       "#27AE60",
       "aimwell://mode/Strafing",
       {}},
      {"eye-training",
       "Eye training",
       "Follow the ball through seven patterns to train your eyes.",
       "#8E44AD",
       "aimwell://eyetraining",
       {}},
  });
}

std::optional<Creatives> Creatives::Load(const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  std::stringstream text;
  text << file.rdbuf();
  // With exceptions turned off, a syntax error comes back as a discarded value and gets the same
  // message as a wrong shape.
  nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, false);
  if (root.is_discarded() || !root.is_object() || !root.contains("creatives") || !root["creatives"].is_array()) {
    error = path + ": expected {\"creatives\": [...]}";
    return std::nullopt;
  }
  std::vector<Creative> creatives;
  for (const auto& item : root["creatives"]) {
    // Any failure returns, so the creatives accepted so far are exactly those before this one:
    // after two, this is creative 3.
    std::string where = path + ": creative " + std::to_string(creatives.size() + 1);
    if (!item.is_object()) {
      error = where + " is not an object";
      return std::nullopt;
    }
    Creative c;
    for (auto [field, target] :
         {std::pair{"id", &c.id}, {"title", &c.title}, {"body", &c.body}, {"color", &c.color}, {"url", &c.url}}) {
      auto it = item.find(field);
      if (it == item.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
        error = where + " needs a text \"" + field + "\"";
        return std::nullopt;
      }
      *target = it->get<std::string>();
    }
    if (!online::IsValidEventName(c.id) && !online::IsValidBoardName(c.id)) {
      error = where + ": \"id\" takes letters, digits, _ and -";
      return std::nullopt;
    }
    if (!IsColor(c.color)) {
      error = where + ": \"color\" must be #RRGGBB";
      return std::nullopt;
    }
    if (!IsLink(c.url)) {
      error = where + ": \"url\" must start with https://, http:// or aimwell://";
      return std::nullopt;
    }
    // An empty list is accepted and means the same as no list: the creative serves every unit.
    if (auto units = item.find("units"); units != item.end()) {
      if (!units->is_array()) {
        error = where + ": \"units\" must be a list of unit ids";
        return std::nullopt;
      }
      for (const auto& unit : *units) {
        if (!unit.is_string() || !online::IsValidAdUnit(unit.get_ref<const std::string&>())) {
          error = where + ": bad unit id in \"units\"";
          return std::nullopt;
        }
        c.units.push_back(unit.get<std::string>());
      }
    }
    creatives.push_back(std::move(c));
  }
  return Creatives(std::move(creatives));
}

// The pointer leads into _creatives, so it is valid only as long as this object keeps its list.
const Creative* Creatives::Next(const std::string& unit) {
  std::vector<const Creative*> serving;
  for (const Creative& c : _creatives) {
    if (c.units.empty() || std::find(c.units.begin(), c.units.end(), unit) != c.units.end()) serving.push_back(&c);
  }
  if (serving.empty()) return nullptr;
  // One counter serves all units: at 7 with three candidates the pick is 7 % 3 = 1, and calls for
  // other units move the turn too. Relaxed order is enough because no other data depends on the
  // counter.
  return serving[_turn->fetch_add(1, std::memory_order_relaxed) % serving.size()];
}

}  // namespace aimwell::server
