#pragma once
// The contact photo's preparation: the picked file read upright (its EXIF orientation applied),
// cut to the chosen square, scaled down to fit 1920 x 1080 and written as a JPEG of quality 60
// without metadata into the app's private temporary folder. A result over 5 MiB is refused.
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QUrl>
#include <expected>

namespace networking {

class PicturePicker : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
public:
  static constexpr qint64 kMaxBytes = 5 * 1024 * 1024;
  static constexpr int kQuality = 60;
  using QObject::QObject;

  // The square to cut from `path` (in upright pixels): `crop` when it is a valid square inside
  // the picture, else the centred largest square. Gives the new file's path or the reason.
  static std::expected<QString, QString> prepare(const QString& path, const QRect& crop = {},
                                                 qint64 maxBytes = kMaxBytes);
  // The folder the photos are written to (made 0700 when missing).
  static QString privateFolder();
  // The upright size of the picture, for the crop frame.
  Q_INVOKABLE static QSize uprightSize(const QString& path);
  // For QML: the prepared file's path, or empty when the pick ends without a change.
  Q_INVOKABLE QString prepareFile(const QUrl& file, const QRectF& crop);
};

}  // namespace networking
