#include "desktop_updater/services/platform_updater.h"

#include "common/logger.h"
#include "desktop_updater/services/release_archive.h"

#include <qcoro/qcorotimer.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>

PlatformUpdater::PlatformUpdater(PlatformUpdaterOptions options) : options_(std::move(options)) {
  if (!options_.launch)
    options_.launch = [](const QString& program, const QStringList& arguments) {
      return QProcess::startDetached(program, arguments, QStringLiteral("/"));
    };
  if (!options_.exit) options_.exit = [](int code) { std::exit(code); };
}

void PlatformUpdater::log(const QString& message) const {
  consoleLog(QStringLiteral("[PlatformUpdater] ") + message);
}

void PlatformUpdater::setPreparedAppPath(const std::optional<QString>& path) {
  preparedAppPath = path;
  if (path) log(QStringLiteral("Restored prepared program: ") + *path);
}

std::optional<QString> PlatformUpdater::findApp(const QString& folder) const {
  log(QStringLiteral("Searching for app in: ") + folder);
  const auto hasManifest = [](const QString& dir) {
    return release_archive::isRegularFile(QDir(dir).filePath(QLatin1String(releaseManifest)));
  };
  if (hasManifest(folder)) return folder;
  const QStringList dirs =
      QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
  for (const QString& name : dirs) {
    const QString candidate = QDir(folder).filePath(name);
    if (hasManifest(candidate)) {
      log(QStringLiteral("Found app: ") + candidate);
      return candidate;
    }
  }
  log(QStringLiteral("App not found in extracted files"));
  return std::nullopt;
}

bool PlatformUpdater::installUpdate(const QString& archivePath, const UpdateInfo& expected) {
  log(QStringLiteral("Starting installation: ") + archivePath);
  auto folder = release_archive::makeRandomDir(options_.workDir, QStringLiteral("extracted-"));
  if (!folder) {
    log(folder.error());
    return false;
  }
  if (auto unpacked = release_archive::extract(archivePath, *folder); !unpacked) {
    log(QStringLiteral("Failed to extract: ") + unpacked.error());
    QDir(*folder).removeRecursively();
    return false;
  }
  extractPath = *folder;
  const auto app = findApp(*folder);
  if (!app) return false;

  // The archive's own manifest is covered by the signature; the feed is not. Checking it here
  // keeps an older signed release from being passed off as a newer one.
  QFile manifest(QDir(*app).filePath(QLatin1String(releaseManifest)));
  if (!manifest.open(QIODevice::ReadOnly)) {
    log(QStringLiteral("Cannot read the release manifest"));
    return false;
  }
  auto parsed = parseJson(manifest.readAll());
  if (!parsed || !parsed->is_object()) {
    log(QStringLiteral("The release manifest is not a JSON object"));
    return false;
  }
  Json entry = *parsed;
  entry["download_url"] = toStd(expected.downloadUrl);
  entry["file_size"] = expected.fileSize;
  auto release = UpdateInfo::fromJson(entry);
  if (!release || release->version != expected.version ||
      release->buildNumber != expected.buildNumber) {
    log(QStringLiteral("The archive holds another release than the feed announced"));
    return false;
  }
  auto newer = release->isNewerThan(options_.currentVersion, options_.currentBuild);
  if (!newer || !*newer) {
    log(QStringLiteral(
        "The archive's release is not newer than the running one; refusing a downgrade"));
    return false;
  }
  const QString exe = QDir(*app).filePath(options_.executableName);
  if (!release_archive::isRegularFile(exe)) {
    log(QStringLiteral("The release has no program ") + options_.executableName);
    return false;
  }
  preparedAppPath = *app;
  log(QStringLiteral("Update ready, waiting for user to restart"));
  return true;
}

bool PlatformUpdater::needsElevation(uid_t installOwner, uid_t user, bool parentWritable) {
  return installOwner != user || !parentWritable;
}

bool PlatformUpdater::needsElevation() const {
  struct stat st {};
  const QByteArray dir = QFile::encodeName(QDir::cleanPath(options_.installDir));
  if (::stat(dir.constData(), &st) != 0) return true;
  const QByteArray parent =
      QFile::encodeName(QFileInfo(QDir::cleanPath(options_.installDir)).path());
  return needsElevation(st.st_uid, ::geteuid(), ::access(parent.constData(), W_OK) == 0);
}

QString PlatformUpdater::helperScript() {
  return QStringLiteral(R"SH(#!/bin/sh
# Restart helper of the updater. Every path comes in as an argument; nothing is built into a
# command text.
set -u

swap() {
  new="$1"
  dest="$2"
  parent=$(dirname -- "$dest")
  base=$(basename -- "$dest")
  staged=$(mktemp -d "$parent/.$base.new.XXXXXX") || return 1
  if ! cp -a -- "$new/." "$staged/"; then
    rm -rf -- "$staged"
    return 1
  fi
  chmod 755 -- "$staged"
  old="$staged.old"
  if ! mv -T -- "$dest" "$old"; then
    rm -rf -- "$staged"
    return 1
  fi
  if ! mv -T -- "$staged" "$dest"; then
    mv -T -- "$old" "$dest"
    rm -rf -- "$staged"
    return 1
  fi
  rm -rf -- "$old"
  return 0
}

mode="${1:-}"
case "$mode" in
  swap)
    swap "$2" "$3"
    exit $?
    ;;
  install)
    pid="$2"
    new="$3"
    dest="$4"
    exe="$5"
    elevate="$6"
    echo "[Update Script] Waiting for the program to end..."
    tries=0
    while kill -0 "$pid" 2>/dev/null && [ "$tries" -lt 150 ]; do
      sleep 0.2
      tries=$((tries + 1))
    done
    echo "[Update Script] Swapping in the new program..."
    if [ "$elevate" = 1 ]; then
      pkexec /bin/sh "$0" swap "$new" "$dest"
    else
      /bin/sh "$0" swap "$new" "$dest"
    fi
    result=$?
    [ "$result" -eq 0 ] || echo "[Update Script] The swap failed; the installed program is kept."
    echo "[Update Script] Opening the program..."
    (cd / && nohup "$dest/$exe" >/dev/null 2>&1 &)
    rm -f -- "$0"
    echo "[Update Script] Done!"
    exit "$result"
    ;;
  *)
    echo "usage: $0 install PID NEW DEST EXE ELEVATE | swap NEW DEST" >&2
    exit 2
    ;;
esac
)SH");
}

QStringList PlatformUpdater::restartArguments(const QString& helperPath, qint64 pid) const {
  return {helperPath,
          QStringLiteral("install"),
          QString::number(pid),
          preparedAppPath.value_or(QString()),
          QDir::cleanPath(options_.installDir),
          options_.executableName,
          needsElevation() ? QStringLiteral("1") : QStringLiteral("0")};
}

QCoro::Task<void> PlatformUpdater::restartApp() {
  log(QStringLiteral("User clicked restart button"));
  if (!preparedAppPath || !release_archive::isRealDir(*preparedAppPath)) {
    log(QStringLiteral("No update prepared, just exiting"));
    options_.exit(0);
    co_return;
  }
  // Written now, with a name nobody can guess, into the private folder: nothing prepared
  // earlier is run.
  QByteArray templ =
      QFile::encodeName(QDir(options_.workDir).filePath(QStringLiteral("restart-XXXXXX.sh")));
  const int fd = ::mkstemps(templ.data(), 3);
  if (fd < 0) {
    log(QStringLiteral("Cannot write the restart helper, just exiting"));
    options_.exit(0);
    co_return;
  }
  const QByteArray text = helperScript().toUtf8();
  const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
  ::fchmod(fd, 0700);
  ::close(fd);
  const QString helper = QFile::decodeName(templ);
  if (!written) {
    log(QStringLiteral("Cannot write the restart helper, just exiting"));
    options_.exit(0);
    co_return;
  }
  const qint64 pid = QCoreApplication::applicationPid();
  log(QStringLiteral("Launching update helper: ") + helper);
  log(QStringLiteral("Current PID: ") + QString::number(pid));
  if (!options_.launch(QStringLiteral("/bin/sh"), restartArguments(helper, pid)))
    log(QStringLiteral("The helper did not start; exiting without an update"));
  else
    log(QStringLiteral("Helper launched, exiting app..."));
  co_await QCoro::sleepFor(std::chrono::milliseconds(500));
  options_.exit(0);
}
