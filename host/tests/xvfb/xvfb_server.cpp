/*
 * Tries display numbers 91 to 189 until an Xvfb started here holds one; if none does, display_
 * stays -1 and isRunning() is false.
 */
#include "xvfb_server.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

XvfbServer::XvfbServer() {
  for (int n = 91; n < 190 && display_ < 0; ++n) {
    if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) ||
        QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
      continue;
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"),
                                            QStringLiteral("0"), QStringLiteral("1920x1080x24"),
                                            QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    // If Xvfb cannot be started at all, another number would not help.
    if (!process->waitForStarted(3000)) return;
    QElapsedTimer clock;
    clock.start();
    // Ready when its socket is there; gone at once when another server took the number first.
    while (clock.elapsed() < 5000 && process->state() == QProcess::Running &&
           !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
      QThread::msleep(20);
    // Both are needed: the socket alone may belong to another server that won the number, whose
    // presence makes this process exit.
    if (process->state() == QProcess::Running &&
        QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))) {
      display_ = n;
      process_ = std::move(process);
    } else {
      process->kill();
      process->waitForFinished(1000);
    }
  }
}

XvfbServer::~XvfbServer() {
  if (!process_) return;
  // Asked politely first, so that Xvfb can remove its lock and socket files; killed only after 3
  // seconds.
  process_->terminate();
  if (!process_->waitForFinished(3000)) {
    process_->kill();
    process_->waitForFinished(1000);
  }
}
