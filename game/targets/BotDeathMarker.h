#pragma once
// BotDeathMarker: carried by a bot's root object once the bot has died. Its presence
// is what makes death a one-way, once-only step for the whole bot.

#include "engine/core/Component.h"

namespace aimwell {

class BotDeathMarker : public engine::Component {};

}  // namespace aimwell
