#include "engine/platform/PresentPacer.h"

#include <algorithm>

namespace engine {

void PresentPacer::SetPeriod(std::int64_t periodNanoseconds) {
  if (periodNanoseconds == _period) return;
  _period = periodNanoseconds;
  _nextPresent = 0;
}

std::int64_t PresentPacer::predictedWork() const {
  return _count == 0 ? 0 : *std::max_element(_work.begin(), _work.begin() + _count);
}

std::int64_t PresentPacer::predictedSwap() const {
  return _count == 0 ? 0 : *std::max_element(_swap.begin(), _swap.begin() + _count);
}

PresentPacer::Plan PresentPacer::Next(std::int64_t now) {
  const std::int64_t swap = predictedSwap();
  // A frame predicted to take longer than the period starts at once and still shows a
  // period after the last one at the earliest.
  const std::int64_t lead = std::min(predictedWork() + swap + MARGIN_NANOSECONDS, _period);
  if (_nextPresent != 0) _nextPresent += _period;
  // No grid yet, or the frame cannot make its present: the soonest one it can make
  // becomes the grid.
  if (_nextPresent == 0 || _nextPresent - lead < now) _nextPresent = now + lead;
  return {_nextPresent - lead, std::max(_nextPresent - swap, _nextPresent - lead), _nextPresent};
}

void PresentPacer::Measured(std::int64_t work, std::int64_t swap) {
  _work[static_cast<std::size_t>(_next)] = std::max<std::int64_t>(work, 0);
  _swap[static_cast<std::size_t>(_next)] = std::max<std::int64_t>(swap, 0);
  _next = (_next + 1) % WINDOW;
  _count = std::min(_count + 1, WINDOW);
}

}  // namespace engine
