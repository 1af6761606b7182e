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
#include <algorithm>
#include <cmath>

namespace networking {

namespace {
// A picture is scaled down only as far as these allow: it keeps at least this width or height.
constexpr int kMinWidth = 1920;
constexpr int kMinHeight = 1080;
// The factor (at most 1) that brings `size` down to the smallest one still keeping the minimums.
double shrinkFactor(const QSize& size) {
  return std::min(1.0,
                  std::max(double(kMinWidth) / size.width(), double(kMinHeight) / size.height()));
}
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

namespace {
// The size the picture shows at once its EXIF turn is applied, read from its header.
QSize uprightSizeOf(QImageReader& reader) {
  QSize size = reader.size();
  if (reader.transformation() & QImageIOHandler::TransformationRotate90) size.transpose();
  return size;
}
}  // namespace

QSize PicturePicker::uprightSize(const QString& path) {
  QImageReader reader(path);
  reader.setAutoTransform(true);
  const QSize size = uprightSizeOf(reader);
  if (size.isValid()) return size;
  return reader.read().size();
}

std::expected<QString, QString> PicturePicker::prepare(const QString& path, const QRect& crop,
                                                       qint64 maxBytes) {
  QImageReader reader(path);
  reader.setAutoTransform(true);
  const auto centred = [](const QSize& size) {
    const int side = std::min(size.width(), size.height());
    return QRect((size.width() - side) / 2, (size.height() - side) / 2, side, side);
  };
  const auto keptPart = [&](const QSize& size) {
    const bool usable =
        crop.isValid() && crop.width() == crop.height() && QRect(QPoint(), size).contains(crop);
    return usable ? crop : centred(size);
  };
  const QSize upright = uprightSizeOf(reader);
  QRect square = upright.isValid() ? keptPart(upright) : QRect();
  // The kept part is scaled down to the minimums anyway, so the decoder may hand over the
  // picture already that much smaller (a JPEG decodes several times quicker so). Both sides
  // shrink by the same factor, so the EXIF turn applied afterwards changes nothing.
  if (square.isValid()) {
    const double factor = shrinkFactor(square.size());
    const QSize stored = reader.size();
    if (factor < 1.0)
      reader.setScaledSize(QSize(std::max(1, int(std::ceil(stored.width() * factor))),
                                 std::max(1, int(std::ceil(stored.height() * factor)))));
  }
  QImage image = reader.read();
  if (image.isNull()) return std::unexpected(reader.errorString());
  if (!square.isValid()) {
    square = keptPart(image.size());
  } else if (image.size() != upright) {
    // Where the member's square lies on the smaller picture.
    const double scale = std::min(double(image.width()) / upright.width(),
                                  double(image.height()) / upright.height());
    const int side = std::min({int(square.width() * scale), image.width(), image.height()});
    square = QRect(std::clamp(int(square.x() * scale), 0, image.width() - side),
                   std::clamp(int(square.y() * scale), 0, image.height() - side), side, side);
  }
  image = image.copy(square);
  if (const double factor = shrinkFactor(image.size()); factor < 1.0)
    image = image.scaled(std::max(1, int(std::ceil(image.width() * factor))),
                         std::max(1, int(std::ceil(image.height() * factor))),
                         Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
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

#include "moc_picture_picker.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
