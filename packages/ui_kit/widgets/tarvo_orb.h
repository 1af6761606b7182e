#pragma once
// The assistant orb's inputs and its frame-by-frame state. `TarvoOrbController` is what the caller
// holds: a mode, an activity level, `drive` (a level the caller imposes, pulsed while the assistant
// speaks), `release` (the envelope's fall rate per second) and `gain`. `TarvoOrbEnvelope` is the
// shown orb's own: the time, the decaying peak and the attack-and-release envelope that turn the
// controller's values into the intensity the shader draws; the QML orb ticks it every frame.
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <optional>

class TarvoOrbController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int mode READ mode NOTIFY modeChanged)  // 0 idle, 1 listening, 2 speaking
  Q_PROPERTY(double level READ level WRITE setLevel NOTIFY levelChanged)
  Q_PROPERTY(double release MEMBER release)
  Q_PROPERTY(double gain MEMBER gain)
  // A number, or undefined.
  Q_PROPERTY(QVariant drive READ driveValue WRITE setDriveValue NOTIFY driveChanged)

public:
  enum class Mode { idle, listening, speaking };
  explicit TarvoOrbController(QObject* parent = nullptr) : QObject(parent) {}

  int mode() const { return int(mode_); }
  Q_INVOKABLE void listen() { setMode(Mode::listening); }
  Q_INVOKABLE void speak() { setMode(Mode::speaking); }
  Q_INVOKABLE void idle() { setMode(Mode::idle); }

  double level() const { return input_; }
  void setLevel(double level) {
    if (level == input_) return;
    input_ = level;
    emit levelChanged();
  }
  double release = 8;
  double gain = 1;
  std::optional<double> drive;
  QVariant driveValue() const { return drive ? QVariant(*drive) : QVariant(); }
  void setDriveValue(const QVariant& v) {
    bool ok = false;
    const double d = v.toDouble(&ok);
    drive = v.isValid() && ok ? std::optional<double>(d) : std::nullopt;
    emit driveChanged();
  }

signals:
  void modeChanged();
  void levelChanged();
  void driveChanged();

private:
  void setMode(Mode mode);
  Mode mode_ = Mode::idle;
  double input_ = 0;
};

class TarvoOrbEnvelope : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(TarvoOrbController* controller READ controller WRITE setController NOTIFY changed)
  Q_PROPERTY(double time READ time NOTIFY changed)
  Q_PROPERTY(double intensity READ intensity NOTIFY changed)

public:
  explicit TarvoOrbEnvelope(QObject* parent = nullptr) : QObject(parent) {}
  explicit TarvoOrbEnvelope(TarvoOrbController* controller) : controller_(controller) {}

  TarvoOrbController* controller() const { return controller_; }
  void setController(TarvoOrbController* controller);

  // One frame, `elapsedSeconds` after the previous one (capped at 0.1; pass a negative value for
  // the first frame, which advances nothing). Without a controller nothing moves.
  Q_INVOKABLE void tick(double elapsedSeconds);
  double time() const { return time_; }
  // The smoothed activity that the shader is fed with, and the decaying peak of the level that
  // holds it up after a spike.
  double envelope() const { return envelope_; }
  double peak() const { return peak_; }
  // What the shader gets: the envelope times the controller's gain, within 0..1.
  double intensity() const;

signals:
  void changed();

private:
  QPointer<TarvoOrbController> controller_;
  double time_ = 0;
  double envelope_ = 0;
  double peak_ = 0;
};
