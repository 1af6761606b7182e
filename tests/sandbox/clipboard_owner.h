#pragma once
// Files on the clipboard of a session's X display, held by a helper process
// (`tarvo-sandbox-clipboard`) for as long as this object lives.
#include <QProcess>
#include <QString>
#include <QStringList>

class ClipboardOwner {
public:
  // `program`: the helper's path; `display`: the X display (":99").
  ClipboardOwner(const QString& program, const QString& display);
  ~ClipboardOwner();
  ClipboardOwner(const ClipboardOwner&) = delete;
  ClipboardOwner& operator=(const ClipboardOwner&) = delete;

  // Puts the files on the clipboard; true once the helper holds them.
  bool holdFiles(const QStringList& paths, int timeoutMs = 15000);
  QString output() const { return output_; }

private:
  void stop();
  QString program_;
  QString display_;
  QProcess process_;
  QString output_;
};
