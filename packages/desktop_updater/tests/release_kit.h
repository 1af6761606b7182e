#pragma once
// What an update test needs from a release server: an Ed25519 signing key made here, release
// archives of a program folder, a TLS feed server on 127.0.0.1 and a fake installed program with
// the real update helper beside it.
#include "common/deployment_settings.h"
#include "common/json.h"
#include "desktop_updater/config/update_config.h"
#include "desktop_updater/services/release_install.h"
#include "desktop_updater/services/update_manager.h"
#include "namespace_elevation.h"
#include "support/build_paths.h"
#include "support/stub_http_server.h"
#include "support/test_certificates.h"

#include <archive.h>
#include <archive_entry.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <memory>

#ifndef TARVO_UPDATE_HELPER
#error "the updater tests need the update helper's path in TARVO_UPDATE_HELPER"
#endif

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

inline QByteArray manifestOf(const QString& version, const Json& build) {
  Json manifest = Json::object();
  manifest["version"] = toStd(version);
  manifest["build_number"] = build;
  return QByteArray::fromStdString(manifest.dump());
}

// The entries of a release's program folder "Tarvo/" with its manifest, then `extra`.
inline QList<ArchiveEntry> releaseEntries(const QString& version, const Json& build,
                                          const QList<ArchiveEntry>& extra = {}) {
  return QList<ArchiveEntry>{{QStringLiteral("Tarvo/"), {}},
                             {QStringLiteral("Tarvo/release.json"), manifestOf(version, build)},
                             {QStringLiteral("Tarvo/tarvo"), fakeProgram(version), 0755},
                             {QStringLiteral("Tarvo/lib/"), {}},
                             {QStringLiteral("Tarvo/lib/libcore.so"), noise(200000)}} +
         extra;
}

// A release archive of the program folder "Tarvo/".
inline QByteArray releaseArchive(const QString& version, const Json& build,
                                 const QString& scratch) {
  return makeArchive(releaseEntries(version, build), scratch);
}

inline QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every entry below `dir` (links not followed) with its type, mode, owner, group and content: two
// equal snapshots mean nothing there changed.
inline QMap<QString, QString> snapshot(const QString& dir) {
  QMap<QString, QString> entries;
  QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    const QByteArray content = S_ISREG(st.st_mode) ? readAll(path).toBase64()
                               : S_ISLNK(st.st_mode)
                                   ? QFile::encodeName(it.fileInfo().symLinkTarget())
                                   : QByteArray();
    entries[QDir(dir).relativeFilePath(path)] = QStringLiteral("%1 %2:%3 %4")
                                                    .arg(st.st_mode, 0, 8)
                                                    .arg(st.st_uid)
                                                    .arg(st.st_gid)
                                                    .arg(QString::fromLatin1(content));
  }
  return entries;
}

inline QStringList entriesOf(const QString& dir) {
  return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

struct CommandRun {
  int exitCode = -1;
  QString output;  // standard output and error
};

inline CommandRun runCommand(const QStringList& command) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(command.first(), command.mid(1));
  process.waitForFinished(30000);
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromLocal8Bit(process.readAll())};
}

// Runs what the manager launched at restart, except that the process the helper waits for is one
// that cannot exist.
inline CommandRun runLaunched(QStringList launched) {
  launched[2] = QStringLiteral("999999999");
  return runCommand(launched);
}

// Who owns an installation "of another user": run as root, the tests give it to this user, so
// the helper, which runs as root in its namespace, has to hand its files over. Any other user can
// only map itself into a namespace (there are no subordinate ids to map), so its installation
// stays its own and only its parent folder is closed to it.
constexpr uid_t kOtherUser = 4242;
constexpr gid_t kOtherGroup = 4242;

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

// Whose installation a test updates: the member's own (the helper runs as the member), or one
// the member may not change (the helper runs through the elevation command).
enum class Installation { Members, Others };

// A release server, a key, a private work folder and an installed program "Tarvo" 1.0.0+1 in
// "opt/Tarvo": the program, its manifest, the update helper and the deployment settings naming
// the key.
class ReleaseEnvironment {
public:
  explicit ReleaseEnvironment(Installation kind = Installation::Members)
      : server(TestCertificates::get().serverConfiguration()) {
    DeploymentSettings settings;
    settings.extraCaCertificates = {TestCertificates::get().caCertificate};
    settings.updatePublicKey = key.publicKeyBase64();
    DeploymentSettings::setCurrent(settings);
    UpdateConfig::instance().configure(
        server.url(QStringLiteral("/api/app-releases/latest")).toString());
    const QDir install(installDir());
    QDir().mkpath(installDir());
    ::chmod(QFile::encodeName(installDir()).constData(), 0755);
    writeFile(install.filePath(QStringLiteral("tarvo")), fakeProgram(QStringLiteral("1.0.0")),
              0755);
    writeFile(install.filePath(QLatin1String(release_install::kManifest)),
              manifestOf(QStringLiteral("1.0.0"), 1), 0644);
    writeFile(install.filePath(QLatin1String(release_install::kSettings)),
              QByteArray::fromStdString(
                  Json::object({{"updatePublicKey", toStd(key.publicKeyBase64())}}).dump()),
              0644);
    QFile::copy(besideThisProgram(TARVO_UPDATE_HELPER), helperPath());
    ::chmod(QFile::encodeName(helperPath()).constData(), 0755);
    if (kind == Installation::Others) {
      if (::geteuid() == 0) giveTree(installDir(), kOtherUser, kOtherGroup);
      ::chmod(QFile::encodeName(installParent()).constData(), 0555);
    }
  }
  ~ReleaseEnvironment() {
    ::chmod(QFile::encodeName(installParent()).constData(), 0755);
    DeploymentSettings::setCurrent({});
    UpdateConfig::instance().reset();
  }

  static void giveTree(const QString& dir, uid_t uid, gid_t gid) {
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) ::lchown(QFile::encodeName(it.next()).constData(), uid, gid);
    ::lchown(QFile::encodeName(dir).constData(), uid, gid);
  }

  static void writeFile(const QString& path, const QByteArray& bytes, int mode) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.close();
    ::chmod(QFile::encodeName(path).constData(), mode_t(mode));
  }

  QString workDir() const { return tmp.filePath(QStringLiteral("private/desktop_updater")); }
  QString installParent() const { return tmp.filePath(QStringLiteral("opt")); }
  QString installDir() const { return tmp.filePath(QStringLiteral("opt/Tarvo")); }
  QString helperPath() const {
    return QDir(installDir()).filePath(QLatin1String(release_install::kHelperProgram));
  }
  QString scratch() const { return tmp.path(); }
  uid_t installOwner() const {
    struct stat st {};
    ::stat(QFile::encodeName(installDir()).constData(), &st);
    return st.st_uid;
  }

  UpdateManagerOptions options() {
    UpdateManagerOptions o;
    o.workDir = workDir();
    o.currentVersion = QStringLiteral("1.0.0");
    o.currentBuild = QStringLiteral("1");
    o.installDir = installDir();
    o.executableName = QStringLiteral("tarvo");
    o.helperProgram = helperPath();
    o.elevation = namespaceElevation();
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
