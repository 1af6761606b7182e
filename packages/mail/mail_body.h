#pragma once
// How a message body is shown: the quoted earlier message folded away (English and Romanian
// attributions, ">" lines, the quote blocks of common mail programs), the HTML cleaned of
// comments, scripts and style sheets, thin coloured spacer cells turned into visible dividers, and
// the rules for what a body may open (links) and load (pictures).
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

// A body cut where its quote begins; `folded` is empty when nothing is folded.
struct MailBodyParts {
  QString main;
  QString folded;
  bool hasFold = false;
};

MailBodyParts mailSplitPlain(const QString& text);
MailBodyParts mailSplitHtml(const QString& cleanedHtml);
QStringList mailParagraphs(const QString& text);

// Comments, and script, style, head and title elements removed (linear in the length), then the
// spacer cells replaced.
QString mailCleanHtml(const QString& html);
QString mailDividers(const QString& html);

// Links open only as http, https or mailto.
bool mailLinkOpens(const QUrl& url);
// Pictures load only from data:, http and https; never file:, qrc: or a relative address.
bool mailPictureLoads(const QString& address);
bool mailIsSvg(const QString& address);
// The bytes of an RFC 2397 data address (Base64 or percent-encoded); none when malformed.
std::optional<QByteArray> mailDataBytes(const QString& address);
