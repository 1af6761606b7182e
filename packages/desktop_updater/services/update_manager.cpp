/*
 * Takes a release from the feed to the restart. checkForUpdate fetches the feed and passes this
 * platform's entry to setUpdateInfo, which offers a newer release or, when the cache file names a
 * usable preparation of it, goes straight to readyToRestart. startUpdate downloads and verifies
 * the archive and lets PlatformUpdater prepare it; restartApp hands over to PlatformUpdater. The
 * paths of a preparation are held here, in PlatformUpdater and in the cache file, so code that
 * sets or forgets them has to keep these in step. Status changes go through setStatus or setError,
 * which tell listeners.
 */
#include "desktop_updater/services/update_manager.h"

#include "common/deployment_settings.h"
#include "common/domain_resources/http_client.h"
#include "common/logger.h"
#include "desktop_updater/config/update_config.h"
#include "desktop_updater/services/release_archive.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJSEngine>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#ifndef TARVO_APP_VERSION
// With no version from the build or from the options, the running program counts as 0.0.0+0.
#define TARVO_APP_VERSION "0.0.0"
#endif
#ifndef TARVO_APP_BUILD
#define TARVO_APP_BUILD "0"
#endif

namespace {
// This build's entry of the release feed.
constexpr const char* platformKey = "linux";

// A failed transfer reaches the user as "Update failed: Exception: Download failed"; startUpdate
// puts the first part in front.
QString exceptionText(const QString& message) { return QStringLiteral("Exception: ") + message; }

// Applied to the feed and to the archive address. QUrl lower-cases the scheme, so "HTTPS" passes
// too, while an address without a host is refused.
bool isHttps(const QUrl& url) {
  return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}
}  // namespace

UpdateManager::UpdateManager(UpdateManagerOptions options, QObject* parent)
    : QObject(parent), options_(std::move(options)) {
  // The work folder is kept here and given to PlatformUpdater as well, so that the downloads and
  // the cache file lie in the folder it works with. Options left empty fall back to the running
  // program: its cache location, folder, file name and build version.
  workDir_ = options_.workDir.isEmpty()
                 ? QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
                       .filePath(QStringLiteral("desktop_updater"))
                 : options_.workDir;
  PlatformUpdaterOptions platform;
  platform.workDir = workDir_;
  platform.installDir =
      options_.installDir.isEmpty() ? QCoreApplication::applicationDirPath() : options_.installDir;
  platform.executableName = options_.executableName.isEmpty()
                                ? QFileInfo(QCoreApplication::applicationFilePath()).fileName()
                                : options_.executableName;
  platform.currentVersion = options_.currentVersion.isEmpty() ? QStringLiteral(TARVO_APP_VERSION)
                                                              : options_.currentVersion;
  platform.currentBuild =
      options_.currentBuild.isEmpty() ? QStringLiteral(TARVO_APP_BUILD) : options_.currentBuild;
  platform.helperProgram = options_.helperProgram;
  platform.elevation = options_.elevation;
  platform.launch = options_.launch;
  platform.exit = options_.exit;
  platformUpdater_ = std::make_unique<PlatformUpdater>(std::move(platform));
}

UpdateManager::~UpdateManager() = default;

UpdateManager& UpdateManager::instance() {
  static UpdateManager* manager = new UpdateManager();  // lives as long as the process
  return *manager;
}

// QML sees null, not undefined, both when nothing is offered and when the offered release does not
// say whether it is required.
QVariant UpdateManager::offeredUpdateRequired() const {
  if (!updateInfo_ || !updateInfo_->updateRequired) return QVariant::fromValue(nullptr);
  return *updateInfo_->updateRequired;
}

// Every status set here drops the last error text, so a message does not outlive the error status.
// The signal is sent even when the status stays the same.
void UpdateManager::setStatus(UpdateStatus status) {
  status_ = status;
  errorMessage_.reset();
  emit changed();
}

// Text and status are both set before the one signal, so a listener never sees the error status
// without its message.
void UpdateManager::setError(const QString& message) {
  errorMessage_ = message;
  status_ = UpdateStatus::error;
  emit changed();
}

// Only the offer is dropped. The prepared paths and the cache file stay, so a later check that
// finds the same release can return to readyToRestart without a new download.
void UpdateManager::dismiss() {
  updateInfo_.reset();
  setStatus(UpdateStatus::initial);
}

// 299 seconds are too few, 300 are enough. The two excluded states must not be disturbed: a check
// that reaches setUpdateInfo replaces the status with checking.
bool UpdateManager::shouldRecheckAfter(qint64 secondsAway) const {
  return secondsAway >= 300 && status_ != UpdateStatus::updating &&
         status_ != UpdateStatus::readyToRestart;
}

// These four are for callers that cannot await. A QCoro task starts running when it is called and
// goes on after the returned object is dropped.
void UpdateManager::requestCheck() { checkForUpdate(); }
void UpdateManager::requestUpdate() { startUpdate(); }
void UpdateManager::requestDismiss() { dismiss(); }
void UpdateManager::requestRestart() { restartApp(); }

// ---- the check ----

QCoro::Task<void> UpdateManager::checkForUpdate() {
  // Whatever fails before setUpdateInfo is only logged. Status and offer stay as they were, so a
  // background check without a network shows the user no error.
  QString address;
  try {
    address = UpdateConfig::instance().updateJsonUrl();
  } catch (const std::exception& e) {
    consoleLog(QStringLiteral("❌ Update check failed: ") + QString::fromUtf8(e.what()));
    co_return;
  }
  const QUrl url(address);
  if (!isHttps(url)) {
    consoleLog(QStringLiteral("❌ Update check failed: the feed address is not https"));
    co_return;
  }
  HttpClient client(HttpClientOptions{});
  HttpRequestOptions request = client.request("GET", url.toString());
  request.responseType = ResponseType::Bytes;
  const HttpResult result = co_await client.fetch(std::move(request));
  if (!result) {
    // A failure may carry an HTTP response, whose status is then logged, or none, as when no
    // connection was made.
    if (result.error().response)
      consoleLog(QStringLiteral("❌ Update check failed: HTTP ") +
                 QString::number(result.error().response->statusCode));
    else
      consoleLog(QStringLiteral("❌ Update check failed: ") + result.error().message);
    co_return;
  }
  // Other successful answers, such as 204, bring no feed to read and end the check as well.
  if (result->statusCode != 200) {
    consoleLog(QStringLiteral("❌ Update check failed: HTTP ") +
               QString::number(result->statusCode));
    co_return;
  }
  auto feed = parseJson(result->rawBody);
  if (!feed || !feed->is_object()) {
    consoleLog(QStringLiteral("❌ Update check failed: ") +
               (feed ? QStringLiteral("the feed is not a JSON object") : feed.error()));
    co_return;
  }
  // The feed is an object with one entry per platform; one without this platform's key is a normal
  // case and logged as information, not as a failure.
  auto entry = feed->find(platformKey);
  if (entry == feed->end() || !entry->is_object()) {
    consoleLog(QStringLiteral("ℹ️ No update entry for ") + QLatin1String(platformKey));
    co_return;
  }
  auto info = UpdateInfo::fromJson(*entry);
  if (!info) {
    consoleLog(QStringLiteral("❌ Update check failed: ") + info.error());
    co_return;
  }
  co_await setUpdateInfo(std::move(*info));
}

QCoro::Task<void> UpdateManager::setUpdateInfo(std::optional<UpdateInfo> info) {
  if (!info) {
    dismiss();
    co_return;
  }
  setStatus(UpdateStatus::checking);
  const auto& platform = platformUpdater_->options();
  consoleLog(QStringLiteral("Current: ") + platform.currentVersion + '+' + platform.currentBuild);
  consoleLog(QStringLiteral("Available: ") + info->version + '+' + info->buildNumber);
  // Two layers: the outer result fails when the versions cannot be compared, which is shown as an
  // error; the inner one says whether the release is newer.
  const auto newer = info->isNewerThan(platform.currentVersion, platform.currentBuild);
  if (!newer) {
    consoleLog(QStringLiteral("❌ Error processing update info: ") + newer.error());
    setError(QStringLiteral("Failed to process update: ") + newer.error());
    co_return;
  }
  if (!*newer) {
    clearCache();
    setStatus(UpdateStatus::initial);
    co_return;
  }
  updateInfo_ = *info;
  if (const auto cache = loadCacheInfo()) {
    if (checkCachedUpdate(*cache, *info)) {
      // checkCachedUpdate has found these three to be present and to be texts, so get() cannot
      // throw here.
      zipPath_ = fromStd((*cache)["zipPath"].get<std::string>());
      extractPath_ = fromStd((*cache)["extractPath"].get<std::string>());
      scriptPath_ = fromStd((*cache)["scriptPath"].get<std::string>());
      // PlatformUpdater carries out the restart, so it needs the restored paths just as after a
      // fresh preparation.
      platformUpdater_->archivePath = zipPath_;
      platformUpdater_->extractPath = extractPath_;
      platformUpdater_->setPreparedAppPath(scriptPath_);
      setStatus(UpdateStatus::readyToRestart);
      co_return;
    }
    // The paths have to go together with the record: startUpdate takes paths whose folders still
    // exist as a finished preparation and would skip the download of the release now offered.
    clearCache();
    zipPath_.reset();
    extractPath_.reset();
    scriptPath_.reset();
  }
  setStatus(UpdateStatus::updateAvailable);
}

// ---- the update cache ----

QString UpdateManager::cacheFilePath() const {
  return QDir(workDir_).filePath(QStringLiteral("update_cache.json"));
}

// Each failure counts as having no cache: setUpdateInfo then offers the release for download
// instead of reporting an error.
std::optional<Json> UpdateManager::loadCacheInfo() {
  if (auto dir = release_archive::ensurePrivateDir(workDir_); !dir) {
    consoleLog(QStringLiteral("⚠️ Failed to load cache: ") + dir.error());
    return std::nullopt;
  }
  const QString path = cacheFilePath();
  // exists() follows links and is false for a dangling one; the second test lets such a link
  // through to the plain-file check, where it is refused and logged.
  if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) return std::nullopt;
  if (!release_archive::isRegularFile(path)) {
    consoleLog(QStringLiteral("⚠️ Failed to load cache: not a plain file"));
    return std::nullopt;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    consoleLog(QStringLiteral("⚠️ Failed to load cache: ") + file.errorString());
    return std::nullopt;
  }
  auto parsed = parseJson(file.readAll());
  if (!parsed || !parsed->is_object()) {
    consoleLog(QStringLiteral("⚠️ Failed to load cache: ") +
               (parsed ? QStringLiteral("not a JSON object") : parsed.error()));
    return std::nullopt;
  }
  return *parsed;
}

bool UpdateManager::checkCachedUpdate(const Json& cache, const UpdateInfo& info) {
  // Tells three cases apart: a missing or null entry gives an empty optional, a text gives its
  // value, and any other type gives an error that rejects the whole record.
  const auto text = [&](const char* key) -> std::expected<std::optional<QString>, QString> {
    auto it = cache.find(key);
    if (it == cache.end() || it->is_null()) return std::optional<QString>();
    if (!it->is_string())
      return std::unexpected(QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key)));
    return std::optional<QString>(fromStd(it->get<std::string>()));
  };
  const auto zip = text("zipPath");
  const auto extract = text("extractPath");
  const auto script = text("scriptPath");
  const auto version = text("version");
  const auto build = text("buildNumber");
  for (const auto* v : {&zip, &extract, &script, &version, &build}) {
    if (!*v) {
      consoleLog(QStringLiteral("⚠️ Error checking cached update: ") + v->error());
      return false;
    }
  }
  if (**version != info.version || **build != info.buildNumber) return false;
  // A preparation is only reusable as a whole.
  if (!*zip || !*extract || !*script) return false;
  // The record may outlive the files it names, so they are looked up on disk again. The signature
  // counts too, since the update helper needs it beside the archive.
  return release_archive::isRegularFile(*zip.value()) &&
         release_archive::isRegularFile(PlatformUpdater::signaturePath(*zip.value())) &&
         release_archive::isRealDir(*extract.value()) &&
         release_archive::isRealDir(*script.value());
}

// Removes the record alone; the folders it names are left to forgetDownload. A link in its place
// is removed as a link, not its target.
void UpdateManager::clearCache() {
  const QString path = cacheFilePath();
  if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) return;
  if (!QFile::remove(path))
    consoleLog(QStringLiteral("⚠️ Failed to clear cache: cannot delete ") + path);
}

// A failure here costs only the reuse after the next start: the update prepared in this run stays
// ready.
void UpdateManager::saveCacheInfo(const QString& zip, const QString& extract, const QString& script,
                                  const UpdateInfo& info) {
  if (auto dir = release_archive::ensurePrivateDir(workDir_); !dir) {
    consoleLog(QStringLiteral("⚠️ Failed to save cache: ") + dir.error());
    return;
  }
  Json cache = Json::object();
  cache["zipPath"] = toStd(zip);
  cache["extractPath"] = toStd(extract);
  cache["scriptPath"] = toStd(script);
  cache["version"] = toStd(info.version);
  cache["buildNumber"] = toStd(info.buildNumber);
  cache["downloadUrl"] = toStd(info.downloadUrl);
  // QSaveFile writes to a temporary file and puts it in place on commit, so an interrupted write
  // leaves no half record for loadCacheInfo.
  QSaveFile file(cacheFilePath());
  if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::fromStdString(cache.dump())) < 0 ||
      !file.commit()) {
    consoleLog(QStringLiteral("⚠️ Failed to save cache: ") + file.errorString());
    return;
  }
  consoleLog(QStringLiteral("💾 Cached update info: version ") + info.version);
}

// ---- download, verification and preparation ----

QCoro::Task<std::expected<QString, QString>> UpdateManager::download() {
  // A copy, because dismiss() or another check may change updateInfo_ while the transfer is
  // suspended.
  const UpdateInfo info = *updateInfo_;
  const QUrl url(info.downloadUrl);
  if (!isHttps(url)) co_return std::unexpected(QStringLiteral("The download address is not https"));
  // Read before the transfer, so an installation without a usable key fails without downloading
  // anything.
  auto publicKey = release_archive::parsePublicKey(DeploymentSettings::current().updatePublicKey);
  if (!publicKey) co_return std::unexpected(publicKey.error());
  if (auto dir = release_archive::ensurePrivateDir(workDir_); !dir)
    co_return std::unexpected(dir.error());
  // The archive needs a folder to itself: forgetDownload deletes the whole folder that holds it.
  auto folder = release_archive::makeRandomDir(workDir_, QStringLiteral("download-"));
  if (!folder) co_return std::unexpected(folder.error());
  const QString target = QDir(*folder).filePath(QStringLiteral("app-update.archive"));
  // Set before the transfer starts, so that forgetDownload also finds and removes a partial
  // download.
  zipPath_ = target;

  HttpClient client(HttpClientOptions{});
  HttpRequestOptions request = client.request("GET", url.toString());
  request.responseType = ResponseType::Bytes;
  request.savePath = target;
  request.receiveTimeout = std::chrono::seconds(60);
  request.onReceiveProgress = [this](qint64 received, qint64 total) {
    // Without a known total there is no fraction to show and progress stays as it was; 50 of 200
    // bytes give 0.25.
    if (total > 0) {
      progress_ = double(received) / double(total);
      emit changed();
    }
  };
  const HttpResult result = co_await client.fetch(std::move(request));
  if (!result || result->statusCode != 200) {
    consoleLog(
        QStringLiteral("❌ Download error: ") +
        (result ? QStringLiteral("HTTP %1").arg(result->statusCode) : result.error().message));
    co_return std::unexpected(QStringLiteral("Download failed"));
  }
  const qint64 length = QFileInfo(target).size();
  consoleLog(QStringLiteral("✅ Downloaded: %1 MB").arg(double(length) / 1024 / 1024, 0, 'f', 2));
  // A truncated or wrong file is caught by its size before the signature is fetched.
  if (length != info.fileSize)
    co_return std::unexpected(QStringLiteral("The download has %1 bytes, the release has %2")
                                  .arg(length)
                                  .arg(info.fileSize));

  // The detached signature lies beside the archive: the same address with ".sig" after the path.
  QUrl signatureUrl = url;
  // Only the path changes: "/files/app.zip" becomes "/files/app.zip.sig", and a query in the
  // address is kept.
  signatureUrl.setPath(url.path() + QStringLiteral(".sig"));
  HttpRequestOptions sigRequest = client.request("GET", signatureUrl.toString());
  sigRequest.responseType = ResponseType::Bytes;
  sigRequest.maxResponseBytes = 4096;
  const HttpResult sig = co_await client.fetch(std::move(sigRequest));
  if (!sig || sig->statusCode != 200)
    co_return std::unexpected(QStringLiteral("The release signature could not be fetched"));
  auto signature = release_archive::parseSignature(sig->rawBody);
  if (!signature) co_return std::unexpected(QStringLiteral("The release signature is not valid"));
  if (auto verified = release_archive::verifyFile(target, *signature, *publicKey); !verified) {
    consoleLog(QStringLiteral("❌ Verification failed: ") + verified.error());
    co_return std::unexpected(QStringLiteral("The release signature is not valid"));
  }
  // Kept beside the archive: the update helper checks the archive again itself before it
  // installs anything.
  QFile signatureFile(PlatformUpdater::signaturePath(target));
  // The parsed signature is written, not the response as received. flush() brings a write error,
  // such as a full disk, to light here and not when the file is closed.
  if (!signatureFile.open(QIODevice::WriteOnly) ||
      signatureFile.write(*signature) != signature->size() || !signatureFile.flush())
    co_return std::unexpected(QStringLiteral("Cannot keep the release signature"));
  co_return target;
}

void UpdateManager::forgetDownload() {
  // Nothing of a failed attempt is reused: a retry fetches and checks the release anew.
  if (zipPath_) QDir(QFileInfo(*zipPath_).path()).removeRecursively();
  if (extractPath_) QDir(*extractPath_).removeRecursively();
  zipPath_.reset();
  extractPath_.reset();
  scriptPath_.reset();
  // startUpdate copies these back after a preparation, so values left from an earlier attempt
  // would come back as if they were new.
  platformUpdater_->archivePath.reset();
  platformUpdater_->extractPath.reset();
  platformUpdater_->preparedAppPath.reset();
}

QCoro::Task<void> UpdateManager::startUpdate() {
  if (!updateInfo_) co_return;
  if (status_ == UpdateStatus::readyToRestart && scriptPath_) co_return;
  if (status_ == UpdateStatus::updating) co_return;
  progress_ = 0.0;
  // Set before the first suspension, so a second request during the download meets this status and
  // returns above.
  setStatus(UpdateStatus::updating);

  if (extractPath_ && scriptPath_ && zipPath_ && release_archive::isRealDir(*extractPath_) &&
      release_archive::isRealDir(*scriptPath_)) {
    setStatus(UpdateStatus::readyToRestart);
    co_return;
  }
  forgetDownload();
  // The cache record must name the release that was downloaded, even if updateInfo_ changes in the
  // meantime.
  const UpdateInfo info = *updateInfo_;
  // The manager may be destroyed while the download is suspended; after that no member may be
  // touched, so the task just ends.
  QPointer<UpdateManager> self(this);
  auto archive = co_await download();
  if (!self) co_return;
  QString failure;
  if (!archive) {
    failure = archive.error();
  } else if (!platformUpdater_->installUpdate(*archive, info)) {
    // A failed preparation may already have created its folder; taking over the path lets
    // forgetDownload delete it.
    extractPath_ = platformUpdater_->extractPath;
    failure = QStringLiteral("Installation failed");
  }
  if (!failure.isEmpty()) {
    consoleLog(QStringLiteral("❌ Update failed: ") + failure);
    forgetDownload();
    setError(QStringLiteral("Update failed: ") + exceptionText(failure));
    clearCache();
    co_return;
  }
  extractPath_ = platformUpdater_->extractPath;
  scriptPath_ = platformUpdater_->preparedAppPath;
  // With this record the next start can go from the check straight to readyToRestart.
  if (extractPath_ && scriptPath_) saveCacheInfo(*zipPath_, *extractPath_, *scriptPath_, info);
  setStatus(UpdateStatus::readyToRestart);
}

QCoro::Task<void> UpdateManager::restartApp() {
  // The prepared folder may have vanished since it became ready, so it is looked up again before
  // its path is handed over together with the archive's.
  if (scriptPath_ && release_archive::isRealDir(*scriptPath_)) {
    consoleLog(QStringLiteral("Using prepared update: ") + *scriptPath_);
    platformUpdater_->archivePath = zipPath_;
    platformUpdater_->setPreparedAppPath(scriptPath_);
  }
  co_await platformUpdater_->restartApp();
}

UpdateManager* UpdateManager::create(QQmlEngine*, QJSEngine*) {
  UpdateManager* shared = &UpdateManager::instance();
  // Without this the QML engine would own the object returned here and delete it on shutdown,
  // though C++ code still uses the shared manager.
  QJSEngine::setObjectOwnership(shared, QJSEngine::CppOwnership);
  return shared;
}

#include "moc_update_manager.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
