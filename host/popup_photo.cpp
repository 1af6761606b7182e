/*
 * Fetches an avatar image when its source changes, holds the decoded result and paints it clipped
 * to the ellipse that fills the item. setSource drops the old image and aborts the running fetch
 * before load starts another. A refused address, a failed fetch or an undecodable body leaves
 * image_ null, so ready stays false and paint draws nothing.
 */
#include "popup_photo.h"

#include "common/deployment_settings.h"
#include "common/tls_defaults.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>
#include <QSslConfiguration>

PopupPhoto::PopupPhoto(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

PopupPhoto::~PopupPhoto() {
  // Aborting a running fetch emits finished at once, so the handler below still runs here, while
  // the members exist.
  if (reply_) reply_->abort();
}

void PopupPhoto::setSource(const QUrl& source) {
  // Setting the same address again therefore does not retry a failed fetch.
  if (source == source_) return;
  source_ = source;
  emit sourceChanged();
  if (!image_.isNull()) {
    image_ = QImage();
    emit readyChanged();
  }
  if (reply_) reply_->abort();
  load();
  update();
}

void PopupPhoto::load() {
  if (source_.scheme() != QLatin1String("https") || source_.host().isEmpty()) return;
  QQmlEngine* engine = qmlEngine(this);
  QNetworkAccessManager* manager = engine ? engine->networkAccessManager() : nullptr;
  if (!manager) return;
  QNetworkRequest request(source_);
  // Never follow a redirect off https.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::NoLessSafeRedirectPolicy);
  // Fifteen seconds without any data moving end the fetch with an error.
  request.setTransferTimeout(15000);
  // Certificates are checked the ordinary way, with the deployment's own authorities beside the
  // system's.
  ensureProcessTls();
  QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
  if (const auto& extra = DeploymentSettings::current().extraCaCertificates; !extra.isEmpty())
    tls.addCaCertificates(extra);
  request.setSslConfiguration(tls);
  QNetworkReply* reply = manager->get(request);
  reply_ = reply;
  connect(reply, &QNetworkReply::finished, this, [this, reply] {
    reply->deleteLater();
    // A reply that a newer fetch has replaced must not overwrite the newer photo.
    if (reply != reply_) return;
    if (reply->error() != QNetworkReply::NoError || reply->url().scheme() != QLatin1String("https"))
      return;
    // At most 8 MiB reach the decoder; the rest of a longer body is dropped with the reply.
    const QImage image = QImage::fromData(reply->read(8 * 1024 * 1024));
    if (image.isNull()) return;
    image_ = image;
    emit readyChanged();
    update();
  });
}

void PopupPhoto::paint(QPainter* painter) {
  if (image_.isNull()) return;
  const QRectF box(0, 0, width(), height());
  QPainterPath circle;
  circle.addEllipse(box);
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  painter->setClipPath(circle);
  // Scaled to fill the circle, the overflow cropped evenly.
  const QSizeF scaled = QSizeF(image_.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
  // A 200x100 image in a 48x48 box scales to 96x48 and starts at x = -24, so 24 pixels are clipped
  // on each side.
  const QRectF target((box.width() - scaled.width()) / 2, (box.height() - scaled.height()) / 2,
                      scaled.width(), scaled.height());
  painter->drawImage(target, image_);
}

// Has to run before a view that imports Tarvo.Host is loaded.
void registerHostQml() {
  static bool done = false;
  if (done) return;
  done = true;
  qmlRegisterType<PopupPhoto>("Tarvo.Host", 1, 0, "PopupPhoto");
}

#include "moc_popup_photo.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
