#pragma once
// Turning JMAP Email objects into MailMessageEntity values: addresses, flags, tags, attachments,
// the preferred folder, the date, and the plain-text and HTML bodies (with a small HTML-to-text
// conversion for mail that has no plain-text part). Readers throw JsonTypeError on values of the
// wrong type.
#include "common/json.h"
#include "mail_domain/entities/mail_entities.h"

#include <QHash>
#include <QMap>

// The folders of the last mailbox read, by id.
using MailFolderIndex = QHash<QString, MailFolderEntity>;

struct MailBuildOptions {
  std::optional<QString> preferredFolderId;
  QHash<QString, qint64> threadSizes;
  QHash<QString, QList<MailAddressEntity>> senders;
  bool whole = false;
  std::optional<QDateTime> date;
};

MailMessageEntity mailMessageFrom(const Json& email, const MailBuildOptions& options,
                                  const MailFolderIndex& folders);
// Addresses of a JSON list; absent or null is none, entries that are not objects are skipped.
QList<MailAddressEntity> mailAddressesFrom(const Json& value);
// The plain text of the message (possibly empty) and its HTML (none when it has none).
QString mailBodyOf(const Json& email);
std::optional<QString> mailHtmlOf(const Json& email);
// Whether the message's text is HTML only (its "textBody" holds HTML parts and nothing else): the
// server's "preview" of such a message may be its HTML source.
bool mailTextIsHtml(const Json& email);
// A list row's preview from the message's body values: the plain text of its "textBody", at most
// 256 characters.
QString mailPreviewFromBody(const Json& email);
// HTML as plain text: scripts and styles dropped, breaks and blocks as line breaks, list items as
// bullets, tags removed, the common entities and decimal references replaced, blanks folded.
QString plainFromHtml(const QString& html);
// Whether a media type may be embedded as a picture (image/ and a plain subtype).
bool isEmbeddablePictureType(const QString& type);
// Whether `html` names the part of Content-ID `reference`: "cid:" and the reference as a whole
// address, ended by a quote, a bracket, a blank or the end (a longer reference that begins with
// it names another part; an empty reference names none).
bool htmlNamesCid(const QString& html, const QString& reference);
// `html` with every address that names that part (as `htmlNamesCid` reads it) made `address`.
QString withCidReplaced(QString html, const QString& reference, const QString& address);
