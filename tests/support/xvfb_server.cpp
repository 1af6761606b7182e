#include "support/xvfb_server.h"

#include <QElapsedTimer>

XvfbServer::XvfbServer(const QString& screen) {
  auto process = std::make_unique<QProcess>();
  process->setProcessChannelMode(QProcess::SeparateChannels);
  process->setReadChannel(QProcess::StandardOutput);
  // "-displayfd 1": the server takes the first free display number itself and, once it accepts
  // connections, writes that number on standard output. Choosing a number here instead would race
  // with every other test program doing the same.
  process->start(QStringLiteral("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                  QStringLiteral("0"), screen, QStringLiteral("-nolisten"), QStringLiteral("tcp")});
  if (!process->waitForStarted(3000)) return;
  QByteArray out;
  QElapsedTimer clock;
  clock.start();
  while (!out.contains('\n') && clock.elapsed() < 10000 && process->state() == QProcess::Running) {
    process->waitForReadyRead(100);
    out += process->readAllStandardOutput();
  }
  bool ok = false;
  const int display = out.trimmed().toInt(&ok);
  if (ok && process->state() == QProcess::Running) {
    display_ = display;
    process_ = std::move(process);
  } else {
    process->kill();
    process->waitForFinished(1000);
  }
}

XvfbServer::~XvfbServer() {
  if (!process_) return;
  process_->terminate();
  if (!process_->waitForFinished(3000)) {
    process_->kill();
    process_->waitForFinished(1000);
  }
}
