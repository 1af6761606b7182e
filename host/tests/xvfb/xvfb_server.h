#pragma once
// An X server of the test's own: Xvfb on the first free display number, stopped at the end.
#include <QProcess>
#include <QString>
#include <memory>

class XvfbServer {
public:
  XvfbServer();
  ~XvfbServer();
  bool isRunning() const { return display_ >= 0; }
  // ":<n>"
  QString display() const { return QStringLiteral(":%1").arg(display_); }

private:
  std::unique_ptr<QProcess> process_;
  int display_ = -1;
};
