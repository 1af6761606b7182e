/*
 * Runs the helper program as a child on the given X display and reads its output until "ready"
 * says that the files are held. The clipboard's content lives in that child, so ending it gives
 * the files up.
 */
#include "sandbox/clipboard_owner.h"

#include "support/async.h"

#include <QProcessEnvironment>

#include "support/program_end.h"

ClipboardOwner::ClipboardOwner(const QString& program, const QString& display)
    : program_(program), display_(display) {
  process_.setProcessChannelMode(QProcess::MergedChannels);
}

ClipboardOwner::~ClipboardOwner() { stop(); }

void ClipboardOwner::stop() {
  if (process_.state() == QProcess::NotRunning) return;
  process_.terminate();
  if (!process_.waitForFinished(5000)) {
    process_.kill();
    process_.waitForFinished(5000);
  }
}

// Each call replaces the helper of the one before. Old output is cleared first, so an earlier
// "ready" cannot satisfy the new wait.
bool ClipboardOwner::holdFiles(const QStringList& paths, int timeoutMs) {
  stop();
  output_.clear();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), display_);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  process_.setProcessEnvironment(env);
  endWithThisProgram(process_);
  process_.start(program_, paths);
  if (!process_.waitForStarted(timeoutMs)) return false;
  // The wait also ends when the helper exits, so the text is checked once more to tell success
  // from an early exit.
  return waitUntil(
             [&] {
               output_ += QString::fromLocal8Bit(process_.readAll());
               return output_.contains(QLatin1String("ready")) ||
                      process_.state() == QProcess::NotRunning;
             },
             timeoutMs) &&
         output_.contains(QLatin1String("ready"));
}
