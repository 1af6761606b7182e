#pragma once
// An X server of the test's own: Xvfb on a free display number, stopped at the end.
// Any number of test programs may start one at the same time.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

class XvfbServer {
public:
  // `screen` is Xvfb's "<width>x<height>x<depth>".
  explicit XvfbServer(const QString& screen = QStringLiteral("1920x1080x24"));
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool isRunning() const { return display_ >= 0; }
  // ":<n>"
  QString display() const { return QStringLiteral(":%1").arg(display_); }
  qint64 processId() const { return process_ ? process_->processId() : 0; }

private:
  std::unique_ptr<QProcess> process_;
  int display_ = -1;
};

// What a window manager sends when a person clicks a window's close button (WM_DELETE_WINDOW),
// sent to `window` on the X server at `display`; false when the server cannot be reached.
bool askWindowToClose(const QString& display, quint32 window);
