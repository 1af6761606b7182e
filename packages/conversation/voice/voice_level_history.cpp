/*
 * Turns the recorder's time and level reports into waveform bars, of which shown() returns the
 * newest that fit the width.
 */
#include "conversation/voice/voice_level_history.h"

#include <algorithm>

void VoiceLevelHistory::setElapsedMs(qint64 ms) {
  if (ms == elapsedMs_) return;
  elapsedMs_ = ms;
  // setLevel() adds no bar, so a new level must be set before the time it belongs to.
  history_ << 0.12 + 0.88 * std::clamp(level_, 0.0, 1.0);
  while (history_.size() > capacity) history_.removeFirst();
  emit changed();
}

void VoiceLevelHistory::setLevel(double level) {
  if (level == level_) return;
  level_ = level;
  emit changed();
}

void VoiceLevelHistory::setWidth(double width) {
  if (width == width_) return;
  width_ = width;
  emit changed();
}

QVariantList VoiceLevelHistory::shown() const {
  QVariantList out;
  const qsizetype from = std::max<qsizetype>(0, history_.size() - barCount());
  for (qsizetype i = from; i < history_.size(); ++i) out << history_[i];
  return out;
}

// The last bar needs no gap, hence the + 2: width 100 gives 102 / 5, so 20 bars, and gapFor() then
// spreads 40 over 19 gaps.
int VoiceLevelHistory::barCountFor(double width) { return std::max(2, int((width + 2) / 5)); }

double VoiceLevelHistory::gapFor(double width, int bars) {
  if (bars < 2) return 0;
  return std::max(0.0, (width - 3.0 * bars) / (bars - 1));
}

#include "moc_voice_level_history.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
