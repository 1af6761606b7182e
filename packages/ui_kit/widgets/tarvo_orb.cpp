/*
 * Each tick turns the controller's level, or a higher drive, into a target that the envelope
 * chases; the gain is applied later, when intensity() is read.
 */
#include "ui_kit/widgets/tarvo_orb.h"

#include <algorithm>
#include <cmath>

void TarvoOrbController::setMode(Mode mode) {
  if (mode == mode_) return;
  mode_ = mode;
  emit modeChanged();
}

void TarvoOrbEnvelope::setController(TarvoOrbController* controller) {
  if (controller == controller_) return;
  controller_ = controller;
  emit changed();
}

void TarvoOrbEnvelope::tick(double elapsedSeconds) {
  if (!controller_) return;
  const double input = controller_->level();
  const double release = controller_->release;
  const std::optional<double> drive = controller_->drive;
  const double dt = elapsedSeconds < 0 ? 0 : std::min(elapsedSeconds, 0.1);
  time_ += dt;
  // A louder input replaces the peak at once; otherwise it decays, at release 8 to about 45% in
  // 0.1 s.
  peak_ = std::max(input, peak_ * std::exp(-release * dt));
  double target = drive ? std::clamp(std::max(input, *drive), 0.0, 1.0) : input;
  target = std::max(target, peak_);
  // Quick to rise, falling at the release rate.
  const double rate = target > envelope_ ? 22.0 : release;
  // The exponential step cannot overshoot: a rise over 0.016 s closes about 30% of the gap.
  envelope_ += (target - envelope_) * (1 - std::exp(-dt * rate));
  emit changed();
}

double TarvoOrbEnvelope::intensity() const {
  return std::clamp(envelope_ * (controller_ ? controller_->gain : 1.0), 0.0, 1.0);
}

#include "moc_tarvo_orb.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
