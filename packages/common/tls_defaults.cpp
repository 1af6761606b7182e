#include "common/tls_defaults.h"

#include "common/deployment_settings.h"

#include <QSslConfiguration>

#include <atomic>

namespace {
std::atomic<int>& generation() {
  static std::atomic<int> value{0};
  return value;
}
}  // namespace

int processTlsGeneration() { return generation().load(); }

void installProcessTls(const QList<QSslCertificate>& extra) {
  // Qt's own default, as it was before the first installation: holding no authorities of its own,
  // it has the TLS library read the system's from their folder as a handshake needs them, instead
  // of every one of them parsed and held (about 1.4 MB) from the start. Only extra authorities
  // need the whole list in the configuration.
  static const QSslConfiguration systemDefault = QSslConfiguration::defaultConfiguration();
  QSslConfiguration config = systemDefault;
  if (!extra.isEmpty()) {
    QList<QSslCertificate> authorities = QSslConfiguration::systemCaCertificates();
    for (const auto& cert : extra)
      if (!authorities.contains(cert)) authorities << cert;
    config.setCaCertificates(authorities);
  }
  QSslConfiguration::setDefaultConfiguration(config);
  ++generation();
}

void installProcessTlsFromDeployment() {
  installProcessTls(DeploymentSettings::current().extraCaCertificates);
}
