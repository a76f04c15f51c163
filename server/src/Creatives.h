#pragma once
// The interstitial ad creatives the server hands out: an operator's JSON file or the
// built-in set that promotes the game's own modes and eye training.
//
// File format: {"creatives": [{"id": "...", "title": "...", "body": "...", "color": "#RRGGBB",
// "url": "https://... or aimwell://...", "units": ["unit-id", ...]}, ...]}; "units" is optional
// (absent: the creative serves every unit).
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace aimwell::server {

struct Creative {
  std::string id;
  std::string title;
  std::string body;
  std::string color;
  std::string url;
  std::vector<std::string> units;  // empty: every unit
};

class Creatives {
 public:
  explicit Creatives(std::vector<Creative> creatives) : _creatives(std::move(creatives)) {}

  static Creatives BuiltIn();
  // Reads and checks a creatives file; on failure returns nullopt and sets error.
  static std::optional<Creatives> Load(const std::string& path, std::string& error);

  // The next creative for unit, taking turns among those that serve it; null when none does.
  const Creative* Next(const std::string& unit);
  std::size_t Size() const { return _creatives.size(); }

 private:
  std::vector<Creative> _creatives;
  std::unique_ptr<std::atomic<uint64_t>> _turn = std::make_unique<std::atomic<uint64_t>>(0);
};

}  // namespace aimwell::server
