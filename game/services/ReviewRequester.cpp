#include "game/services/ReviewRequester.h"

namespace aimwell {

void ReviewRequester::OnStatisticsClosed() {}
void ReviewRequester::OnRateUsClicked() {}
void ReviewRequester::OnRateAgainFromThankYou() {}
void ReviewRequester::OnConfirmRatedClicked() {}

}  // namespace aimwell
