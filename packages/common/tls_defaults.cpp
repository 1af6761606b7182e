#include "common/tls_defaults.h"

#include "common/deployment_settings.h"

#include <qcoro/qcorofuture.h>
#include <QCoreApplication>
#include <QFuture>
#include <QPromise>
#include <QSslConfiguration>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

namespace {
std::atomic<int>& generation() {
  static std::atomic<int> value{0};
  return value;
}

// Qt's own default, as it was before the first installation: holding no authorities of its own,
// it has the TLS library read the system's from their folder as a handshake needs them, instead
// of every one of them parsed and held (about 1.4 MB) from the start. Only extra authorities
// need the whole list in the configuration.
const QSslConfiguration& systemDefault() {
  static const QSslConfiguration value = QSslConfiguration::defaultConfiguration();
  return value;
}

void installWith(const QList<QSslCertificate>& extra, QList<QSslCertificate> authorities) {
  QSslConfiguration config = systemDefault();
  if (!extra.isEmpty()) {
    for (const auto& cert : extra)
      if (!authorities.contains(cert)) authorities << cert;
    config.setCaCertificates(authorities);
  }
  QSslConfiguration::setDefaultConfiguration(config);
  ++generation();
}

// An installation whose system authorities are still being read on a worker thread.
struct Pending {
  std::mutex mutex;
  std::optional<QFuture<QList<QSslCertificate>>> system;
  QList<QSslCertificate> extra;
  std::atomic<bool> waiting{false};  // read without the lock on every request
};
Pending& pending() {
  static Pending value;
  return value;
}
}  // namespace

int processTlsGeneration() { return generation().load(); }

void installProcessTls(const QList<QSslCertificate>& extra) {
  {
    // A direct installation replaces one still being prepared.
    std::lock_guard lock(pending().mutex);
    pending().system.reset();
    pending().waiting = false;
  }
  installWith(extra, extra.isEmpty() ? QList<QSslCertificate>()
                                     : QSslConfiguration::systemCaCertificates());
}

void startProcessTlsFromDeployment() {
  const QList<QSslCertificate> extra = DeploymentSettings::current().extraCaCertificates;
  if (extra.isEmpty()) {
    installProcessTls(extra);  // nothing to read: Qt's default already reads the system's
    return;
  }
  // Made here, so that the TLS library is set up on this thread before the worker uses it.
  systemDefault();
  auto promise = std::make_shared<QPromise<QList<QSslCertificate>>>();
  {
    std::lock_guard lock(pending().mutex);
    pending().system = promise->future();
    pending().extra = extra;
    pending().waiting = true;
  }
  promise->start();
  QThreadPool::globalInstance()->start([promise] {
    promise->addResult(QSslConfiguration::systemCaCertificates());
    promise->finish();
    // Installed as soon as it is read, for the clients that start without asking first.
    if (auto* app = QCoreApplication::instance())
      QMetaObject::invokeMethod(
          app, [] { ensureProcessTls(); }, Qt::QueuedConnection);
  });
}

void ensureProcessTls() {
  if (!pending().waiting.load()) return;
  std::lock_guard lock(pending().mutex);
  if (!pending().system) return;  // another thread installed it meanwhile
  QFuture<QList<QSslCertificate>> system = *pending().system;
  system.waitForFinished();
  installWith(pending().extra, system.result());
  pending().system.reset();
  pending().extra.clear();
  pending().waiting = false;
}

QCoro::Task<void> processTlsInstalled() {
  std::optional<QFuture<QList<QSslCertificate>>> system;
  if (pending().waiting.load()) {
    std::lock_guard lock(pending().mutex);
    system = pending().system;
  }
  if (system) co_await *system;
  ensureProcessTls();
}
