/*
 * Holds the settings the process runs with and reads them from a JSON file. The first call to
 * current picks the file named by the environment, fromFile reads it, and fromJson checks it and
 * fills a fresh object. A field that is absent keeps its default. One bad value refuses the whole
 * file, so settings are never half applied.
 */
#include "common/deployment_settings.h"

#include "common/json.h"
#include "common/logger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <optional>

namespace {
// Empty until the first use, which is how current knows whether it still has to load.
std::optional<DeploymentSettings>& slot() {
  static std::optional<DeploymentSettings> s;
  return s;
}

// A host is a DNS name or IPv4 literal, optionally with a port; anything else (a scheme, a path,
// credentials) would change where requests go in ways the settings do not mean to allow.
bool validHost(const QString& host) {
  static const QRegularExpression re(
      QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?(:[0-9]{1,5})?$"));
  return re.match(host).hasMatch();
}
}  // namespace

// Loads once. A failed load is logged and the defaults are stored in its place, so the file is not
// tried again at every call.
const DeploymentSettings& DeploymentSettings::current() {
  if (!slot()) {
    const QString path = qEnvironmentVariable("TARVO_SETTINGS");
    if (path.isEmpty()) {
      slot() = DeploymentSettings{};
    } else if (auto loaded = fromFile(path)) {
      slot() = std::move(*loaded);
    } else {
      consoleLog(QStringLiteral("deployment settings not used: ") + loaded.error());
      slot() = DeploymentSettings{};
    }
  }
  return *slot();
}

// Called before the first current, this keeps the environment variable from being read at all.
// Called later, it changes the object that references from current point to.
void DeploymentSettings::setCurrent(DeploymentSettings settings) { slot() = std::move(settings); }

std::expected<DeploymentSettings, QString> DeploymentSettings::fromFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return std::unexpected(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
  // The file's own directory goes along, so that a relative certificate path is found beside the
  // settings file whatever the working directory is.
  return fromJson(file.readAll(), QFileInfo(path).absolutePath());
}

std::expected<DeploymentSettings, QString> DeploymentSettings::fromJson(const QByteArray& text,
                                                                        const QString& baseDir) {
  auto parsed = parseJson(text);
  if (!parsed) return std::unexpected(parsed.error());
  JsonFields root(*parsed, QStringLiteral("settings"));
  if (!root.ok()) return std::unexpected(root.error());

  // Filled locally and returned only at the end, so an error on the way leaves nothing behind.
  DeploymentSettings s;
  if (root.has("hosts")) {
    JsonFields hosts(root.value("hosts"), QStringLiteral("settings.hosts"));
    const std::pair<const char*, QString*> fields[] = {
        {"relationshipApi", &s.relationshipHost},
        {"coreApi", &s.coreHost},
        {"squadApi", &s.squadHost},
        {"crmApi", &s.crmHost},
        {"hrmApi", &s.hrmHost},
        {"tmsApi", &s.tmsHost},
        {"notificationApi", &s.notificationHost},
        {"chatApi", &s.chatHost},
        {"realtimeWebsocket", &s.realtimeHost},
        {"deepLinkHost", &s.deepLinkHost},
        {"emailOtpLinkPage", &s.emailOtpLinkHost},
        {"resetPasswordConfirmPage", &s.resetPasswordConfirmHost},
        {"releaseFeedHost", &s.releaseFeedHost},
        {"website", &s.websiteHost},
    };
    // Each key is optional. The message names the key and the refused value, so the faulty entry
    // can be found.
    for (const auto& [key, target] : fields) {
      if (auto v = hosts.optString(key)) {
        if (!validHost(*v))
          return std::unexpected(QStringLiteral("settings.hosts: \"%1\" is not a host name: %2")
                                     .arg(QLatin1String(key), *v));
        *target = *v;
      }
    }
    if (!hosts.ok()) return std::unexpected(hosts.error());
  }
  if (auto v = root.optString("applicationGroup")) s.applicationGroup = *v;
  if (auto v = root.optString("voiceAgentHost")) s.voiceAgentHost = *v;
  if (auto v = root.optString("voiceAgentId")) s.voiceAgentId = *v;
  if (auto v = root.optString("voiceAgentSignature")) s.voiceAgentSignature = *v;
  if (auto v = root.optString("updatePublicKey")) s.updatePublicKey = *v;
  if (auto v = root.optString("supportEmail")) s.supportEmail = *v;
  if (auto v = root.optString("webMailAddress")) s.webMailAddress = *v;
  if (auto v = root.optString("callRecorderAppName")) s.callRecorderAppName = *v;
  if (auto v = root.optBoolean("mediaFakeDevices")) s.mediaFakeDevices = *v;
  if (auto v = root.optStringList("mediaLocalAddresses")) s.mediaLocalAddresses = *v;
  if (auto v = root.optObject("mediaFakeCamera")) {
    JsonFields camera(*v, QStringLiteral("settings.mediaFakeCamera"));
    // All three numbers are required once the object is there, and the error is looked at before
    // any of them is used.
    const qint64 width = camera.integer("width");
    const qint64 height = camera.integer("height");
    const qint64 rate = camera.integer("frameRate");
    if (!camera.ok()) return std::unexpected(camera.error());
    // The camera's frames are I420, which wants even sides.
    if (width < 2 || width > 3840 || width % 2 != 0 || height < 2 || height > 2160 ||
        height % 2 != 0 || rate < 1 || rate > 60)
      return std::unexpected(
          QStringLiteral("settings.mediaFakeCamera: %1 x %2 at %3 frames/s is not a camera format")
              .arg(width)
              .arg(height)
              .arg(rate));
    // The range check above makes these conversions exact: 1280 x 720 at 30 passes, while a width
    // of 641 is refused for being odd.
    s.mediaFakeCameraSize = QSize(int(width), int(height));
    s.mediaFakeCameraFrameRate = int(rate);
  }
  if (auto v = root.optString("caCertificateFile")) {
    // filePath returns an absolute path unchanged and joins a relative one to the directory.
    // Without a base directory the current one is used.
    const QString path = QDir(baseDir.isEmpty() ? QDir::currentPath() : baseDir).filePath(*v);
    s.extraCaCertificates = QSslCertificate::fromPath(path, QSsl::Pem);
    // A missing file and a file without a PEM certificate both give an empty list, and either
    // refuses the settings.
    if (s.extraCaCertificates.isEmpty())
      return std::unexpected(QStringLiteral("settings: no certificate in %1").arg(path));
  }
  // Asked after the last field has been read, so that it covers all the reads from root above.
  if (!root.ok()) return std::unexpected(root.error());
  return s;
}
