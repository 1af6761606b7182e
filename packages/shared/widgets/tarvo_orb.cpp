/*
 * Each tick raises the level quickly towards a louder input and lets it fall at decayRate.
 */
#include "shared/widgets/tarvo_orb.h"

#include <algorithm>
#include <cmath>

void TarvoOrbController::setMode(Mode mode) {
  if (mode == mode_) return;
  mode_ = mode;
  emit modeChanged();
}

void TarvoOrbController::tick(double elapsedSeconds) {
  const double dt = elapsedSeconds < 0 ? 0 : std::min(elapsedSeconds, 0.1);
  time_ += dt;
  envelope_ = std::max(input_, envelope_ * std::exp(-decayRate * dt));
  double target = std::clamp(std::max(input_, floorLevel.value_or(input_)), 0.0, 1.0);
  target = std::max(target, envelope_);
  // Rising uses 22: a full 0.1 s step covers 1 - exp(-2.2), about 89 percent, of the distance.
  const double k = target > smoothed_ ? 22.0 : decayRate;
  smoothed_ += (target - smoothed_) * (1 - std::exp(-dt * k));
  emit changed();
}

double TarvoOrbController::level() const { return std::clamp(smoothed_ * gain, 0.0, 1.0); }
