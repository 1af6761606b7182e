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

// The body with nothing left that the rich-text engine would load or treat as ours: control
// characters (other than tab and line breaks) dropped with the text around them kept; base, link,
// meta, frame and object elements dropped; background and srcset attributes dropped; style
// declarations naming an address (url(...), image-set) or written with escapes dropped. Pictures
// are then left to <img> alone, which the picture factory handles. Linear in the length.
QString mailInertHtml(const QString& html);

// A body cut at its pictures: `pieces` holds the text between them (one more piece than
// pictures), so the picture list is indexed only by position, never by anything in the text.
struct MailPictureTag {
  QString source;      // entities decoded, trimmed
  QString alt;         // entities decoded
  QString attributes;  // the img element's other attributes, kept
};
struct MailRichTemplate {
  QStringList pieces;
  QList<MailPictureTag> pictures;
};
MailRichTemplate mailRichTemplate(const QString& inertHtml);

// Whether a picture address is fetched from the network (http, https), which waits for the member;
// data: pictures (cid: ones arrive as data:) show at once.
bool mailPictureIsRemote(const QString& address);

// Links open only as http, https or mailto.
bool mailLinkOpens(const QUrl& url);
// Pictures load only from data:, http and https; never file:, qrc: or a relative address.
bool mailPictureLoads(const QString& address);
bool mailIsSvg(const QString& address);
// The bytes of an RFC 2397 data address (Base64 or percent-encoded); none when malformed.
std::optional<QByteArray> mailDataBytes(const QString& address);
