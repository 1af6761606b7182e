/*
 * Hands out one replaceable photo taker, whose built-in form pushes the camera page with a target
 * path and suspends until that page is popped with a result. The result counts only when it equals
 * the target and names an existing file.
 */
#include "conversation/attachments/camera_capture.h"

#include "chat_kit/chat_kit.h"
#include "desktop/app_router.h"

#include <QCameraDevice>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMediaDevices>

namespace {
std::unique_ptr<CameraCapture>& slot() {
  static std::unique_ptr<CameraCapture> capture;
  return capture;
}
}  // namespace

CameraCapture& CameraCapture::current() {
  // An empty slot is refilled here, so setCurrent(nullptr) brings the camera page back. A
  // reference must not be kept across setCurrent(), which destroys the old object.
  if (!slot()) slot() = std::make_unique<QtCameraCapture>();
  return *slot();
}

void CameraCapture::setCurrent(std::unique_ptr<CameraCapture> capture) {
  slot() = std::move(capture);
}

bool QtCameraCapture::hasCamera() const { return !QMediaDevices::videoInputs().isEmpty(); }

QString QtCameraCapture::nextPhotoPath() {
  QDir().mkpath(ChatKit::pendingFilesFolder());
  return QDir(ChatKit::pendingFilesFolder())
      .filePath(QStringLiteral("camera_%1.jpg").arg(QDateTime::currentMSecsSinceEpoch()));
}

QCoro::Task<std::optional<QString>> QtCameraCapture::takePhoto() {
  if (!hasCamera()) co_return std::nullopt;
  const QString url = AppRouter::pageUrl(QStringLiteral("CameraCapturePage"));
  if (url.isEmpty()) co_return std::nullopt;
  // The target is computed once and kept: a second nextPhotoPath() could carry another
  // millisecond, and the comparison below would then reject the photo.
  const QVariantMap properties{{QStringLiteral("target"), nextPhotoPath()}};
  auto popped =
      AppRouter::pushSlideRight(url, properties, QStringLiteral("CameraCapturePage"), false);
  const QString path = (co_await std::move(popped)).toString();
  // Only a file the page saved where it was told counts.
  if (path.isEmpty() || path != properties.value(QStringLiteral("target")).toString() ||
      !QFileInfo(path).isFile())
    co_return std::nullopt;
  co_return path;
}
