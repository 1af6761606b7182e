/*
 * Answers the "link" method with what the clipboard holds at that moment, gathered from several
 * formats into one map. The Mozilla format is asked first for address and title, and the more
 * general formats fill in what it lacks.
 */
#include "clipboard_channel.h"

#include "common/host/host_channel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringDecoder>
#include <QUrl>

namespace {
// Firefox and its kin copy a link as "text/x-moz-url": the address, a newline, the title (UTF-16).
QStringList mozUrl(const QMimeData* data) {
  const QString format = QStringLiteral("text/x-moz-url");
  if (!data->hasFormat(format)) return {};
  const QByteArray bytes = data->data(format);
  QString text;
  // The byte order is read off the first character, which is ASCII in an address: "h" is 68 00 in
  // little-endian and 00 68 in big-endian. An odd length, or no zero in the first two bytes, means
  // UTF-8.
  if (bytes.size() >= 2 && bytes.size() % 2 == 0 && (bytes.at(1) == 0 || bytes.at(0) == 0)) {
    auto decoder =
        QStringDecoder(bytes.at(1) == 0 ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
    text = decoder(bytes);
  } else {
    text = QString::fromUtf8(bytes);
  }
  // Terminating zeros would otherwise stay attached to the last line.
  text.remove(QChar(0));
  return text.split(QLatin1Char('\n'));
}
}  // namespace

QVariantMap clipboardLink(const QMimeData* data) {
  // The three keys are present in every answer; a flavour not found stays a null value.
  QVariantMap link{{QStringLiteral("html"), QVariant()},
                   {QStringLiteral("url"), QVariant()},
                   {QStringLiteral("title"), QVariant()}};
  if (!data) return link;
  if (data->hasHtml()) link[QStringLiteral("html")] = data->html();
  const QStringList moz = mozUrl(data);
  // Splitting an empty text still gives one empty line, so the address itself is tested, not just
  // the list.
  if (!moz.isEmpty() && !moz.first().trimmed().isEmpty())
    link[QStringLiteral("url")] = moz.first().trimmed();
  else if (data->hasUrls() && !data->urls().isEmpty())
    link[QStringLiteral("url")] = data->urls().first().toString();
  if (moz.size() > 1 && !moz.at(1).trimmed().isEmpty())
    link[QStringLiteral("title")] = moz.at(1).trimmed();
  else if (data->hasFormat(QStringLiteral("public.url-name")))
    link[QStringLiteral("title")] =
        QString::fromUtf8(data->data(QStringLiteral("public.url-name")));
  return link;
}

void registerClipboardChannel(HostMessenger& messenger) {
  messenger.setHandler(
      HostMessenger::Side::Host, QStringLiteral("tarvo/clipboard"),
      [](const QString& method, const QVariant&, auto reply) {
        if (method != QLatin1String("link")) return reply(HostReply::notImplemented());
        reply(HostReply::success(clipboardLink(QGuiApplication::clipboard()->mimeData())));
      });
}
