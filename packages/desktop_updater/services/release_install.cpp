#include "desktop_updater/services/release_install.h"

#include "common/deployment_settings.h"
#include "common/json.h"
#include "desktop_updater/services/release_archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace release_install {

using release_archive::errnoText;
using release_archive::Fd;

namespace {
// A release archive larger than this is not one.
constexpr qint64 kMaxArchiveBytes = qint64(2) << 30;
// Manifests, settings and signatures are small.
constexpr qint64 kMaxSmallFile = 64 * 1024;

std::unexpected<QString> failure(const QString& what) {
  return std::unexpected(what + QStringLiteral(": ") + errnoText());
}

Fd openDirAt(int dirFd, const QByteArray& name) {
  return Fd(::openat(dirFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// The names in the folder open at `dirFd`, sorted, without "." and "..".
std::expected<QList<QByteArray>, QString> entries(int dirFd) {
  const int copy = ::fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
  DIR* dir = copy >= 0 ? ::fdopendir(copy) : nullptr;
  if (!dir) {
    if (copy >= 0) ::close(copy);
    return failure(QStringLiteral("cannot list a folder"));
  }
  ::rewinddir(dir);
  QList<QByteArray> names;
  while (const dirent* entry = ::readdir(dir)) {
    const QByteArray name(entry->d_name);
    if (name != "." && name != "..") names.append(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

// Deletes `name` in the folder open at `dirFd` with everything below it. Symbolic links are never
// followed, so a folder swapped for a link meanwhile is removed as a link and nothing outside is
// touched.
bool removeTree(int dirFd, const QByteArray& name) {
  struct stat st {};
  if (::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  if (!S_ISDIR(st.st_mode)) return ::unlinkat(dirFd, name.constData(), 0) == 0;
  bool removed = false;
  if (const Fd dir = openDirAt(dirFd, name)) {
    removed = true;
    const auto names = entries(dir.get());
    for (const QByteArray& child : names.value_or(QList<QByteArray>()))
      removed = removeTree(dir.get(), child) && removed;
  }
  return ::unlinkat(dirFd, name.constData(), AT_REMOVEDIR) == 0 && removed;
}

// Gives everything below the folder open at `dirFd` the owner, the group and a mode that lets
// only the owner write and carries no set-user or set-group bit.
std::expected<void, QString> settle(int dirFd, uid_t uid, gid_t gid) {
  auto names = entries(dirFd);
  if (!names) return std::unexpected(names.error());
  for (const QByteArray& name : *names) {
    struct stat st {};
    if (::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
      return failure(QStringLiteral("cannot inspect ") + QFile::decodeName(name));
    if (S_ISDIR(st.st_mode)) {
      const Fd sub = openDirAt(dirFd, name);
      if (!sub || ::fchmod(sub.get(), 0755) != 0)
        return failure(QStringLiteral("cannot set the mode of ") + QFile::decodeName(name));
      if (auto below = settle(sub.get(), uid, gid); !below) return below;
    } else if (S_ISREG(st.st_mode)) {
      const mode_t mode = (st.st_mode & 0111) != 0 ? 0755 : 0644;
      // The entry was just seen to be a regular file, and nobody else can enter the new folder.
      if (::fchmodat(dirFd, name.constData(), mode, 0) != 0)
        return failure(QStringLiteral("cannot set the mode of ") + QFile::decodeName(name));
    } else if (!S_ISLNK(st.st_mode)) {
      return std::unexpected(QStringLiteral("%1 is a special file").arg(QFile::decodeName(name)));
    }
    if ((st.st_uid != uid || st.st_gid != gid) &&
        ::fchownat(dirFd, name.constData(), uid, gid, AT_SYMLINK_NOFOLLOW) != 0)
      return failure(
          QStringLiteral("cannot give %1 the installation's owner").arg(QFile::decodeName(name)));
  }
  return {};
}

QByteArray randomSuffix() {
  static constexpr char alphabet[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  QByteArray suffix(6, Qt::Uninitialized);
  for (char& c : suffix) c = alphabet[QRandomGenerator::system()->bounded(62)];
  return suffix;
}

// A new folder named `prefix` + six random characters in the folder open at `dirFd`, mode 0700;
// its name.
std::expected<QByteArray, QString> makeFolder(int dirFd, const QByteArray& prefix) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QByteArray name = prefix + randomSuffix();
    if (::mkdirat(dirFd, name.constData(), 0700) == 0) return name;
    if (errno != EEXIST) break;
  }
  return failure(QStringLiteral("cannot create a folder beside the installation"));
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `name` in the folder open at `dirFd` is still the folder described by `expected`.
bool stillThere(int dirFd, const QByteArray& name, const struct stat& expected) {
  struct stat st {};
  return ::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode) &&
         sameFile(st, expected);
}

// Puts the folder `from` (in the folder open at `fromDirFd`) in the place of `to` (in `toDirFd`);
// afterwards the replaced folder is at `from`.
std::expected<void, QString> exchange(int fromDirFd, const QByteArray& from, int toDirFd,
                                      const QByteArray& to) {
  if (::renameat2(fromDirFd, from.constData(), toDirFd, to.constData(), RENAME_EXCHANGE) == 0)
    return {};
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
    return failure(QStringLiteral("cannot swap the folders"));
  // A file system without an atomic exchange: the installed folder steps aside under a fresh
  // name, the new one takes its place, and the old one goes where the new one was; a failed step
  // puts the installed folder back.
  const QByteArray aside = to + ".old-" + randomSuffix();
  if (::renameat2(toDirFd, to.constData(), toDirFd, aside.constData(), RENAME_NOREPLACE) != 0)
    return failure(QStringLiteral("cannot move the installation aside"));
  if (::renameat2(fromDirFd, from.constData(), toDirFd, to.constData(), RENAME_NOREPLACE) != 0) {
    auto error = failure(QStringLiteral("cannot move the new release in"));
    ::renameat2(toDirFd, aside.constData(), toDirFd, to.constData(), RENAME_NOREPLACE);
    return error;
  }
  if (::renameat2(toDirFd, aside.constData(), fromDirFd, from.constData(), RENAME_NOREPLACE) != 0)
    removeTree(toDirFd, aside);
  return {};
}

std::expected<void, QString> writeNewFile(int dirFd, const char* name, const QByteArray& bytes) {
  if (::unlinkat(dirFd, name, 0) != 0 && errno != ENOENT)
    return failure(QStringLiteral("cannot replace ") + QLatin1String(name));
  const Fd fd(::openat(dirFd, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (!fd || ::write(fd.get(), bytes.constData(), size_t(bytes.size())) != bytes.size())
    return failure(QStringLiteral("cannot write ") + QLatin1String(name));
  return {};
}

struct InstallationKey {
  QByteArray publicKeyDer;
  QByteArray settings;  // the settings file as read, carried over into the new release
};

// The update key of the installation open at `installFd`, from its settings. Group and others
// must not be able to write the folder or the settings, and the settings must belong to root or
// to the installation's owner: whoever else could write them could name their own key.
std::expected<InstallationKey, QString> installationKey(int installFd, const struct stat& install) {
  if ((install.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    return std::unexpected(QStringLiteral("the install folder is writable by others"));
  auto settings =
      release_archive::readRegularFile(installFd, QLatin1String(kSettings), kMaxSmallFile);
  if (!settings) return std::unexpected(settings.error());
  if ((settings->owner != 0 && settings->owner != install.st_uid) ||
      (settings->mode & (S_IWGRP | S_IWOTH)) != 0)
    return std::unexpected(QStringLiteral("%1 may have been written by someone else than the "
                                          "installation's owner")
                               .arg(QLatin1String(kSettings)));
  auto parsed = DeploymentSettings::fromJson(settings->bytes);
  if (!parsed) return std::unexpected(parsed.error());
  auto key = release_archive::parsePublicKey(parsed->updatePublicKey);
  if (!key) return std::unexpected(key.error());
  return InstallationKey{*key, settings->bytes};
}

// What stays the same from the installed folder through the steps of install().
struct Installation {
  Fd folder;
  Fd parent;
  QByteArray name;
  struct stat info {};
};

// Opens the folder to replace and its parent, and checks that it is the helper's own folder.
std::expected<Installation, QString> openInstallation(const InstallRequest& request) {
  Installation inst;
  const QString path = QDir::cleanPath(QDir(request.installDir).absolutePath());
  inst.name = QFile::encodeName(QFileInfo(path).fileName());
  if (inst.name.isEmpty())
    return std::unexpected(QStringLiteral("%1 is not an install folder").arg(path));
  inst.folder = openDirAt(AT_FDCWD, QFile::encodeName(path));
  if (!inst.folder || ::fstat(inst.folder.get(), &inst.info) != 0)
    return failure(QStringLiteral("cannot open the install folder ") + path);
  struct stat helper {};
  if (::stat(QFile::encodeName(request.helperDir).constData(), &helper) != 0 ||
      !sameFile(helper, inst.info))
    return std::unexpected(
        QStringLiteral("%1 is not the folder this helper is installed in").arg(path));
  inst.parent = Fd(::openat(inst.folder.get(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!inst.parent || !stillThere(inst.parent.get(), inst.name, inst.info))
    return std::unexpected(QStringLiteral("the install folder moved"));
  return inst;
}

std::expected<UpdateInfo, QString> readRelease(int folderFd, const QString& whose) {
  auto release = readManifest(folderFd);
  if (!release) return std::unexpected(whose + QStringLiteral(": ") + release.error());
  return release;
}

// Everything install() does after the new folder `staged` exists; the caller removes that folder
// afterwards, whatever happened.
std::expected<void, QString> installInto(const Installation& inst, const QByteArray& staged,
                                         QByteArrayView archive, const QByteArray& settings,
                                         const UpdateInfo& installed,
                                         const std::function<void(const QString&)>& log) {
  const Fd stagedFd = openDirAt(inst.parent.get(), staged);
  struct stat st {};
  if (!stagedFd || ::fstat(stagedFd.get(), &st) != 0 || st.st_uid != ::geteuid() ||
      (st.st_mode & 077) != 0)
    return std::unexpected(QStringLiteral("the new folder was tampered with"));
  // libarchive writes by path: working inside the folder opened above keeps every entry in it,
  // whatever happens to the folder's own path.
  const Fd previous(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (::fchdir(stagedFd.get()) != 0) return failure(QStringLiteral("cannot enter the new folder"));
  auto unpacked = release_archive::extract(archive, QString());
  const bool back = previous && ::fchdir(previous.get()) == 0;
  if (!back && ::chdir("/") != 0) return failure(QStringLiteral("cannot leave the new folder"));
  if (!unpacked) return std::unexpected(unpacked.error());

  const auto program = findProgramFolder(stagedFd.get());
  if (!program) return std::unexpected(QStringLiteral("the archive holds no program folder"));
  const bool atTop = *program == QLatin1String(".");
  const QByteArray programName = QFile::encodeName(*program);
  const Fd programFd = atTop ? Fd(::fcntl(stagedFd.get(), F_DUPFD_CLOEXEC, 0))
                             : openDirAt(stagedFd.get(), programName);
  if (!programFd) return failure(QStringLiteral("cannot open the program folder"));
  auto release = readRelease(programFd.get(), QStringLiteral("the archive's release"));
  if (!release) return std::unexpected(release.error());
  const auto newer = release->isNewerThan(installed.version, installed.buildNumber);
  if (!newer) return std::unexpected(newer.error());
  if (!*newer)
    return std::unexpected(
        QStringLiteral("release %1+%2 is not newer than the installed %3+%4; refusing a downgrade")
            .arg(release->version, release->buildNumber, installed.version, installed.buildNumber));
  log(QStringLiteral("Unpacked release %1+%2").arg(release->version, release->buildNumber));

  if (auto written = writeNewFile(programFd.get(), kSettings, settings); !written) return written;
  if (auto settled = settle(programFd.get(), inst.info.st_uid, inst.info.st_gid); !settled)
    return settled;
  if (::fchmod(programFd.get(), inst.info.st_mode & 0755) != 0 ||
      ::fchown(programFd.get(), inst.info.st_uid, inst.info.st_gid) != 0)
    return failure(QStringLiteral("cannot give the program folder the installation's owner"));

  if (!stillThere(inst.parent.get(), inst.name, inst.info))
    return std::unexpected(QStringLiteral("the install folder moved"));
  return exchange(atTop ? inst.parent.get() : stagedFd.get(), atTop ? staged : programName,
                  inst.parent.get(), inst.name);
}
}  // namespace

std::expected<UpdateInfo, QString> readManifest(int folderFd) {
  auto content =
      release_archive::readRegularFile(folderFd, QLatin1String(kManifest), kMaxSmallFile);
  if (!content) return std::unexpected(content.error());
  auto parsed = parseJson(content->bytes);
  if (!parsed) return std::unexpected(parsed.error());
  return UpdateInfo::fromManifest(*parsed);
}

std::optional<QString> findProgramFolder(int folderFd) {
  const auto hasManifest = [](int dirFd, const QByteArray& name) {
    const Fd dir = openDirAt(dirFd, name);
    struct stat st {};
    return dir && ::fstatat(dir.get(), kManifest, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(st.st_mode);
  };
  if (hasManifest(folderFd, ".")) return QStringLiteral(".");
  for (const QByteArray& name : entries(folderFd).value_or(QList<QByteArray>()))
    if (hasManifest(folderFd, name)) return QFile::decodeName(name);
  return std::nullopt;
}

std::expected<void, QString> install(const InstallRequest& request,
                                     const std::function<void(const QString&)>& log) {
  auto inst = openInstallation(request);
  if (!inst) return std::unexpected(inst.error());
  auto key = installationKey(inst->folder.get(), inst->info);
  if (!key) return std::unexpected(key.error());
  auto installed = readRelease(inst->folder.get(), QStringLiteral("the installed release"));
  if (!installed) return std::unexpected(installed.error());

  // The archive is read once; the signature is checked on those bytes and those bytes are
  // unpacked, so a file put in the archive's place meanwhile is never installed.
  auto archive = release_archive::readRegularFile(AT_FDCWD, request.archivePath, kMaxArchiveBytes);
  if (!archive) return std::unexpected(archive.error());
  auto signatureFile =
      release_archive::readRegularFile(AT_FDCWD, request.signaturePath, kMaxSmallFile);
  if (!signatureFile) return std::unexpected(signatureFile.error());
  auto signature = release_archive::parseSignature(signatureFile->bytes);
  if (!signature) return std::unexpected(signature.error());
  if (auto verified = release_archive::verify(archive->bytes, *signature, key->publicKeyDer);
      !verified)
    return verified;
  log(QStringLiteral("Verified the release signature"));

  auto staged = makeFolder(inst->parent.get(), inst->name + ".new-");
  if (!staged) return std::unexpected(staged.error());
  auto done = installInto(*inst, *staged, archive->bytes, key->settings, *installed, log);
  if (done) log(QStringLiteral("Swapped in the new release"));
  if (!removeTree(inst->parent.get(), *staged))
    log(QStringLiteral("Could not remove %1 completely").arg(QFile::decodeName(*staged)));
  return done;
}

}  // namespace release_install
