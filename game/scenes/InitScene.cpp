#include "game/scenes/Scenes.h"

namespace aimwell {

void BuildInitScene() {}

}  // namespace aimwell
