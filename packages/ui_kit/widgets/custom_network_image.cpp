#include "ui_kit/widgets/custom_network_image.h"

#include "common/logger.h"
#include "common/tls_defaults.h"

#include <unistd.h>
#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTimer>
#include <QUrlQuery>
#include <algorithm>

bool isAssetUrl(const QString& address) {
  return !address.contains(QLatin1String("http")) && !address.startsWith('/');
}

bool isLocalUrl(const QString& address) {
  return !address.contains(QLatin1String("http")) && address.startsWith('/');
}

bool isWebPictureAddress(const QUrl& url) {
  if (!url.isValid() || url.host().isEmpty()) return false;
  return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

bool isOwnTemporaryFile(const QString& path) {
  if (!path.startsWith(QLatin1Char('/'))) return false;
  const QFileInfo file(path);
  const QString real = file.canonicalFilePath();
  const QString temp = QFileInfo(QDir::tempPath()).canonicalFilePath();
  if (real.isEmpty() || temp.isEmpty() || !real.startsWith(temp + QLatin1Char('/'))) return false;
  const QString folder = real.mid(temp.size() + 1).section(QLatin1Char('/'), 0, 0);
  const QString app = QCoreApplication::applicationName().toLower();
  const bool ours = folder.toLower().startsWith(QLatin1String("tarvo")) ||
                    (!app.isEmpty() && folder.toLower().startsWith(app));
  // The folder must be one of ours (not the temporary folder itself), and the file this user's.
  return ours && real.count(QLatin1Char('/')) > temp.count(QLatin1Char('/')) + 1 &&
         QFileInfo(real).isFile() && QFileInfo(real).ownerId() == uint(::getuid());
}

std::optional<QString> imageCacheKey(const QString& address) {
  const QUrl url(address, QUrl::StrictMode);
  if (!url.isValid()) return std::nullopt;
  if (!QUrlQuery(url).hasQueryItem(QStringLiteral("X-Amz-Signature"))) return std::nullopt;
  const qsizetype q = address.indexOf('?');
  const qsizetype hash = address.indexOf('#', q);
  const QString withoutQuery = address.left(q + 1) + (hash >= 0 ? address.mid(hash) : QString());
  return QString::fromLatin1(
      QCryptographicHash::hash(withoutQuery.toUtf8(), QCryptographicHash::Md5).toHex());
}

NetworkImageSettings& NetworkImageProvider::settings() {
  static NetworkImageSettings s;
  return s;
}

namespace {

QString cacheFile(const QString& address) {
  const NetworkImageSettings& s = NetworkImageProvider::settings();
  const QString folder =
      s.cacheFolder.isEmpty()
          ? QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/image_cache"
          : s.cacheFolder;
  QDir().mkpath(folder);
  const QString key = imageCacheKey(address).value_or(address);
  return folder + '/' +
         QString::fromLatin1(
             QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// Made on first use, possibly on an image reader thread that ends with its engine: it is moved to
// the application's thread so that replies keep being delivered, and belongs to the application
// object, so that its network thread ends before the application does.
QNetworkAccessManager& network() {
  static QNetworkAccessManager* nam = [] {
    auto* made = new QNetworkAccessManager;
    made->moveToThread(QCoreApplication::instance()->thread());
    QMetaObject::invokeMethod(made, [made] { made->setParent(QCoreApplication::instance()); });
    return made;
  }();
  return *nam;
}

// An SVG picture: the address's path, lower-cased, ends with ".svg".
bool isSvgAddress(const QString& address) {
  return QUrl(address).path().toLower().endsWith(QLatin1String(".svg"));
}

class Response : public QQuickImageResponse {
public:
  Response(QString address, QSize requested, std::optional<PhotoCut> cut = std::nullopt)
      : address_(std::move(address)), requested_(requested), cut_(cut) {
    // Replies and timers live on the UI thread's loop; the response is handed back from there.
    QMetaObject::invokeMethod(
        &network(),
        [self = QPointer<Response>(this)] {
          if (self) self->start();
        },
        Qt::QueuedConnection);
  }

  QQuickTextureFactory* textureFactory() const override {
    return QQuickTextureFactory::textureFactoryForImage(image_);
  }
  QString errorString() const override { return error_; }

private:
  void start() {
    if (address_.isEmpty()) {
      error_ = QStringLiteral("no address");
      emit finished();
      return;
    }
    if (cut_ && isAssetUrl(address_)) {
      // One of the application's own pictures, compiled into it: nothing to fetch or cache.
      QFile f(QStringLiteral(":/") + address_);
      if (f.open(QIODevice::ReadOnly) && finishWith(f.readAll(), false)) return;
      error_ = QStringLiteral("not an asset");
      emit finished();
      return;
    }
    if (address_.startsWith(QLatin1Char('/'))) {
      // A file of ours, read as it is now: never cached, never a file anywhere else.
      QFile f(address_);
      if (isOwnTemporaryFile(address_) && f.open(QIODevice::ReadOnly) &&
          finishWith(f.readAll(), false))
        return;
      error_ = QStringLiteral("not a file of ours");
      emit finished();
      return;
    }
    const QFileInfo cached(cacheFile(address_));
    const auto& s = NetworkImageProvider::settings();
    if (cached.exists() &&
        cached.lastModified().secsTo(QDateTime::currentDateTime()) < s.maxAge.count()) {
      QFile f(cached.filePath());
      if (f.open(QIODevice::ReadOnly) && finishWith(f.readAll(), false)) return;
    }
    attempt();
  }

  void attempt() {
    // Pictures come from the web alone: never a file, data or other address dressed up as one.
    // The request carries no credentials (no Authorization, no application token): a picture's
    // address is public or pre-signed.
    const QUrl url(address_);
    if (!isWebPictureAddress(url)) {
      error_ = QStringLiteral("not a web address");
      emit finished();
      return;
    }
    ensureProcessTls();  // the request takes the default configuration as it is now
    QNetworkRequest request{url};
    request.setTransferTimeout(int(NetworkImageProvider::settings().timeLimit.count()));
    QNetworkReply* reply = network().get(request);
    QObject::connect(
        reply, &QNetworkReply::finished, reply, [this, self = QPointer<Response>(this), reply] {
          reply->deleteLater();
          if (!self) return;
          if (reply->error() == QNetworkReply::NoError && finishWith(reply->readAll(), true))
            return;
          const QString why = reply->error() == QNetworkReply::NoError
                                  ? QStringLiteral("not a picture")
                                  : reply->errorString();
          if (tries_++ < NetworkImageProvider::settings().retries) {
            QTimer::singleShot(NetworkImageProvider::settings().retryDelay, &network(), [self] {
              if (self) self->attempt();
            });
            return;
          }
          error_ = why;
          emit finished();
        });
  }

  bool finishWith(const QByteArray& data, bool store) {
    QImage image = decoded(data);
    if (image.isNull()) return false;
    if (store) {
      QFile f(cacheFile(address_));
      if (f.open(QIODevice::WriteOnly)) f.write(data);
    }
    image_ = cut_ ? cutPhoto(image, sized() ? requested_ : QSize(), *cut_) : image;
    emit finished();
    return true;
  }

  bool sized() const { return requested_.isValid() && !requested_.isEmpty(); }

  // The picture at the size it is drawn at: covering the requested box, or for a photo that fits
  // whole, inside it.
  QImage decoded(const QByteArray& data) const {
    const Qt::AspectRatioMode mode =
        cut_ && cut_->contain ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding;
    if (isSvgAddress(address_)) {
      // Drawn by QtSvg at the size shown, so a logo stays sharp at any size.
      QSvgRenderer svg(data);
      if (!svg.isValid()) return {};
      const QSize size = sized() ? svg.defaultSize().scaled(requested_, mode) : svg.defaultSize();
      if (size.isEmpty()) return {};
      QImage image(size, QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::transparent);
      QPainter painter(&image);
      svg.render(&painter);
      return image;
    }
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Decoded straight at the size shown (a JPEG decoder skips the detail it would throw away),
    // so a large picture is never held whole.
    if (sized() && reader.size().isValid())
      reader.setScaledSize(reader.size().scaled(requested_, mode));
    return reader.read();
  }

  QString address_;
  QSize requested_;
  std::optional<PhotoCut> cut_;
  QImage image_;
  QString error_;
  int tries_ = 0;
};

}  // namespace

QQuickImageResponse* NetworkImageProvider::requestImageResponse(const QString& id,
                                                                const QSize& requestedSize) {
  return new Response(QUrl::fromPercentEncoding(id.toUtf8()), requestedSize);
}

namespace {

// The outline of a box with its own radius at each corner.
QPainterPath roundedOutline(const QRectF& b, double tl, double tr, double br, double bl) {
  QPainterPath path;
  path.moveTo(b.left() + tl, b.top());
  path.lineTo(b.right() - tr, b.top());
  path.arcTo(QRectF(b.right() - 2 * tr, b.top(), 2 * tr, 2 * tr), 90, -90);
  path.lineTo(b.right(), b.bottom() - br);
  path.arcTo(QRectF(b.right() - 2 * br, b.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
  path.lineTo(b.left() + bl, b.bottom());
  path.arcTo(QRectF(b.left(), b.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
  path.lineTo(b.left(), b.top() + tl);
  path.arcTo(QRectF(b.left(), b.top(), 2 * tl, 2 * tl), 180, -90);
  path.closeSubpath();
  return path;
}

}  // namespace

QImage cutPhoto(const QImage& picture, QSize box, const PhotoCut& cut) {
  if (picture.isNull()) return {};
  if (box.isEmpty()) box = picture.size();
  // The picture placed in the box first, then painted through the shape as a brush: a painter's
  // clip has hard edges, a filled path is smoothed.
  QImage placed(box, QImage::Format_ARGB32_Premultiplied);
  placed.fill(Qt::transparent);
  {
    const QSizeF drawn = QSizeF(picture.size())
                             .scaled(QSizeF(box), cut.contain ? Qt::KeepAspectRatio
                                                              : Qt::KeepAspectRatioByExpanding);
    const QRectF target((box.width() - drawn.width()) / 2, (box.height() - drawn.height()) / 2,
                        drawn.width(), drawn.height());
    QPainter painter(&placed);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
  }
  QImage out(box, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  const double side = std::min(box.width(), box.height());
  const auto radius = [&](int corner) { return std::clamp(cut.corners[corner], 0.0, 0.5) * side; };
  QPainter painter(&out);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QBrush(placed));
  painter.drawPath(roundedOutline(QRectF(QPointF(0, 0), QSizeF(box)), radius(0), radius(1),
                                  radius(2), radius(3)));
  return out;
}

std::optional<PhotoRequest> parsePhotoId(const QString& id) {
  const QString corners = id.section(QLatin1Char('/'), 0, 0);
  const QString fit = id.section(QLatin1Char('/'), 1, 1);
  const QString address = QUrl::fromPercentEncoding(id.section(QLatin1Char('/'), 2).toUtf8());
  const QStringList radii = corners.split(QLatin1Char(','));
  if (radii.size() != 4 || address.isEmpty()) return std::nullopt;
  if (fit != QLatin1String("cover") && fit != QLatin1String("contain")) return std::nullopt;
  PhotoRequest request;
  request.address = address;
  request.cut.contain = fit == QLatin1String("contain");
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    const double r = radii[i].toDouble(&ok);
    if (!ok || !(r >= 0 && r <= 0.5)) return std::nullopt;
    request.cut.corners[size_t(i)] = r;
  }
  return request;
}

QQuickImageResponse* PhotoImageProvider::requestImageResponse(const QString& id,
                                                              const QSize& requestedSize) {
  const auto request = parsePhotoId(id);
  // A malformed id has no address: its response fails at once.
  return request ? new Response(request->address, requestedSize, request->cut)
                 : new Response(QString(), requestedSize, PhotoCut{});
}
