/*
 * Turns two independent flags into one orb mode. A setter that sees a new value stores it, signals
 * the change and runs applyMode(), which picks speak, listen or idle and starts or stops the
 * looping pulse. While it runs, the pulse's values reach the orb's level through onPulse().
 */
#include "voice_agent/controllers/voice_agent_orb_state.h"

#include <cmath>
#include <numbers>

ElevenAgentOrbState::ElevenAgentOrbState(QObject* parent) : QObject(parent) {
  orb_.drive = 0.02;
  orb_.release = 16;
  orb_.gain = 1.15;
  pulse_.setDuration(kPulseMs);
  pulse_.setStartValue(0.0);
  pulse_.setEndValue(1.0);
  pulse_.setLoopCount(-1);
  connect(&pulse_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& v) { onPulse(v.toDouble()); });
  connect(&pulse_, &QAbstractAnimation::stateChanged, this, &ElevenAgentOrbState::pulsingChanged);
  applyMode();
}

ElevenAgentOrbState::~ElevenAgentOrbState() {
  // Stopping a running pulse emits stateChanged, so the connections go first and pulsingChanged is
  // not emitted during destruction.
  pulse_.disconnect(this);
  pulse_.stop();
}

double ElevenAgentOrbState::levelAt(double t) {
  // The sine is mapped to 0..1, then scaled: t = 0.25 gives 0.3 + 0.55 = 0.85.
  return 0.3 + 0.55 * (0.5 + 0.5 * std::sin(2 * std::numbers::pi * t));
}

void ElevenAgentOrbState::onPulse(double t) {
  if (speaking_) orb_.setLevel(levelAt(t));
}

void ElevenAgentOrbState::setListening(bool value) {
  if (listening_ == value) return;
  listening_ = value;
  emit listeningChanged();
  applyMode();
}

void ElevenAgentOrbState::setSpeaking(bool value) {
  if (speaking_ == value) return;
  speaking_ = value;
  emit speakingChanged();
  applyMode();
}

void ElevenAgentOrbState::applyMode() {
  if (listening_ && speaking_) {
    orb_.speak();
    if (pulse_.state() != QAbstractAnimation::Running) pulse_.start();
    return;
  }
  if (listening_)
    orb_.listen();
  else
    orb_.idle();  // whatever the speaking input
  orb_.setLevel(0);
  pulse_.stop();
  pulse_.setCurrentTime(0);
}

#include "moc_voice_agent_orb_state.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
