#pragma once
// The assistant orb's state: a mode, a voice level and the smoothing that turns the raw level into
// what the shader draws. `tick` advances it by one frame; the QML orb calls it every frame and
// feeds the shader with time, level and mode.
#include <QObject>
#include <optional>

class TarvoOrbController : public QObject {
  Q_OBJECT
  Q_PROPERTY(int mode READ mode NOTIFY modeChanged)  // 0 idle, 1 listening, 2 speaking
  Q_PROPERTY(double inputLevel READ inputLevel WRITE setInputLevel NOTIFY changed)
  Q_PROPERTY(double time READ time NOTIFY changed)
  Q_PROPERTY(double level READ level NOTIFY changed)

public:
  enum class Mode { idle, listening, speaking };
  explicit TarvoOrbController(QObject* parent = nullptr) : QObject(parent) {}

  int mode() const { return int(mode_); }
  Q_INVOKABLE void listen() { setMode(Mode::listening); }
  Q_INVOKABLE void speak() { setMode(Mode::speaking); }
  Q_INVOKABLE void idle() { setMode(Mode::idle); }

  double inputLevel() const { return input_; }
  void setInputLevel(double level) { input_ = level; }
  double decayRate = 8;
  double gain = 1;
  std::optional<double> floorLevel;

  // One frame, `elapsedSeconds` after the previous one (capped at 0.1; pass a negative value for
  // the first frame, which advances nothing).
  Q_INVOKABLE void tick(double elapsedSeconds);
  double time() const { return time_; }
  double smoothedLevel() const { return smoothed_; }
  // What the shader gets: the smoothed level times the gain, within 0..1.
  double level() const;

signals:
  void modeChanged();
  void changed();

private:
  void setMode(Mode mode);
  Mode mode_ = Mode::idle;
  double input_ = 0;
  double time_ = 0;
  double envelope_ = 0;
  double smoothed_ = 0;
};
