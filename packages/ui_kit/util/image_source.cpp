/*
 * Decides whether a text may become a picture URL, with separate rules for remote addresses and
 * local paths; both answer nullopt on refusal.
 */
#include "ui_kit/util/image_source.h"

#include "ui_kit/widgets/custom_network_image.h"

#include <QFileInfo>

std::optional<QUrl> remoteImageUrl(const QString& address) {
  const QString trimmed = address.trimmed();
  // Checked after trimming, so leading spaces cannot hide a slash.
  if (trimmed.isEmpty() || trimmed.startsWith('/')) return std::nullopt;
  const QUrl url(trimmed, QUrl::StrictMode);
  if (!isWebPictureAddress(url)) return std::nullopt;
  return url;
}

std::optional<QUrl> pickedImageUrl(const QString& localPath) {
  // The path is not trimmed, since spaces can belong to a file name; a relative one would depend
  // on the working directory.
  if (localPath.isEmpty() || !QFileInfo(localPath).isAbsolute()) return std::nullopt;
  return QUrl::fromLocalFile(localPath);
}
