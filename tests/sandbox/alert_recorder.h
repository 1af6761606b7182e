#pragma once
// The alerts a program announces over AT-SPI, as a screen reader hears them: every element of
// role "alert" that takes a name or comes on screen, its name recorded in order. A program's
// toolkit sends such events only for the kinds a listener registered with the registry, so the
// recorder registers its kinds first.
//
// An alert (a snack bar, say) stays a few seconds only, and one look at a busy program's whole
// tree can take longer: the events wait in the bus for whoever reads them, and the recorder reads
// them on a thread of its own, asking each new alert its name at once, whatever the test's own
// thread is doing meanwhile.
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>
#include <memory>

class AlertRecorder {
public:
  // `accessibilityBusAddress`: the accessibility bus (org.a11y.Bus.GetAddress on the session's
  // bus).
  explicit AlertRecorder(const QString& accessibilityBusAddress);
  ~AlertRecorder();
  AlertRecorder(const AlertRecorder&) = delete;
  AlertRecorder& operator=(const AlertRecorder&) = delete;

  // Whether the registry took every event kind the recorder listens to.
  bool isListening() const;
  // The names of the alerts announced since the recorder started, oldest first.
  QStringList alerts() const;

private:
  class Listener;
  struct Heard {
    mutable QMutex mutex;
    bool listening = false;
    QStringList alerts;
  };
  std::shared_ptr<Heard> heard_;
  QString connection_;  // the listener's connection to the accessibility bus, by name
  QThread thread_;
};
