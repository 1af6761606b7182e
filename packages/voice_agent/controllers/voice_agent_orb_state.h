#pragma once
// The voice agent's orb: listening and speaking decide the orb's mode; while the agent speaks a
// 1.6 s pulse swings the orb's level between 0.3 and 0.85.
#include "ui_kit/widgets/tarvo_orb.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariantAnimation>

class ElevenAgentOrbState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool listening READ listening WRITE setListening NOTIFY listeningChanged)
  Q_PROPERTY(bool speaking READ speaking WRITE setSpeaking NOTIFY speakingChanged)
  Q_PROPERTY(TarvoOrbController* controller READ controller CONSTANT)
  Q_PROPERTY(bool pulsing READ pulsing NOTIFY pulsingChanged)

public:
  static constexpr int kPulseMs = 1600;

  explicit ElevenAgentOrbState(QObject* parent = nullptr);
  ~ElevenAgentOrbState() override;

  bool listening() const { return listening_; }
  bool speaking() const { return speaking_; }
  void setListening(bool value);
  void setSpeaking(bool value);
  TarvoOrbController* controller() { return &orb_; }
  bool pulsing() const { return pulse_.state() == QAbstractAnimation::Running; }

  // The level for the pulse's value t in 0..1.
  static double levelAt(double t);
  // Feeds the level for pulse value t, as each pulse tick does while speaking.
  void onPulse(double t);

signals:
  void listeningChanged();
  void speakingChanged();
  void pulsingChanged();

private:
  void applyMode();
  TarvoOrbController orb_;
  QVariantAnimation pulse_;
  bool listening_ = false;
  bool speaking_ = false;
};
