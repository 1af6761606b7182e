#include "relationship/contacts/picture_picker.h"

#include "common/logger.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QStandardPaths>
#include <QUrl>

namespace networking {

namespace {
constexpr int kMaxWidth = 1920;
constexpr int kMaxHeight = 1080;
}  // namespace

QString PicturePicker::privateFolder() {
  const QString base = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
  QString folder =
      base + QStringLiteral("/tarvo-photos-") + QString::number(QCoreApplication::applicationPid());
  QDir().mkpath(folder);
  // Only this user reads the member's photos before they are uploaded.
  QFile::setPermissions(folder,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return folder;
}

QSize PicturePicker::uprightSize(const QString& path) {
  QImageReader reader(path);
  reader.setAutoTransform(true);
  const QImage image = reader.read();
  return image.size();
}

std::expected<QString, QString> PicturePicker::prepare(const QString& path, const QRect& crop,
                                                       qint64 maxBytes) {
  QImageReader reader(path);
  reader.setAutoTransform(true);
  QImage image = reader.read();
  if (image.isNull()) return std::unexpected(reader.errorString());
  const QRect bounds = image.rect();
  QRect square = crop;
  if (!square.isValid() || square.width() != square.height() || !bounds.contains(square)) {
    const int side = std::min(image.width(), image.height());
    square = QRect((image.width() - side) / 2, (image.height() - side) / 2, side, side);
  }
  image = image.copy(square);
  if (image.width() > kMaxWidth || image.height() > kMaxHeight)
    image = image.scaled(kMaxWidth, kMaxHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  const QString target = privateFolder() + QStringLiteral("/pfp_") +
                         QString::number(QDateTime::currentMSecsSinceEpoch()) +
                         QStringLiteral(".jpg");
  // A fresh image carries no metadata, so the source's EXIF is not written out.
  QImageWriter writer(target, "jpeg");
  writer.setQuality(kQuality);
  if (!writer.write(image.convertToFormat(QImage::Format_RGB888)))
    return std::unexpected(writer.errorString());
  if (QFileInfo(target).size() > maxBytes) {
    QFile::remove(target);
    return std::unexpected(QStringLiteral("the photo is larger than 5 MiB"));
  }
  return target;
}

QString PicturePicker::prepareFile(const QUrl& file, const QRectF& crop) {
  const auto prepared =
      prepare(file.isLocalFile() ? file.toLocalFile() : file.toString(), crop.toRect());
  if (!prepared) {
    consoleLog(QStringLiteral("the photo was not used: ") + prepared.error());
    return {};
  }
  return *prepared;
}

}  // namespace networking
