#include "common/time/local_zone.h"

#include "common/logger.h"

#include <QFileInfo>
#include <ctime>

namespace {
QByteArray zoneSetting(const QString& file) { return ':' + QFile::encodeName(file); }

// What the file is now: where its link leads, and when that was last written.
QString zoneIdentity(const QString& file) {
  const QFileInfo info(file);
  return info.canonicalFilePath() + '@' + QString::number(info.lastModified().toMSecsSinceEpoch()) +
         '#' + QString::number(info.size());
}
}  // namespace

LocalZoneFollower::LocalZoneFollower(const QString& zoneFile, QObject* parent)
    : QObject(parent), zoneFile_(zoneFile) {
  if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(zoneFile)) return;
  following_ = true;
  seen_ = zoneIdentity(zoneFile_);
  qputenv("TZ", zoneSetting(zoneFile_));
  tzset();
  // The folder too: a zone change usually puts a new link in the file's place, which a watch on
  // the file alone does not outlive.
  watcher_.addPath(QFileInfo(zoneFile_).absolutePath());
  watcher_.addPath(zoneFile_);
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &LocalZoneFollower::reread);
  connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &LocalZoneFollower::reread);
}

void LocalZoneFollower::reread() {
  if (!watcher_.files().contains(zoneFile_) && QFileInfo::exists(zoneFile_))
    watcher_.addPath(zoneFile_);
  const QString now = zoneIdentity(zoneFile_);
  if (now == seen_) return;  // another file of the folder changed
  seen_ = now;
  // The library only reads the file again when TZ says something else than last time.
  qputenv("TZ", "UTC0");
  tzset();
  qputenv("TZ", zoneSetting(zoneFile_));
  tzset();
  consoleLog(QStringLiteral("the system's time zone changed"));
}

#include "moc_local_zone.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
