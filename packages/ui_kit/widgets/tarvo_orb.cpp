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
  peak_ = std::max(input_, peak_ * std::exp(-release * dt));
  double target = drive ? std::clamp(std::max(input_, *drive), 0.0, 1.0) : input_;
  target = std::max(target, peak_);
  // Quick to rise, falling at the release rate.
  const double rate = target > envelope_ ? 22.0 : release;
  envelope_ += (target - envelope_) * (1 - std::exp(-dt * rate));
  emit changed();
}

double TarvoOrbController::intensity() const { return std::clamp(envelope_ * gain, 0.0, 1.0); }

#include "moc_tarvo_orb.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
