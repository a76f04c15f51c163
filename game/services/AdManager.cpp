#include "game/services/AdManager.h"

namespace aimwell {

void AdManager::ShowAdIfReady() {}

}  // namespace aimwell
