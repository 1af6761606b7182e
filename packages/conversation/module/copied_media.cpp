/*
 * Fetches message media over https and puts it on the clipboard. A lone picture is decoded and set
 * as image data; anything else is downloaded item by item into a folder from freshFolder(), under
 * names that go through fileNameFor() and then uniqueFileName(). The clipboard is written last on
 * both paths, so a failed copy leaves its former content in place. The network manager and the
 * last folder are statics shared by the whole process.
 */
#include "conversation/module/copied_media.h"

#include "chat_kit/chat_kit.h"
#include "common/logger.h"

#include <qcoro/qcoronetworkreply.h>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <chrono>
#include <memory>

namespace {
QNetworkAccessManager& copiedMediaNetwork() {
  // Made on the first download as a child of the application object, which deletes it at the end,
  // so that object has to exist by then.
  static auto* manager = new QNetworkAccessManager(QCoreApplication::instance());
  return *manager;
}

QString& lastCopyFolder() {
  static QString folder;
  return folder;
}

void logCopyFailure(const QString& why) { consoleLog(QStringLiteral("Copy media failed: ") + why); }
}  // namespace

QString CopiedMedia::lastFolder() { return lastCopyFolder(); }

QString CopiedMedia::fileNameFor(const QString& name, int index) {
  static const QRegularExpression reserved(QStringLiteral(R"([\\/:*?"<>|])"));
  QString cleaned = QString(name).replace(reserved, QStringLiteral("_")).trimmed();
  while (cleaned.startsWith(QLatin1Char('.'))) cleaned.remove(0, 1);
  cleaned = cleaned.trimmed();
  if (cleaned.isEmpty()) return QStringLiteral("file_%1").arg(index);
  return cleaned;
}

QString CopiedMedia::uniqueFileName(const QString& name, int index, const QSet<QString>& taken) {
  if (!taken.contains(name)) return name;
  // The item's own index first, then the following ones, until a name no earlier item took.
  for (int prefix = index;; ++prefix) {
    // With "a.png" and "1_a.png" taken and index 1, this tries "1_a.png" and returns "2_a.png".
    // The name goes in with the last arg(), so a "%1" inside it is not taken for a placeholder.
    QString candidate = QStringLiteral("%1_%2").arg(prefix).arg(name);
    if (!taken.contains(candidate)) return candidate;
  }
}

QString CopiedMedia::freshFolder(const QString& parent) {
  if (!QDir().mkpath(parent)) return {};
  const QDir dir(parent);
  // mkdir fails on a folder that is already there, so a copy never writes into an earlier one,
  // even one made in the same microsecond.
  qint64 micros = std::chrono::duration_cast<std::chrono::microseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  // A taken name moves the stamp on by one microsecond. The bound also ends the loop when mkdir
  // fails for another reason, such as a parent that cannot be written to.
  for (int attempt = 0; attempt < 1000; ++attempt, ++micros) {
    const QString name = QStringLiteral("copied_%1").arg(micros);
    if (dir.mkdir(name)) return dir.filePath(name);
  }
  return {};
}

QCoro::Task<std::optional<QByteArray>> CopiedMedia::bytes(QString source, qint64 limit) {
  const QUrl url(source, QUrl::StrictMode);
  // A plain path has no scheme, so it ends here just as file: and http: addresses do.
  if (!url.isValid() || url.scheme().toLower() != QLatin1String("https") || url.host().isEmpty()) {
    logCopyFailure(QStringLiteral("only https media is copied"));
    co_return std::nullopt;
  }
  QNetworkRequest request(url);
  // Redirects are followed, but not from https down to http, so the scheme checked above holds
  // along the whole chain.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::NoLessSafeRedirectPolicy);
  // Counts time without any bytes moving, in milliseconds: a slow download that keeps arriving may
  // take longer than a minute.
  request.setTransferTimeout(60000);
  QNetworkReply* reply = copiedMediaNetwork().get(request);
  // Stopped as soon as the announced or the received size passes the limit, before the body
  // has been held in memory whole. (Qt holds back download progress that comes soon after the
  // head, so the head and each arrival are read themselves.)
  auto tooLarge = std::make_shared<bool>(false);
  // The flag is set before abort(), because abort() itself emits finished() and the code after the
  // wait must be able to tell this stop from a network error. It also turns later signals into
  // no-ops.
  const auto stopBeyond = [reply, tooLarge, limit](qint64 size) {
    if (*tooLarge || size <= limit) return;
    *tooLarge = true;
    reply->abort();
  };
  QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, stopBeyond] {
    // Without a Content-Length header this reads 0 and passes, which leaves the limit to the
    // readyRead check.
    stopBeyond(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
  });
  // Nothing is read from the reply before it ends, so bytesAvailable() is the whole amount
  // received so far.
  QObject::connect(reply, &QIODevice::readyRead, reply,
                   [reply, stopBeyond] { stopBeyond(reply->bytesAvailable()); });
  co_await reply;
  // Deletion waits for the event loop and nothing below suspends again, so the reply can still be
  // read until the function returns.
  reply->deleteLater();
  if (*tooLarge) {
    logCopyFailure(QStringLiteral("the file is too large"));
    co_return std::nullopt;
  }
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (reply->error() != QNetworkReply::NoError && status == 0) {
    logCopyFailure(reply->errorString());
    co_return std::nullopt;
  }
  if (status != 200) {
    logCopyFailure(QStringLiteral("HTTP %1").arg(status));
    co_return std::nullopt;
  }
  co_return reply->readAll();
}

QCoro::Task<bool> CopiedMedia::copy(QList<CopiedMediaItem> items) {
  if (items.isEmpty()) co_return false;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) {
    logCopyFailure(QStringLiteral("no clipboard"));
    co_return false;
  }
  if (items.size() == 1 && items.first().isImage) {
    const auto data = co_await bytes(items.first().source);
    if (!data) co_return false;
    const QImage image = QImage::fromData(*data);
    if (image.isNull()) {
      logCopyFailure(QStringLiteral("the picture cannot be read"));
      co_return false;
    }
    clipboard->setImage(image);
    co_return true;
  }

  const QString folder = freshFolder(ChatKit::pendingFilesFolder());
  if (folder.isEmpty()) {
    logCopyFailure(QStringLiteral("cannot create a folder in ") + ChatKit::pendingFilesFolder());
    co_return false;
  }
  // Set before the first download, so lastFolder() also names the folder of a copy that fails
  // later on.
  lastCopyFolder() = folder;
  QSet<QString> written;
  QList<QUrl> urls;
  for (int i = 0; i < items.size(); ++i) {
    // Two items named "a.txt" become "a.txt" and "1_a.txt"; two without a name are already apart
    // as "file_0" and "file_1".
    const QString name = uniqueFileName(fileNameFor(items[i].name, i), i, written);
    written.insert(name);
    const auto data = co_await bytes(items[i].source);
    if (!data) co_return false;
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(*data) != data->size()) {
      logCopyFailure(QStringLiteral("cannot write ") + path);
      co_return false;
    }
    urls << QUrl::fromLocalFile(path);
  }
  // setMimeData() takes ownership of this object, so it is not deleted here.
  auto* mime = new QMimeData;
  mime->setUrls(urls);
  // File managers paste a copy of the files from this flavour.
  QByteArray gnome("copy");
  for (const QUrl& url : urls) gnome += '\n' + url.toEncoded();
  mime->setData(QStringLiteral("x-special/gnome-copied-files"), gnome);
  clipboard->setMimeData(mime);
  co_return true;
}
