#pragma once
// One platform's entry of the release feed, and the updater's status.
#include "common/json.h"
#include "common/value_type.h"

#include <QString>
#include <expected>
#include <optional>

struct UpdateInfo {
  QString version;
  QString buildNumber;  // the feed value's text form; "null" when the feed has none
  QString downloadUrl;
  qint64 fileSize = 0;
  QString releaseNotes;
  std::optional<bool> updateRequired;  // absent differs from false

  TARVO_VALUE(UpdateInfo, version, buildNumber, downloadUrl, fileSize, releaseNotes, updateRequired)

  // Reads the platform's object of the feed; the message says which member is wrong.
  static std::expected<UpdateInfo, QString> fromJson(const Json& entry);
  // Reads the release a program folder's manifest names ({"version": "1.2.0", "build_number":
  // 42}): the version and the build number, read as in the feed; the other fields stay empty.
  static std::expected<UpdateInfo, QString> fromManifest(const Json& manifest);

  // Whether this entry is newer than the running version and build. Versions compare part by
  // part as decimal numbers, a longer version winning when all shared parts are equal; equal
  // versions compare build numbers. A part that is not a decimal number is an error. An entry
  // without a build number is never newer than the same version: there is nothing to compare.
  std::expected<bool, QString> isNewerThan(const QString& currentVersion,
                                           const QString& currentBuild) const;
};

enum class UpdateStatus { initial, checking, updateAvailable, updating, readyToRestart, error };
QString enumText(UpdateStatus status);
