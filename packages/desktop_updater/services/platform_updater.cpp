/*
 * Prepares an update while the program runs and hands it to the helper when the program ends.
 * installUpdate unpacks an archive, compares its manifest with the feed entry and the running
 * version, and records the results in public fields. restartApp reads those fields later, so a
 * preparation must have been made or restored first. For the helper's command line,
 * restartArguments combines the recorded archive with what needsElevation finds out about the
 * installation's owner and parent folder.
 */
#include "desktop_updater/services/platform_updater.h"

#include "common/logger.h"
#include "desktop_updater/services/release_archive.h"
#include "desktop_updater/services/release_install.h"

#include <qcoro/qcorotimer.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>

PlatformUpdater::PlatformUpdater(PlatformUpdaterOptions options) : options_(std::move(options)) {
  // Empty options are filled in here, so the other methods use them unchecked. The default helper
  // path comes from applicationDirPath, which needs an existing QCoreApplication.
  if (options_.helperProgram.isEmpty())
    options_.helperProgram = QDir(QCoreApplication::applicationDirPath())
                                 .filePath(QLatin1String(release_install::kHelperProgram));
  if (options_.elevation.isEmpty()) options_.elevation = {QStringLiteral("pkexec")};
  if (!options_.launch)
    options_.launch = [](const QString& program, const QStringList& arguments) {
      // The helper starts in "/", so a relative path among its arguments would no longer point
      // where it does in this process.
      return QProcess::startDetached(program, arguments, QStringLiteral("/"));
    };
  if (!options_.exit) options_.exit = [](int code) { std::exit(code); };
}

void PlatformUpdater::log(const QString& message) const {
  consoleLog(QStringLiteral("[PlatformUpdater] ") + message);
}

QString PlatformUpdater::signaturePath(const QString& archive) {
  return archive + QStringLiteral(".sig");
}

// Sets only the program folder; restartApp also wants archivePath, which whoever restores a
// preparation has to set as well.
void PlatformUpdater::setPreparedAppPath(const std::optional<QString>& path) {
  preparedAppPath = path;
  if (path) log(QStringLiteral("Restored prepared program: ") + *path);
}

bool PlatformUpdater::installUpdate(const QString& archive, const UpdateInfo& expected) {
  log(QStringLiteral("Starting installation: ") + archive);
  auto folder = release_archive::makeRandomDir(options_.workDir, QStringLiteral("extracted-"));
  if (!folder) {
    log(folder.error());
    return false;
  }
  if (auto unpacked = release_archive::extract(archive, *folder); !unpacked) {
    log(QStringLiteral("Failed to extract: ") + unpacked.error());
    QDir(*folder).removeRecursively();
    return false;
  }
  extractPath = *folder;
  log(QStringLiteral("Searching for app in: ") + *folder);
  const release_archive::Fd folderFd(
      ::open(QFile::encodeName(*folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // A folder that cannot be opened ends like one without a program: nullopt, and the update is
  // refused.
  const auto program = folderFd ? release_install::findProgramFolder(folderFd.get()) : std::nullopt;
  if (!program) {
    log(QStringLiteral("App not found in extracted files"));
    return false;
  }
  const QString app = QDir::cleanPath(QDir(*folder).filePath(*program));
  log(QStringLiteral("Found app: ") + app);

  // The archive's own manifest is covered by the signature; the feed is not. Checking it here
  // keeps an older signed release from being passed off as a newer one.
  const release_archive::Fd appFd(
      ::open(QFile::encodeName(app).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  auto release = release_install::readManifest(appFd.get());
  if (!release) {
    log(QStringLiteral("Cannot read the release manifest: ") + release.error());
    return false;
  }
  // Both values are compared as text and must match exactly: if the feed announces 1.3.0 and the
  // archive holds 1.2.9, it is refused even when 1.2.0 is running, and "1.3" does not match
  // "1.3.0".
  if (release->version != expected.version || release->buildNumber != expected.buildNumber) {
    log(QStringLiteral("The archive holds another release than the feed announced"));
    return false;
  }
  auto newer = release->isNewerThan(options_.currentVersion, options_.currentBuild);
  // A comparison that fails, such as on a version part that is not a number, refuses the release
  // just as an older one does.
  if (!newer || !*newer) {
    log(QStringLiteral(
        "The archive's release is not newer than the running one; refusing a downgrade"));
    return false;
  }
  const QString exe = QDir(app).filePath(options_.executableName);
  if (!release_archive::isRegularFile(exe)) {
    log(QStringLiteral("The release has no program ") + options_.executableName);
    return false;
  }
  // Recorded only after the last check, because restartApp takes these two fields as the sign of a
  // finished preparation.
  archivePath = archive;
  preparedAppPath = app;
  log(QStringLiteral("Update ready, waiting for user to restart"));
  return true;
}

// Owning the folder is not enough, since replacing it changes an entry of its parent: owner 1000
// and user 1000 still need elevation when the parent is not writable.
bool PlatformUpdater::needsElevation(uid_t installOwner, uid_t user, bool parentWritable) {
  return installOwner != user || !parentWritable;
}

bool PlatformUpdater::needsElevation() const {
  struct stat st {};
  const QByteArray dir = QFile::encodeName(QDir::cleanPath(options_.installDir));
  // An installation that cannot be inspected counts as one that needs administrator rights.
  if (::stat(dir.constData(), &st) != 0) return true;
  // The path is cleaned first because a trailing slash would give the wrong parent: path() of
  // "/opt/app/" is "/opt/app", not "/opt".
  const QByteArray parent =
      QFile::encodeName(QFileInfo(QDir::cleanPath(options_.installDir)).path());
  return needsElevation(st.st_uid, ::geteuid(), ::access(parent.constData(), W_OK) == 0);
}

// The helper reads these by position: the pid at index 1, the program at 5, and everything from 6
// on as the elevation command, which therefore has to come last.
QStringList PlatformUpdater::restartArguments(qint64 pid) const {
  const QString archive = archivePath.value_or(QString());
  QStringList arguments{QStringLiteral("restart"),
                        QString::number(pid),
                        archive,
                        signaturePath(archive),
                        QDir::cleanPath(options_.installDir),
                        options_.executableName};
  if (needsElevation()) arguments += options_.elevation;
  return arguments;
}

QCoro::Task<void> PlatformUpdater::restartApp() {
  log(QStringLiteral("User clicked restart button"));
  // Checked again on disk, as the folder or the archive may have gone since the preparation was
  // recorded.
  if (!preparedAppPath || !release_archive::isRealDir(*preparedAppPath) || !archivePath ||
      !release_archive::isRegularFile(*archivePath)) {
    log(QStringLiteral("No update prepared, just exiting"));
    options_.exit(0);
    // Needed because options_.exit can be replaced by a function that returns.
    co_return;
  }
  // Only the helper installed with the program is run; nothing in the member's cache is.
  if (!QFileInfo(options_.helperProgram).isExecutable()) {
    log(QStringLiteral("The update helper is missing, just exiting: ") + options_.helperProgram);
    options_.exit(0);
    co_return;
  }
  const qint64 pid = QCoreApplication::applicationPid();
  log(QStringLiteral("Launching update helper: ") + options_.helperProgram);
  log(QStringLiteral("Current PID: ") + QString::number(pid));
  if (!options_.launch(options_.helperProgram, restartArguments(pid)))
    log(QStringLiteral("The helper did not start; exiting without an update"));
  else
    log(QStringLiteral("Helper launched, exiting app..."));
  // The helper polls for the end of this process for up to 30 seconds, so this half second fits
  // well within its wait. The object must outlive the pause, as options_ is used after it.
  co_await QCoro::sleepFor(std::chrono::milliseconds(500));
  options_.exit(0);
}
