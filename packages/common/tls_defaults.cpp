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
  QSslConfiguration config = QSslConfiguration::defaultConfiguration();
  QList<QSslCertificate> authorities = QSslConfiguration::systemCaCertificates();
  for (const auto& cert : extra)
    if (!authorities.contains(cert)) authorities << cert;
  config.setCaCertificates(authorities);
  QSslConfiguration::setDefaultConfiguration(config);
  ++generation();
}

void installProcessTlsFromDeployment() {
  installProcessTls(DeploymentSettings::current().extraCaCertificates);
}
