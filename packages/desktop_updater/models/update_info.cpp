/*
 * Turns a release feed entry into an `UpdateInfo` and decides whether it is newer than a given
 * version and build. `fromJson` takes version and build from `fromManifest` and then adds the
 * download fields; the first bad field ends the read and its message becomes the error. Version
 * and build stay text until `isNewerThan` parses them, so a malformed number passes the reading
 * and fails only in the comparison.
 */
#include "desktop_updater/models/update_info.h"

#include <QStringList>

namespace {
// The text form of a scalar feed value: numbers as written, texts as they are.
QString scalarText(const Json& v) {
  // Gives a null build the same text as an absent one, which `isNewerThan` takes as no build.
  if (v.is_null()) return QStringLiteral("null");
  if (v.is_string()) return fromStd(v.get<std::string>());
  return fromStd(v.dump());
}

std::expected<qint64, QString> decimal(const QString& text) {
  bool ok = false;
  const qint64 n = text.toLongLong(&ok, 10);
  // toLongLong() ignores blanks around a number, so ` 7` is caught only by the comparison with the
  // trimmed text. A number too large for 64 bits clears `ok`.
  if (!ok || text.trimmed() != text || text.isEmpty())
    return std::unexpected(
        QStringLiteral("FormatException: Invalid radix-10 number: \"%1\"").arg(text));
  return n;
}

std::expected<QList<qint64>, QString> versionParts(const QString& version) {
  QList<qint64> parts;
  // Empty parts are kept by the split and then fail, so `1..2` is an error; so is `1.2.0+5`, at
  // the part `0+5`.
  for (const QString& part : version.split('.')) {
    auto n = decimal(part);
    if (!n) return std::unexpected(n.error());
    parts.append(*n);
  }
  return parts;
}

std::expected<QString, QString> text(const Json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string())
    return std::unexpected(
        QStringLiteral("\"%1\" is missing or not a text").arg(QLatin1String(key)));
  return fromStd(it->get<std::string>());
}
}  // namespace

std::expected<UpdateInfo, QString> UpdateInfo::fromManifest(const Json& manifest) {
  if (!manifest.is_object()) return std::unexpected(QStringLiteral("the entry is not an object"));
  UpdateInfo info;
  auto version = text(manifest, "version");
  if (!version) return std::unexpected(version.error());
  info.version = *version;
  auto build = manifest.find("build_number");
  info.buildNumber = build == manifest.end() ? QStringLiteral("null") : scalarText(*build);
  return info;
}

std::expected<UpdateInfo, QString> UpdateInfo::fromJson(const Json& entry) {
  auto read = fromManifest(entry);
  if (!read) return read;
  UpdateInfo info = *read;
  auto url = text(entry, "download_url");
  if (!url) return std::unexpected(url.error());
  info.downloadUrl = *url;

  auto size = entry.find("file_size");
  if (size == entry.end()) return std::unexpected(QStringLiteral("\"file_size\" is missing"));
  if (size->is_number()) {
    // Going through double accepts a fraction and cuts it: 12.9 becomes 12. The text form below
    // does the same.
    info.fileSize = static_cast<qint64>(size->get<double>());
  } else if (size->is_string()) {
    bool ok = false;
    const double d = fromStd(size->get<std::string>()).trimmed().toDouble(&ok);
    if (!ok) return std::unexpected(QStringLiteral("\"file_size\" is not a number"));
    info.fileSize = static_cast<qint64>(d);
  } else {
    return std::unexpected(QStringLiteral("\"file_size\" is not a number"));
  }

  auto notes = entry.find("release_notes");
  // Absent and null both leave the field at its initial value; another type fails the whole entry.
  if (notes != entry.end() && !notes->is_null()) {
    if (!notes->is_string())
      return std::unexpected(QStringLiteral("\"release_notes\" is not a text"));
    info.releaseNotes = fromStd(notes->get<std::string>());
  }
  auto required = entry.find("update_required");
  if (required != entry.end() && !required->is_null()) {
    if (!required->is_boolean())
      return std::unexpected(QStringLiteral("\"update_required\" is not true or false"));
    info.updateRequired = required->get<bool>();
  }
  return info;
}

std::expected<bool, QString> UpdateInfo::isNewerThan(const QString& currentVersion,
                                                     const QString& currentBuild) const {
  auto next = versionParts(version);
  if (!next) return std::unexpected(next.error());
  auto current = versionParts(currentVersion);
  if (!current) return std::unexpected(current.error());
  // Parts compare as numbers from the left and the first difference decides: `1.10.0` is newer
  // than `1.9.5` because 10 > 9.
  for (qsizetype i = 0; i < next->size() && i < current->size(); ++i) {
    if ((*next)[i] > (*current)[i]) return true;
    if ((*next)[i] < (*current)[i]) return false;
  }
  // When the shared parts are equal, the longer version wins: `1.2.0` counts as newer than `1.2`,
  // whatever the builds.
  if (next->size() != current->size()) return next->size() > current->size();
  // Equal versions without a build in the feed are not an update, and the current build is not
  // parsed.
  if (buildNumber == QLatin1String("null")) return false;
  auto nextBuild = decimal(buildNumber);
  if (!nextBuild) return std::unexpected(nextBuild.error());
  auto currentBuildNumber = decimal(currentBuild);
  if (!currentBuildNumber) return std::unexpected(currentBuildNumber.error());
  return *nextBuild > *currentBuildNumber;
}

QString enumText(UpdateStatus status) {
  switch (status) {
    case UpdateStatus::initial:
      return QStringLiteral("UpdateStatus.initial");
    case UpdateStatus::checking:
      return QStringLiteral("UpdateStatus.checking");
    case UpdateStatus::updateAvailable:
      return QStringLiteral("UpdateStatus.updateAvailable");
    case UpdateStatus::updating:
      return QStringLiteral("UpdateStatus.updating");
    case UpdateStatus::readyToRestart:
      return QStringLiteral("UpdateStatus.readyToRestart");
    case UpdateStatus::error:
      return QStringLiteral("UpdateStatus.error");
  }
  // A value without a case above gives a null string.
  return {};
}
