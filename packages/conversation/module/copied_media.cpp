#include "conversation/module/copied_media.h"

#include "common/logger.h"

#include <qcoro/qcoronetworkreply.h>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {
QNetworkAccessManager& network() {
  static auto* manager = new QNetworkAccessManager(QCoreApplication::instance());
  return *manager;
}

QCoro::Task<QByteArray> fetch(QString source) {
  const QUrl url(source);
  if (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")) {
    QNetworkRequest request(url);
    // Certificates are checked against the process's authorities; never a weaker redirect.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(30000);
    QNetworkReply* reply = network().get(request);
    co_await reply;
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
      consoleLog(QStringLiteral("copying media failed: ") + reply->errorString());
      co_return QByteArray();
    }
    co_return reply->read(CopiedMedia::maxBytes);
  }
  QFile file(url.isLocalFile() ? url.toLocalFile() : source);
  if (!file.open(QIODevice::ReadOnly)) co_return QByteArray();
  co_return file.read(CopiedMedia::maxBytes);
}
}  // namespace

QCoro::Task<bool> CopiedMedia::copy(QList<CopiedMediaItem> items) {
  for (const auto& item : items) {
    if (!item.isImage) continue;
    const QByteArray data = co_await fetch(item.source);
    const QImage image = QImage::fromData(data);
    if (image.isNull()) co_return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) co_return false;
    clipboard->setImage(image);
    co_return true;
  }
  co_return false;
}
