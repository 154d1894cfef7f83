/*
 * Clamps a delay, then rounds it half-up to tens: 14 gives 10 and 15 gives 20.
 */
#include "TimeDelays.h"

#include <algorithm>

int RoundTimeDelay(int seconds) {
  const int clamped = std::clamp(seconds, 0, MaxTimeDelay);
  return std::min((clamped + 5) / 10 * 10, MaxTimeDelay);
}
