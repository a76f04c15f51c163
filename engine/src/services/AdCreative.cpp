/*
 * Turns the JSON text of an interstitial into an AdCreative; a parse error is passed on as the
 * failure text, and the colour text becomes opaque channels from 0 to 1.
 */
#include <string>

#include "engine/services/DesktopAds.h"
#include "online/MessageJson.h"

namespace engine {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;  // the reader has checked the text is #RRGGBB
}

Color ParseColor(const std::string& text) {
  float channels[3];
  // For "#FF8000", i = 1 reads characters 3 and 4, "80": 8 * 16 + 0 = 128, and 128 / 255 is about
  // 0.502.
  for (int i = 0; i < 3; ++i)
    channels[i] = static_cast<float>(HexDigit(text[1 + 2 * i]) * 16 + HexDigit(text[2 + 2 * i])) / 255.0f;
  return Color(channels[0], channels[1], channels[2], 1.0f);
}

}  // namespace

Result<AdCreative> ParseAdCreative(std::string_view json) {
  aimwell::online::Parsed<aimwell::online::Interstitial> parsed = aimwell::online::ParseInterstitial(json);
  if (!parsed.ok()) return Result<AdCreative>::Failure(parsed.error);
  AdCreative creative;
  creative.id = parsed.value->id;
  creative.title = parsed.value->title;
  creative.body = parsed.value->body;
  creative.url = parsed.value->url;
  creative.color = ParseColor(parsed.value->color);
  return creative;
}

}  // namespace engine
