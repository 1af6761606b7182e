// tarvo-sandbox [folder]: serves the sandbox's fake services on 127.0.0.1 until "quit" or the end
// of standard input. It writes the program's deployment settings into `folder` (a fresh temporary
// folder when none is given), prints "sandbox ready <settings path>", then one line per request
// served ("served <service> <METHOD> <path>"), one per realtime subscription ("subscribed
// realtime <channel>") and the answer to each control line.
#include <fcntl.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>

#include "sandbox/sandbox.h"
#include "support/jmap_server.h"

namespace {
void say(const QString& line) {
  std::cout << line.toStdString() << std::endl;  // flushed: a script waits for these lines
}

// SIGTERM (how scripts/sandbox ends it) and SIGINT end the sandbox as "quit" does, so that its
// servers stop and its folders go: the handler only wakes the event loop through this pipe.
int stopPipe[2] = {-1, -1};
void onStopSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(stopPipe[1], &byte, 1);
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::unique_ptr<QTemporaryDir> temporary;
  QString folder = app.arguments().value(1);
  if (folder.isEmpty()) {
    temporary = std::make_unique<QTemporaryDir>();
    folder = temporary->path();
  }
  std::unique_ptr<Sandbox> sandbox;
  try {
    sandbox = std::make_unique<Sandbox>(folder);
  } catch (const std::exception& e) {
    std::cerr << e.what() << std::endl;
    return 1;
  }
  QObject::connect(sandbox.get(), &Sandbox::requestServed,
                   [](const QString& line) { say(QStringLiteral("served ") + line); });
  QObject::connect(sandbox.get(), &Sandbox::realtimeSubscribed, [](const QString& channel) {
    say(QStringLiteral("subscribed realtime ") + channel);
  });

  std::unique_ptr<QSocketNotifier> stopped;
  if (::pipe2(stopPipe, O_CLOEXEC) == 0) {
    stopped = std::make_unique<QSocketNotifier>(stopPipe[0], QSocketNotifier::Read);
    QObject::connect(stopped.get(), &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    std::signal(SIGTERM, onStopSignal);
    std::signal(SIGINT, onStopSignal);
  }

  // Control lines arrive on standard input; its end stops the sandbox like "quit".
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QByteArray pending;
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char chunk[4096];
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (n <= 0) {
      input.setEnabled(false);
      app.quit();
      return;
    }
    pending.append(chunk, n);
    qsizetype end;
    while ((end = pending.indexOf('\n')) >= 0) {
      const QString line = QString::fromUtf8(pending.left(end)).trimmed();
      pending.remove(0, end + 1);
      if (line.isEmpty()) continue;
      if (line == QLatin1String("quit")) {
        app.quit();
        return;
      }
      const auto answer = sandbox->command(line);
      say(answer ? *answer : QStringLiteral("error: ") + answer.error());
    }
  });
  // Mail needs the real JMAP server; without it the sandbox serves everything else.
  const QString mailOff = sandbox->startMail();
  if (!mailOff.isEmpty()) say(QStringLiteral("mail is off: ") + mailOff);
  say(QStringLiteral("sandbox ready ") + sandbox->settingsPath());
  say(QStringLiteral("member A: %1 / %2 (organisation %3)")
          .arg(QLatin1String(Sandbox::kMemberA.email), QLatin1String(Sandbox::kPasswordA),
               QLatin1String(Sandbox::kDomain)));
  const int status = app.exec();
  JmapServer::stopNow();
  return status;
}
