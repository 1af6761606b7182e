#pragma once
// A benchmark's fake service in a process of its own, as the real service is: the bench
// executable runs itself again with TARVO_BENCH_SERVE naming what to serve; that run builds the
// service, prints "port <n>" on stdout and serves until the measuring run ends. The service's
// state and the CPU it spends answering are then not in the measuring run's resident memory or
// frames.
//
// The serving run ends with the measuring one however that ends: when its stdin closes (the
// measuring run closes it, or exits or crashes) and, should the measuring run be killed, by the
// signal the kernel sends a child whose parent died. TLS services serve with the measuring run's
// test certificates (testCertificatesForServing, servingTls).
#include <sys/prctl.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>

#include "support/test_certificates.h"

inline constexpr char kServeVariable[] = "TARVO_BENCH_SERVE";
inline constexpr char kServeParentVariable[] = "TARVO_BENCH_SERVE_PARENT";

// What this run serves: "" in the measuring run.
inline QString servingRole() { return qEnvironmentVariable(kServeVariable); }

// In the serving run, first thing: end when the measuring run does. Returns false when it already
// has (the serving run should then end at once).
inline bool endWithParent() {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The measuring run may have died before the line above; then this run has a new parent.
  return qEnvironmentVariableIntValue(kServeParentVariable) == int(::getppid());
}

// In the serving run: tells the measuring run the port and serves until its stdin closes.
inline int serveForParent(QCoreApplication& app, quint16 port) {
  std::printf("port %u\n", unsigned(port));
  std::fflush(stdout);
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, &app, [&app] {
    char buffer[256];
    if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) app.quit();
  });
  return app.exec();
}

// In the measuring run: the serving run, started with `role` and the variables in `added`, once
// it serves (port() is 0 when it did not start or printed no port within `timeoutMs`). Ended and
// waited for on destruction.
class ServingProcess {
public:
  ServingProcess(const QString& role, const QProcessEnvironment& added, int timeoutMs = 120000) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(added);
    environment.insert(kServeVariable, role);
    environment.insert(kServeParentVariable, QString::number(QCoreApplication::applicationPid()));
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QCoreApplication::applicationFilePath(), {});
    const QDeadlineTimer deadline(timeoutMs);
    while (port_ == 0 && process_.state() != QProcess::NotRunning && !deadline.hasExpired()) {
      if (!process_.canReadLine() && !process_.waitForReadyRead(int(deadline.remainingTime())))
        continue;
      while (port_ == 0 && process_.canReadLine()) {
        const QByteArray line = process_.readLine().trimmed();
        if (line.startsWith("port ")) port_ = quint16(line.mid(5).toUInt());
      }
    }
  }
  ~ServingProcess() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.closeWriteChannel();
    if (!process_.waitForFinished(5000)) {
      process_.kill();
      process_.waitForFinished();
    }
  }
  ServingProcess(const ServingProcess&) = delete;
  ServingProcess& operator=(const ServingProcess&) = delete;

  quint16 port() const { return port_; }
  qint64 processId() const { return process_.processId(); }

private:
  QProcess process_;
  quint16 port_ = 0;
};

inline constexpr char kServeCertificateVariable[] = "TARVO_BENCH_SERVE_CERTIFICATE";
inline constexpr char kServeKeyVariable[] = "TARVO_BENCH_SERVE_KEY";

// In the measuring run: the variables that hand the serving run this run's test certificates, so
// that the program's clients, which trust this run's test CA, accept the service.
inline QProcessEnvironment testCertificatesForServing() {
  QProcessEnvironment out;
  out.insert(kServeCertificateVariable, TestCertificates::get().serverCertificatePath);
  out.insert(kServeKeyVariable, TestCertificates::get().serverKeyPath);
  return out;
}

// In the serving run: the TLS server configuration with the measuring run's certificates.
inline QSslConfiguration servingTls() {
  return TestCertificates::serverConfigurationFrom(qEnvironmentVariable(kServeCertificateVariable),
                                                   qEnvironmentVariable(kServeKeyVariable));
}
