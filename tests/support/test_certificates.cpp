/*
 * Makes the test certificates by running openssl in a temporary folder, loads the results into Qt
 * objects and builds TLS configurations from them. The first call to `get()` runs `make()`, which
 * writes the files step by step and then reads them back; later calls return the same set. Any
 * failing step throws, and nothing is kept, so the next call starts afresh.
 * `serverConfigurationFrom` stands apart: it reads the files it is given and never touches the
 * shared set.
 */
#include "support/test_certificates.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

namespace {

// Ties the files to the objects loaded from them, so the paths in `certificates` stay valid as
// long as the set itself.
struct Store {
  QTemporaryDir dir;
  TestCertificates certificates;
};

// Returns a reference to the pointer so that callers can set and clear it. A plain pointer has no
// destructor, so nothing is freed during static destruction; the routine registered in `get()`
// does that.
Store*& store() {
  static Store* s = nullptr;
  return s;
}

void openssl(const QString& folder, const QStringList& arguments) {
  QProcess process;
  process.setWorkingDirectory(folder);
  // Puts openssl's error output into what `readAll()` returns, so the exception can show it.
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(QStringLiteral("openssl"), arguments);
  const bool finished = process.waitForFinished(60000);
  // Covers a program that could not start or ran past 60 seconds, one that crashed, and one that
  // reported an error. All three texts go into the message in a single `arg` call, so percent
  // signs in openssl's output are not taken for placeholders.
  if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    const QString output = QString::fromLocal8Bit(process.readAll());
    throw std::runtime_error(QStringLiteral("TestCertificates: 'openssl %1' failed (%2): %3")
                                 .arg(arguments.join(QLatin1Char(' ')),
                                      process.error() == QProcess::FailedToStart
                                          ? QStringLiteral("openssl not found")
                                          : QStringLiteral("exit code %1").arg(process.exitCode()),
                                      output)
                                 .toStdString());
  }
}

QByteArray readFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error("TestCertificates: cannot read " + path.toStdString());
  return file.readAll();
}

QSslCertificate loadCertificate(const QString& path) {
  const QSslCertificate certificate(readFile(path), QSsl::Pem);
  // Unparsable data gives a null certificate rather than an error, so it is caught here instead of
  // showing up later as a failed handshake.
  if (certificate.isNull())
    throw std::runtime_error("TestCertificates: not a certificate: " + path.toStdString());
  return certificate;
}

QSslKey loadKey(const QString& path) {
  // Accepts EC keys only; another kind comes out null and throws. Changing the key type in
  // `make()` means changing it here too.
  QSslKey key(readFile(path), QSsl::Ec, QSsl::Pem, QSsl::PrivateKey);
  if (key.isNull())
    throw std::runtime_error("TestCertificates: not an EC private key: " + path.toStdString());
  return key;
}

void make(Store& s) {
  if (!s.dir.isValid()) throw std::runtime_error("TestCertificates: no temporary folder");
  const QString folder = s.dir.path();
  // Each `req` call below makes a new key of its own with these options. `-nodes` leaves it
  // unencrypted, as `loadKey` supplies no passphrase.
  const QStringList ecKey = {
      QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
      QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
  const QString names = QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost");

  // The CA.
  openssl(folder,
          QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ecKey +
              QStringList{QStringLiteral("-keyout"), QStringLiteral("ca.key"),
                          QStringLiteral("-out"), QStringLiteral("ca.crt"), QStringLiteral("-days"),
                          QStringLiteral("3650"), QStringLiteral("-subj"),
                          QStringLiteral("/CN=Tarvo Test CA"), QStringLiteral("-addext"),
                          QStringLiteral("basicConstraints=critical,CA:TRUE"),
                          QStringLiteral("-addext"),
                          QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")});

  // The server's request, signed by the CA.
  openssl(folder, QStringList{QStringLiteral("req"), QStringLiteral("-new")} + ecKey +
                      QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"),
                                  QStringLiteral("-out"), QStringLiteral("server.csr"),
                                  QStringLiteral("-subj"), QStringLiteral("/CN=localhost")});
  // Signing with `x509 -req` does not by default copy extensions from the request, so the names
  // and usages are supplied in a file at that step.
  QFile extensions(folder + QStringLiteral("/server.ext"));
  if (!extensions.open(QIODevice::WriteOnly))
    throw std::runtime_error("TestCertificates: cannot write the extensions file");
  extensions.write(
      names.toUtf8() +
      "\nbasicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature,keyEncipherment\n"
      "extendedKeyUsage=serverAuth\n");
  // Flushes the buffered text, so the separate openssl process finds the whole file.
  extensions.close();
  // Needs `ca.crt` and `ca.key` from the first step. The CA signs just this one certificate, so a
  // fixed serial number cannot clash.
  openssl(folder, {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                   QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.crt"),
                   QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                   QStringLiteral("-set_serial"), QStringLiteral("2"), QStringLiteral("-days"),
                   QStringLiteral("825"), QStringLiteral("-extfile"), QStringLiteral("server.ext"),
                   QStringLiteral("-out"), QStringLiteral("server.crt")});

  // A certificate for the same names that no trusted authority vouches for.
  openssl(folder,
          QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ecKey +
              QStringList{QStringLiteral("-keyout"), QStringLiteral("selfsigned.key"),
                          QStringLiteral("-out"), QStringLiteral("selfsigned.crt"),
                          QStringLiteral("-days"), QStringLiteral("825"), QStringLiteral("-subj"),
                          QStringLiteral("/CN=localhost"), QStringLiteral("-addext"), names});

  TestCertificates& c = s.certificates;
  const QDir dir(folder);
  c.caCertificatePath = dir.filePath(QStringLiteral("ca.crt"));
  c.caKeyPath = dir.filePath(QStringLiteral("ca.key"));
  c.serverCertificatePath = dir.filePath(QStringLiteral("server.crt"));
  c.serverKeyPath = dir.filePath(QStringLiteral("server.key"));
  c.selfSignedCertPath = dir.filePath(QStringLiteral("selfsigned.crt"));
  c.selfSignedKeyPath = dir.filePath(QStringLiteral("selfsigned.key"));
  // Loading comes after every openssl step, and a file that does not parse makes `make()` throw.
  // The CA's key is offered as a path only.
  c.caCertificate = loadCertificate(c.caCertificatePath);
  c.serverCertificate = loadCertificate(c.serverCertificatePath);
  c.serverKey = loadKey(c.serverKeyPath);
  c.selfSignedCertificate = loadCertificate(c.selfSignedCertPath);
  c.selfSignedKey = loadKey(c.selfSignedKeyPath);
}

// The certificate and key must belong together. Starts from a copy of the default configuration,
// so other sockets are unaffected.
QSslConfiguration serverConfigurationFor(const QSslCertificate& certificate, const QSslKey& key) {
  QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
  configuration.setLocalCertificate(certificate);
  configuration.setPrivateKey(key);
  configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
  return configuration;
}

}  // namespace

const TestCertificates& TestCertificates::get() {
  if (store()) return store()->certificates;
  // If `make()` throws, this frees the unfinished set and its folder, and `store()` stays null.
  auto made = std::make_unique<Store>();
  make(*made);
  store() = made.release();
  // Certificates and keys are freed while the TLS backend is still loaded, and the folder goes.
  qAddPostRoutine([] {
    // Runs when the application object is destroyed. A program that ends through `endTestProgram`
    // never gets here; its files go with the private temporary folder instead.
    delete store();
    // A later call to `get()` then makes a new set instead of using the deleted one.
    store() = nullptr;
  });
  return store()->certificates;
}

QSslConfiguration TestCertificates::serverConfiguration() const {
  return serverConfigurationFor(serverCertificate, serverKey);
}

QSslConfiguration TestCertificates::selfSignedServerConfiguration() const {
  return serverConfigurationFor(selfSignedCertificate, selfSignedKey);
}

QSslConfiguration TestCertificates::serverConfigurationFrom(const QString& certificatePath,
                                                            const QString& keyPath) {
  return serverConfigurationFor(loadCertificate(certificatePath), loadKey(keyPath));
}

QSslConfiguration TestCertificates::clientConfiguration() const {
  QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
  // Only the CA is added, so the server certificate is accepted through its signature while the
  // self-signed one still has nothing to vouch for it.
  configuration.addCaCertificate(caCertificate);
  return configuration;
}
