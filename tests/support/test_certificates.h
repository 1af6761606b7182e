#pragma once
// Certificates for TLS on loopback, made with the openssl command-line tool the first time a test
// asks for them and kept for the rest of the test program (making them takes a moment):
//  - a test CA;
//  - a server certificate signed by that CA for IP:127.0.0.1 and DNS:localhost;
//  - a self-signed certificate for the same names, NOT from the CA, which a client trusting only
//    the CA must refuse.
// Keys are EC P-256, unencrypted PEM. The files live in a temporary folder that is removed when
// the application object goes away.
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QString>
#include <stdexcept>

#include "support/printers.h"

class TestCertificates {
public:
  // The process-wide set, made on first use. Throws std::runtime_error naming the openssl step
  // that failed (a test calling it then fails with that message).
  static const TestCertificates& get();

  QString caCertificatePath;
  QString caKeyPath;
  QString serverCertificatePath;
  QString serverKeyPath;
  QString selfSignedCertPath;
  QString selfSignedKeyPath;

  QSslCertificate caCertificate;
  QSslCertificate serverCertificate;
  QSslKey serverKey;
  QSslCertificate selfSignedCertificate;
  QSslKey selfSignedKey;

  // For a server: the CA-signed certificate and its key; clients' certificates are not asked for.
  QSslConfiguration serverConfiguration() const;
  // For a server that a client trusting the CA must refuse.
  QSslConfiguration selfSignedServerConfiguration() const;
  // For a server in a helper process of the test program: the server certificate and key read
  // from the files `get()` made in the test program (serverCertificatePath, serverKeyPath), so
  // that clients trusting that program's CA accept the helper too.
  static QSslConfiguration serverConfigurationFrom(const QString& certificatePath,
                                                   const QString& keyPath);
  // For a client: the default configuration with the test CA added to the trusted ones.
  QSslConfiguration clientConfiguration() const;
};
