#include "ui_kit/widgets/custom_network_image.h"

#include "common/logger.h"
#include "common/tls_defaults.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPointer>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTimer>
#include <QUrlQuery>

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
  Response(QString address, QSize requested) : address_(std::move(address)), requested_(requested) {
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
    QImage image;
    if (isSvgAddress(address_)) {
      // Drawn by QtSvg at the size shown, so a logo stays sharp at any size.
      QSvgRenderer svg(data);
      if (!svg.isValid()) return false;
      const QSize size = requested_.isValid() && !requested_.isEmpty()
                             ? svg.defaultSize().scaled(requested_, Qt::KeepAspectRatioByExpanding)
                             : svg.defaultSize();
      if (size.isEmpty()) return false;
      image = QImage(size, QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::transparent);
      QPainter painter(&image);
      svg.render(&painter);
    } else if (!image.loadFromData(data)) {
      return false;
    } else if (requested_.isValid() && !requested_.isEmpty())
      image = image.scaled(requested_, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    if (store) {
      QFile f(cacheFile(address_));
      if (f.open(QIODevice::WriteOnly)) f.write(data);
    }
    image_ = image;
    emit finished();
    return true;
  }

  QString address_;
  QSize requested_;
  QImage image_;
  QString error_;
  int tries_ = 0;
};

}  // namespace

QQuickImageResponse* NetworkImageProvider::requestImageResponse(const QString& id,
                                                                const QSize& requestedSize) {
  return new Response(QUrl::fromPercentEncoding(id.toUtf8()), requestedSize);
}
