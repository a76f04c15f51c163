#include <cctype>
#include <string>

#include "engine/services/DesktopAds.h"
#include "engine/storage/Json.h"

namespace engine {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ParseColor(const std::string& text, Color& out) {
  if (text.size() != 7 || text[0] != '#') return false;
  float channels[3];
  for (int i = 0; i < 3; ++i) {
    const int hi = HexDigit(text[1 + 2 * i]);
    const int lo = HexDigit(text[2 + 2 * i]);
    if (hi < 0 || lo < 0) return false;
    channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = Color(channels[0], channels[1], channels[2], 1.0f);
  return true;
}

}  // namespace

Result<AdCreative> ParseAdCreative(std::string_view json) {
  Result<JsonValue> parsed = ParseJson(json);
  if (!parsed) return Result<AdCreative>::Failure("the creative is not JSON: " + parsed.error());
  const JsonValue& root = parsed.value();
  if (!root.isObject()) return Result<AdCreative>::Failure("the creative is not a JSON object");
  AdCreative creative;
  const auto text = [&root](const char* key, std::string& out, bool required) {
    const JsonValue* v = root.Find(key);
    if (v == nullptr || v->isNull()) return !required;
    if (!v->isString()) return false;
    out = v->asString();
    return !required || !out.empty();
  };
  if (!text("id", creative.id, true)) return Result<AdCreative>::Failure("the creative has no valid \"id\"");
  if (!text("title", creative.title, true)) return Result<AdCreative>::Failure("the creative has no valid \"title\"");
  if (!text("body", creative.body, false)) return Result<AdCreative>::Failure("the creative's \"body\" is not text");
  if (!text("url", creative.url, false)) return Result<AdCreative>::Failure("the creative's \"url\" is not text");
  std::string color;
  if (!text("color", color, true) || !ParseColor(color, creative.color))
    return Result<AdCreative>::Failure("the creative's \"color\" is not #RRGGBB");
  return creative;
}

}  // namespace engine
