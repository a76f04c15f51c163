#include "game/scenes/Scenes.h"

namespace aimwell {

void BuildGameScene() {}

}  // namespace aimwell
