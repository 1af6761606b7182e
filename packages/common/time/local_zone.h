#pragma once
// Local time without a look at the zone file on every conversion. With TZ unset, the C library
// checks /etc/localtime again each time Qt turns a moment into local time: a file status call per
// conversion, which is most of the cost of reading a page of dated rows. Naming the zone file in TZ
// makes the library read it once; a watch on the file reads it again when the system's zone
// changes, so a laptop that crosses a border still shows local times without a restart.
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

class LocalZoneFollower : public QObject {
  Q_OBJECT
public:
  // `zoneFile` is the system's zone file. Does nothing when TZ is already set: then the zone is
  // the one asked for, not the system's.
  explicit LocalZoneFollower(const QString& zoneFile = QStringLiteral("/etc/localtime"),
                             QObject* parent = nullptr);
  bool isFollowing() const { return following_; }

private:
  void reread();

  QString zoneFile_;
  QFileSystemWatcher watcher_;
  QString seen_;
  bool following_ = false;
};
