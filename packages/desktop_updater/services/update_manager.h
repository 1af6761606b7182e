#pragma once
// The one process-wide self-updater: checks the release feed, offers a newer release, downloads
// and verifies it, prepares it and restarts into it. The banner binds to its properties.
#include "desktop_updater/models/update_info.h"
#include "desktop_updater/services/platform_updater.h"

#include <QtQml/qqml.h>
#include <qcoro/qcorotask.h>
#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class QJSEngine;
class QQmlEngine;

struct UpdateManagerOptions {
  // The updater's private folder (mode 0700): downloads with their signatures, unpacked releases
  // and the update cache. Empty: "desktop_updater" in the user's cache folder.
  QString workDir;
  // The running release; empty: the version and build this program was built as.
  QString currentVersion;
  QString currentBuild;
  // The installed program folder and the program's path in it; empty: the running program's.
  QString installDir;
  QString executableName;
  // The update helper and the elevation command; empty: see PlatformUpdaterOptions.
  QString helperProgram;
  QStringList elevation;
  std::function<bool(const QString&, const QStringList&)> launch;
  std::function<void(int)> exit;
};

class UpdateManager : public QObject {
  Q_OBJECT
  Q_PROPERTY(int status READ statusValue NOTIFY changed)
  Q_PROPERTY(QString statusName READ statusName NOTIFY changed)
  Q_PROPERTY(double progress READ progress NOTIFY changed)
  Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY changed)
  Q_PROPERTY(bool hasUpdateInfo READ hasUpdateInfo NOTIFY changed)
  Q_PROPERTY(QString version READ offeredVersion NOTIFY changed)
  Q_PROPERTY(double fileSize READ offeredFileSize NOTIFY changed)
  Q_PROPERTY(QString releaseNotes READ offeredReleaseNotes NOTIFY changed)
  // null when the feed did not say, else true or false.
  Q_PROPERTY(QVariant updateRequired READ offeredUpdateRequired NOTIFY changed)

public:
  // QML is handed the one shared object, which no engine may delete.
  static UpdateManager* create(QQmlEngine*, QJSEngine*);
  explicit UpdateManager(UpdateManagerOptions options = {}, QObject* parent = nullptr);
  ~UpdateManager() override;

  // The shared instance the entry point, the entry view and the banner use.
  static UpdateManager& instance();

  UpdateStatus status() const { return status_; }
  const std::optional<UpdateInfo>& updateInfo() const { return updateInfo_; }
  double progress() const { return progress_; }
  const std::optional<QString>& errorMessage() const { return errorMessage_; }
  const std::optional<QString>& zipPath() const { return zipPath_; }
  const std::optional<QString>& extractPath() const { return extractPath_; }
  // The prepared program folder (kept in the cache under "scriptPath").
  const std::optional<QString>& scriptPath() const { return scriptPath_; }
  PlatformUpdater& platformUpdater() { return *platformUpdater_; }
  const QString& workDir() const { return workDir_; }
  QString cacheFilePath() const;

  // Asks the feed and hands this platform's entry to setUpdateInfo. Never throws.
  QCoro::Task<void> checkForUpdate();
  QCoro::Task<void> setUpdateInfo(std::optional<UpdateInfo> info);
  void dismiss();
  // Downloads (over https only), checks length and signature, unpacks and prepares.
  QCoro::Task<void> startUpdate();
  // Hands the preparation to the platform updater, which restarts; the process ends.
  QCoro::Task<void> restartApp();

  // For the banner: the same operations, started without waiting.
  Q_INVOKABLE void requestCheck();
  Q_INVOKABLE void requestUpdate();
  Q_INVOKABLE void requestDismiss();
  Q_INVOKABLE void requestRestart();

  // For the entry view: whether a return to the front after `secondsAway` re-checks.
  bool shouldRecheckAfter(qint64 secondsAway) const;

signals:
  void changed();

private:
  int statusValue() const { return int(status_); }
  QString statusName() const { return enumText(status_); }
  QString errorMessageText() const { return errorMessage_.value_or(QString()); }
  bool hasUpdateInfo() const { return updateInfo_.has_value(); }
  QString offeredVersion() const { return updateInfo_ ? updateInfo_->version : QString(); }
  double offeredFileSize() const { return updateInfo_ ? double(updateInfo_->fileSize) : 0.0; }
  QString offeredReleaseNotes() const {
    return updateInfo_ ? updateInfo_->releaseNotes : QString();
  }
  QVariant offeredUpdateRequired() const;

  void setStatus(UpdateStatus status);
  void setError(const QString& message);
  std::optional<Json> loadCacheInfo();
  bool checkCachedUpdate(const Json& cache, const UpdateInfo& info);
  void clearCache();
  void saveCacheInfo(const QString& zip, const QString& extract, const QString& script,
                     const UpdateInfo& info);
  // The archive's path, or the reason it was refused.
  QCoro::Task<std::expected<QString, QString>> download();
  void forgetDownload();

  UpdateManagerOptions options_;
  QString workDir_;
  UpdateStatus status_ = UpdateStatus::initial;
  std::optional<UpdateInfo> updateInfo_;
  double progress_ = 0.0;
  std::optional<QString> errorMessage_;
  std::optional<QString> zipPath_;
  std::optional<QString> extractPath_;
  std::optional<QString> scriptPath_;
  std::unique_ptr<PlatformUpdater> platformUpdater_;
};

// QML's `Updater`: the one shared UpdateManager. Qt makes a fresh object of a singleton type it can
// construct by default instead of calling its create(), so the shared one is handed over through
// this wrapper, whose create() Qt does call.
struct UpdateManagerQmlSingleton {
  Q_GADGET
  QML_FOREIGN(UpdateManager)
  QML_NAMED_ELEMENT(Updater)
  QML_SINGLETON
public:
  static UpdateManager* create(QQmlEngine* engine, QJSEngine* js) {
    return UpdateManager::create(engine, js);
  }
};
