#pragma once
// How a message body is shown: the quoted earlier message folded away (English and Romanian
// attributions, ">" lines, the quote blocks of common mail programs), the HTML cleaned of
// comments, scripts and style sheets, thin coloured spacer cells turned into visible dividers, and
// the rules for what a body may open (links) and load (pictures).
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <optional>

class QImage;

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

// The one way out of a body's document. Its rich-text engine asks for every picture, background
// and style sheet it would load (QTextDocument::loadResource), and each address is answered here:
// our own picture names (the body's pictures, fetched from the web only once the member asks),
// and data: pictures within kMailMaxPictureBytes, are given; anything else (http and https named
// anywhere but a picture, a cid: left unresolved, files, resources, relative addresses) is refused.
inline constexpr const char* kMailPictureScheme = "mail-picture";
inline constexpr qint64 kMailMaxPictureBytes = 10 * 1024 * 1024;
enum class MailResourceVerdict { own, data, refused };
MailResourceVerdict mailResourceVerdict(const QUrl& address);
// What the document is given for `address`: never an empty answer, so the engine never goes on to
// a loader of its own (files, the QML engine's network). A refused picture is one transparent
// pixel, a refused sheet an empty text; `own` draws our own picture names.
QVariant mailResourceAnswer(int type, const QUrl& address,
                            const std::function<QImage(const QUrl&)>& own);
