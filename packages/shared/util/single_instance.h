#pragma once
// One running copy per user: a second launch asks the running one to show its main window and
// then ends.
#include <QObject>
#include <QString>

class QLocalServer;

class SingleInstance : public QObject {
  Q_OBJECT
public:
  explicit SingleInstance(QString name, QObject* parent = nullptr);
  ~SingleInstance() override;

  // The default name: "Tarvo-" followed by the user's name.
  static QString defaultName();
  // True when another copy answered under the name and was asked to show itself.
  bool notifyRunning(int timeoutMs = 500);
  // Starts answering later launches (a stale socket of a crashed copy is removed first).
  bool listen();

signals:
  void showRequested();

private:
  QString name_;
  QLocalServer* server_ = nullptr;
};
