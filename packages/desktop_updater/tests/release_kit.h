#pragma once
// What an update test needs from a release server: an Ed25519 signing key made here, release
// archives of a program folder, a TLS feed server on 127.0.0.1 and a fake installed program.
#include "common/deployment_settings.h"
#include "common/json.h"
#include "desktop_updater/config/update_config.h"
#include "desktop_updater/services/update_manager.h"
#include "support/stub_http_server.h"
#include "support/test_certificates.h"

#include <archive.h>
#include <archive_entry.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <memory>

class SigningKey {
public:
  SigningKey() {
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(
        EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), &EVP_PKEY_CTX_free);
    EVP_PKEY_keygen_init(ctx.get());
    EVP_PKEY_keygen(ctx.get(), &key_);
  }
  ~SigningKey() { EVP_PKEY_free(key_); }
  SigningKey(const SigningKey&) = delete;
  SigningKey& operator=(const SigningKey&) = delete;

  // Base64 of the 32 raw public-key bytes, the settings' short form.
  QString publicKeyBase64() const {
    unsigned char raw[32];
    size_t len = sizeof raw;
    EVP_PKEY_get_raw_public_key(key_, raw, &len);
    return QString::fromLatin1(QByteArray(reinterpret_cast<char*>(raw), int(len)).toBase64());
  }
  QByteArray sign(const QByteArray& message) const {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key_);
    unsigned char sig[64];
    size_t len = sizeof sig;
    EVP_DigestSign(ctx.get(), sig, &len,
                   reinterpret_cast<const unsigned char*>(message.constData()),
                   size_t(message.size()));
    return QByteArray(reinterpret_cast<char*>(sig), int(len));
  }

private:
  EVP_PKEY* key_ = nullptr;
};

struct ArchiveEntry {
  QString path;
  QByteArray content;  // a folder when path ends with '/'
  int mode = 0644;
  QString linkTarget;  // a symbolic link when set
};

// A gzip-compressed tar archive of the entries, made with libarchive in `scratch`.
inline QByteArray makeArchive(const QList<ArchiveEntry>& entries, const QString& scratch) {
  const QString path = QDir(scratch).filePath(QStringLiteral("made.tar.gz"));
  archive* a = archive_write_new();
  archive_write_add_filter_gzip(a);
  archive_write_set_format_pax_restricted(a);
  archive_write_open_filename(a, QFile::encodeName(path).constData());
  for (const auto& e : entries) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, e.path.toUtf8().constData());
    if (!e.linkTarget.isEmpty()) {
      archive_entry_set_filetype(entry, AE_IFLNK);
      archive_entry_set_symlink(entry, e.linkTarget.toUtf8().constData());
      archive_entry_set_perm(entry, 0777);
      archive_write_header(a, entry);
    } else if (e.path.endsWith('/')) {
      archive_entry_set_filetype(entry, AE_IFDIR);
      archive_entry_set_perm(entry, 0755);
      archive_write_header(a, entry);
    } else {
      archive_entry_set_filetype(entry, AE_IFREG);
      archive_entry_set_perm(entry, e.mode);
      archive_entry_set_size(entry, e.content.size());
      archive_write_header(a, entry);
      archive_write_data(a, e.content.constData(), size_t(e.content.size()));
    }
    archive_entry_free(entry);
  }
  archive_write_close(a);
  archive_write_free(a);
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  QByteArray bytes = file.readAll();
  file.remove();
  return bytes;
}

// The program of a release: it leaves a file saying which release ran, beside itself.
inline QByteArray fakeProgram(const QString& version) {
  return QByteArray("#!/bin/sh\necho ") + version.toUtf8() + " > \"$(dirname \"$0\")/ran\"\n";
}

// Bytes that do not compress, so archives have a realistic size.
inline QByteArray noise(qsizetype size) {
  QByteArray bytes(size, Qt::Uninitialized);
  QRandomGenerator gen(42);
  for (auto& b : bytes) b = char(gen.generate() & 0xff);
  return bytes;
}

// A release archive of the program folder "Tarvo/" with its manifest.
inline QByteArray releaseArchive(const QString& version, const Json& build,
                                 const QString& scratch) {
  Json manifest = Json::object();
  manifest["version"] = toStd(version);
  manifest["build_number"] = build;
  return makeArchive(
      {{QStringLiteral("Tarvo/"), {}},
       {QStringLiteral("Tarvo/release.json"), QByteArray::fromStdString(manifest.dump())},
       {QStringLiteral("Tarvo/tarvo"), fakeProgram(version), 0755},
       {QStringLiteral("Tarvo/lib/"), {}},
       {QStringLiteral("Tarvo/lib/libcore.so"), noise(200000)}},
      scratch);
}

inline Json feedWith(const Json& entry) {
  Json feed = Json::object();
  feed["macos"] = Json::object({{"version", "9.9.9"}});
  feed["linux"] = entry;
  return feed;
}

inline Json entryFor(const QString& version, const Json& build, const QString& url, qint64 size,
                     const Json& required = nullptr) {
  Json entry = Json::object();
  entry["version"] = toStd(version);
  entry["build_number"] = build;
  entry["download_url"] = toStd(url);
  entry["file_size"] = size;
  entry["release_notes"] = "Faster start-up";
  if (!required.is_null()) entry["update_required"] = required;
  return entry;
}

// A release server, a key, a private work folder and an installed program "Tarvo" 1.0.0+1.
class ReleaseEnvironment {
public:
  ReleaseEnvironment() : server(TestCertificates::get().serverConfiguration()) {
    DeploymentSettings settings;
    settings.extraCaCertificates = {TestCertificates::get().caCertificate};
    settings.updatePublicKey = key.publicKeyBase64();
    DeploymentSettings::setCurrent(settings);
    UpdateConfig::instance().configure(
        server.url(QStringLiteral("/api/app-releases/latest")).toString());
    QDir().mkpath(installDir());
    writeFile(QDir(installDir()).filePath(QStringLiteral("tarvo")),
              fakeProgram(QStringLiteral("1.0.0")), 0755);
    writeFile(QDir(installDir()).filePath(QStringLiteral("release.json")),
              R"({"version":"1.0.0","build_number":1})", 0644);
  }
  ~ReleaseEnvironment() {
    DeploymentSettings::setCurrent({});
    UpdateConfig::instance().reset();
  }

  static void writeFile(const QString& path, const QByteArray& bytes, int mode) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.close();
    ::chmod(QFile::encodeName(path).constData(), mode_t(mode));
  }

  QString workDir() const { return tmp.filePath(QStringLiteral("private/desktop_updater")); }
  QString installDir() const { return tmp.filePath(QStringLiteral("opt/Tarvo")); }
  QString scratch() const { return tmp.path(); }

  UpdateManagerOptions options() {
    UpdateManagerOptions o;
    o.workDir = workDir();
    o.currentVersion = QStringLiteral("1.0.0");
    o.currentBuild = QStringLiteral("1");
    o.installDir = installDir();
    o.executableName = QStringLiteral("tarvo");
    o.launch = [this](const QString& program, const QStringList& args) {
      launched.append(program);
      launched.append(args);
      return true;
    };
    o.exit = [this](int code) { exitCode = code; };
    return o;
  }

  // Serves a release: the feed entry, the archive and its signature.
  void publish(const QString& version, const Json& build, const QByteArray& archive,
               const QByteArray& signature, const Json& required = nullptr,
               qint64 announcedSize = -1) {
    const QString url =
        server.url(QStringLiteral("/files/tarvo-%1.tar.gz").arg(version)).toString();
    server.on(
        QStringLiteral("GET"), QStringLiteral("/api/app-releases/latest"),
        StubResponse::json(feedWith(entryFor(
            version, build, url, announcedSize >= 0 ? announcedSize : archive.size(), required))));
    server.on(QStringLiteral("GET"), QStringLiteral("/files/tarvo-%1.tar.gz").arg(version),
              StubResponse::bytes(archive));
    server.on(QStringLiteral("GET"), QStringLiteral("/files/tarvo-%1.tar.gz.sig").arg(version),
              StubResponse::bytes(signature.toBase64()));
  }
  void publishSigned(const QString& version, const Json& build) {
    const QByteArray archive = releaseArchive(version, build, scratch());
    publish(version, build, archive, key.sign(archive));
  }

  int archiveRequests() const {
    int n = 0;
    for (const auto& r : server.requests())
      if (r.path.endsWith(QLatin1String(".tar.gz"))) ++n;
    return n;
  }

  QTemporaryDir tmp;
  SigningKey key;
  StubHttpServer server;
  QStringList launched;
  int exitCode = -1;
};
