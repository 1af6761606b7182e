#include "ui_kit/widgets/tarvo_orb.h"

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
  envelope_ = std::max(input_, envelope_ * std::exp(-release * dt));  // the decaying peak
  double target = drive ? std::clamp(std::max(input_, *drive), 0.0, 1.0) : input_;
  target = std::max(target, envelope_);
  const double k = target > smoothed_ ? 22.0 : release;
  smoothed_ += (target - smoothed_) * (1 - std::exp(-dt * k));
  emit changed();
}

double TarvoOrbController::intensity() const { return std::clamp(smoothed_ * gain, 0.0, 1.0); }

#include "moc_tarvo_orb.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
