/*
 * Turns JMAP Email objects into mail entities and converts their bodies between HTML and plain
 * text. mailMessageFrom drives the conversion: it reads fields through member and optText, which
 * treat absent and null alike, and takes the body texts from the functions that pair a part list
 * with bodyValues. Wrongly typed text fields throw JsonTypeError, whereas list entries that are
 * not objects are skipped. The cid functions work on the HTML text separately, to find and replace
 * references to embedded pictures.
 */
#include "mail_data/mail_content.h"

#include <QRegularExpression>
#include <algorithm>

namespace {
// Has static storage so that member can return a reference to it.
const Json kNull;

// Yields null for a missing key and for a value that is not an object, so lookups can be chained
// without checks. The reference points into the caller's object and lasts no longer than it.
const Json& member(const Json& object, const char* key) {
  if (!object.is_object()) return kNull;
  const auto it = object.find(key);
  return it == object.end() ? kNull : *it;
}

std::optional<QString> optText(const Json& object, const char* key) {
  const Json& v = member(object, key);
  if (v.is_null()) return std::nullopt;
  if (!v.is_string())
    throw JsonTypeError(
        QStringLiteral("%1: expected a text, found %2").arg(key, jsonTypeName(v)).toStdString());
  return fromStd(v.get<std::string>());
}

QStringList keysOf(const Json& object) {
  QStringList keys;
  if (object.is_object())
    for (const auto& [k, v] : object.items()) keys << fromStd(k);
  return keys;
}

// An invalid date stands for both missing and unreadable text, which lets the caller fall back
// with a single isValid test.
QDateTime parseMailDate(const std::optional<QString>& text) {
  if (!text) return {};
  QDateTime d = QDateTime::fromString(*text, Qt::ISODateWithMs);
  if (!d.isValid()) d = QDateTime::fromString(*text, Qt::ISODate);
  return d.isValid() ? d.toLocalTime() : QDateTime();
}

// The parts of a body list that have a value, converted where they are HTML, joined by an empty
// line.
QString joinedParts(const Json& email, const char* listKey) {
  const Json& values = member(email, "bodyValues");
  const Json& list = member(email, listKey);
  QStringList out;
  if (!list.is_array()) return {};
  for (const auto& part : list) {
    if (!part.is_object()) continue;
    const auto partId = optText(part, "partId");
    if (!partId) continue;
    // A part holds only an id; its text lives in bodyValues under that id. A part whose text was
    // not delivered is left out and adds no empty paragraph.
    const Json& value = member(values, toStd(*partId).c_str());
    if (!value.is_object()) continue;
    const QString type = optText(part, "type").value_or(QStringLiteral("text/plain"));
    const QString text = optText(value, "value").value_or(QString());
    out << (type == QLatin1String("text/html") ? plainFromHtml(text) : text);
  }
  return out.join(QStringLiteral("\n\n"));
}

// Where `html` next names `needle` ("cid:" and a reference) as a whole address, from `from` on;
// -1 when nowhere.
qsizetype wholeCidAt(const QString& html, const QString& needle, qsizetype from) {
  // A hit counts only if the address ends there. Looking for "cid:img1" in "cid:img10" finds a
  // following 0, so the search moves on; a quote, bracket, space or the end of the text is
  // accepted.
  for (qsizetype pos = html.indexOf(needle, from); pos >= 0; pos = html.indexOf(needle, pos + 1)) {
    const qsizetype end = pos + needle.size();
    if (end == html.size()) return pos;
    const QChar next = html.at(end);
    if (next.isSpace() || QStringView(u"\"')<>").contains(next)) return pos;
  }
  return -1;
}

}  // namespace

bool htmlNamesCid(const QString& html, const QString& reference) {
  // An empty reference is refused, as a bare "cid:" names no picture.
  return !reference.isEmpty() && wholeCidAt(html, QStringLiteral("cid:") + reference, 0) >= 0;
}

QString withCidReplaced(QString html, const QString& reference, const QString& address) {
  if (reference.isEmpty()) return html;
  const QString needle = QStringLiteral("cid:") + reference;
  // Resumes behind the inserted address, so an address that itself contains the needle is not
  // replaced again and the loop ends.
  for (qsizetype pos = wholeCidAt(html, needle, 0); pos >= 0;
       pos = wholeCidAt(html, needle, pos + address.size()))
    html.replace(pos, needle.size(), address);
  return html;
}

bool isEmbeddablePictureType(const QString& type) {
  // Anchored at the start and lower case only: "image/png" matches, while "image/PNG" and a type
  // followed by parameters do not.
  static const QRegularExpression pattern(QStringLiteral("^image/[a-z0-9.+-]+$"));
  return pattern.match(type).hasMatch();
}

QString plainFromHtml(const QString& html) {
  using RE = QRegularExpression;
  // The back-reference makes the closing tag match the opening one, and [\s\S] lets the content
  // run over several lines.
  static const RE hidden(QStringLiteral("<(script|style|head)[^>]*>[\\s\\S]*?</\\1>"),
                         RE::CaseInsensitiveOption);
  static const RE lineBreak(QStringLiteral("<br\\s*/?>"), RE::CaseInsensitiveOption);
  static const RE blockEnd(QStringLiteral("</(p|div|h[1-6]|li|tr|blockquote)>"),
                           RE::CaseInsensitiveOption);
  static const RE listItem(QStringLiteral("<li[^>]*>"), RE::CaseInsensitiveOption);
  static const RE tag(QStringLiteral("<[^>]+>"));
  static const RE reference(QStringLiteral("&#(\\d+);"));
  static const RE blanks(QStringLiteral("[ \\t]+"));
  static const RE emptyLines(QStringLiteral("\\n{3,}"));

  QString text = html;
  // Goes before the general tag removal, which would strip only the tags and leave scripts and
  // styles behind as text.
  text.remove(hidden);
  text.replace(lineBreak, QStringLiteral("\n"));
  // Nested ends pile up: "a</p></div>b" gets four newlines here, and emptyLines later cuts them to
  // two.
  text.replace(blockEnd, QStringLiteral("\n\n"));
  text.replace(listItem, QStringLiteral("\u2022 "));
  text.remove(tag);
  text.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
  // Entities are decoded only after the tags are gone; otherwise "&lt;b&gt;", which is text, would
  // become a tag and vanish.
  text.replace(QLatin1String("&lt;"), QLatin1String("<"));
  text.replace(QLatin1String("&gt;"), QLatin1String(">"));
  text.replace(QLatin1String("&quot;"), QLatin1String("\""));
  text.replace(QLatin1String("&#39;"), QLatin1String("'"));

  if (text.contains(QLatin1String("&#"))) {
    QString out;
    out.reserve(text.size());
    qsizetype last = 0;
    auto it = reference.globalMatch(text);
    while (it.hasNext()) {
      const auto m = it.next();
      // Copies the text between the previous reference and this one; the stretch after the last
      // one is added behind the loop.
      out += QStringView(text).mid(last, m.capturedStart() - last);
      bool ok = false;
      const qint64 code = m.capturedView(1).toLongLong(&ok);
      if (!ok) {
        out += QLatin1Char(' ');  // too many digits to be a number
      } else if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        out += QChar(0xFFFD);  // no character: NUL, a lone surrogate half, beyond Unicode
      } else {
        const char32_t c = char32_t(code);
        // Codes above 0xFFFF need two QChars, which fromUcs4 produces; 128512 becomes a surrogate
        // pair.
        out += QString::fromUcs4(&c, 1);
      }
      last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    text = std::move(out);
  }
  // Last, so that an escaped ampersand ("&amp;lt;" is the text "&lt;") is never decoded twice.
  text.replace(QLatin1String("&amp;"), QLatin1String("&"));

  QStringList lines = text.split(QLatin1Char('\n'));
  // Lines are trimmed before newline runs are shortened, since a line holding only blanks would
  // otherwise split a run and survive as an extra empty line.
  for (auto& line : lines) line = trimMailText(line.replace(blanks, QStringLiteral(" ")));
  text = lines.join(QLatin1Char('\n'));
  text.replace(emptyLines, QStringLiteral("\n\n"));
  return trimMailText(text);
}

// A missing list gives no addresses, but any other value that is not a list throws. An entry
// without an email is kept with an empty one.
QList<MailAddressEntity> mailAddressesFrom(const Json& value) {
  QList<MailAddressEntity> out;
  if (value.is_null()) return out;
  if (!value.is_array())
    throw JsonTypeError(QStringLiteral("addresses: expected a list, found %1")
                            .arg(jsonTypeName(value))
                            .toStdString());
  for (const auto& a : value) {
    if (!a.is_object()) continue;
    out.append(MailAddressEntity{optText(a, "email").value_or(QString()),
                                 optText(a, "name").value_or(QString())});
  }
  return out;
}

QString mailBodyOf(const Json& email) {
  QString text = trimMailText(joinedParts(email, "textBody"));
  // The HTML parts are used only when the text parts are blank after trimming, so a message with
  // an empty plain version still shows its content.
  if (!text.isEmpty()) return text;
  return trimMailText(joinedParts(email, "htmlBody"));
}

bool mailTextIsHtml(const Json& email) {
  const Json& list = member(email, "textBody");
  // The empty case needs its own test, because all_of is true for an empty list.
  if (!list.is_array() || list.empty()) return false;
  return std::all_of(list.begin(), list.end(), [](const Json& part) {
    return part.is_object() && optText(part, "type") == QStringLiteral("text/html");
  });
}

QString mailPreviewFromBody(const Json& email) {
  static const QRegularExpression blanks(QStringLiteral("\\s+"),
                                         QRegularExpression::UseUnicodePropertiesOption);
  QString text = joinedParts(email, "textBody");
  // Whitespace, line breaks included, shrinks to single spaces before the cut, so the 256 are
  // spent on text and not on gaps.
  return trimMailText(text.replace(blanks, QStringLiteral(" "))).left(256);
}

std::optional<QString> mailHtmlOf(const Json& email) {
  const Json& values = member(email, "bodyValues");
  const Json& list = member(email, "htmlBody");
  QStringList out;
  if (list.is_array()) {
    for (const auto& part : list) {
      if (!part.is_object()) continue;
      // htmlBody may also list plain text parts or pictures; these are left out, and so is a part
      // without a type.
      if (optText(part, "type") != QStringLiteral("text/html")) continue;
      const auto partId = optText(part, "partId");
      if (!partId) continue;
      const Json& value = member(values, toStd(*partId).c_str());
      if (!value.is_object()) continue;
      out << optText(value, "value").value_or(QString());
    }
  }
  const QString html = trimMailText(out.join(QLatin1Char('\n')));
  // Blank HTML counts as none, so callers need not test for an empty text as well.
  if (html.isEmpty()) return std::nullopt;
  return html;
}

MailMessageEntity mailMessageFrom(const Json& email, const MailBuildOptions& options,
                                  const MailFolderIndex& folders) {
  const Json& id = member(email, "id");
  if (!id.is_string()) throw JsonTypeError("an Email without a text id");
  MailMessageEntity m;
  m.id = fromStd(id.get<std::string>());
  m.threadId = optText(email, "threadId");

  const QStringList mailboxes = keysOf(member(email, "mailboxIds"));
  // The caller's folder wins only if the message is really in it. Otherwise the first known folder
  // that is not custom is taken, then the first mailbox of any kind; a message in no mailbox gets
  // an empty text.
  if (options.preferredFolderId && mailboxes.contains(*options.preferredFolderId)) {
    m.preferredFolderId = options.preferredFolderId;
  } else {
    QString chosen;
    for (const auto& box : mailboxes) {
      const auto it = folders.constFind(box);
      if (it != folders.cend() && it->kind != MailFolderKind::custom) {
        chosen = box;
        break;
      }
    }
    if (chosen.isEmpty() && !mailboxes.isEmpty()) chosen = mailboxes.first();
    m.preferredFolderId = chosen;
  }

  const auto from = mailAddressesFrom(member(email, "from"));
  if (!from.isEmpty()) m.from = from.first();
  m.to = mailAddressesFrom(member(email, "to"));
  m.cc = mailAddressesFrom(member(email, "cc"));
  m.subject = optText(email, "subject").value_or(QString());
  // Without whole, body and html keep their defaults and the body parts are not read.
  if (options.whole) {
    m.body = mailBodyOf(email);
    m.html = mailHtmlOf(email);
  }
  m.previewText = optText(email, "preview");
  const Json& flag = member(email, "hasAttachment");
  if (!flag.is_null() && !flag.is_boolean()) throw JsonTypeError("hasAttachment: not a boolean");
  m.hasAttachment = flag.is_boolean() && flag.get<bool>();

  // Only the keys are looked at, since JMAP lists a keyword with the value true or not at all.
  const QStringList keywords = keysOf(member(email, "keywords"));
  m.isDraft = keywords.contains(QStringLiteral("$draft"));
  m.isRead = keywords.contains(QStringLiteral("$seen"));
  m.isStarred = keywords.contains(QStringLiteral("$flagged"));
  // Drops the four characters of the prefix: "tag_work" becomes the tag "work".
  for (const auto& k : keywords)
    if (k.startsWith(QLatin1String("tag_"))) m.tags << k.mid(4);

  if (m.threadId) {
    // A thread the caller has no count for is taken to hold just this message.
    m.threadSize = options.threadSizes.value(*m.threadId, 1);
    m.senders = options.senders.value(*m.threadId);
  }

  // The caller's date comes first, then the time of receipt, then the time of sending. The current
  // time is the last resort, so the date is set in every case.
  if (options.date) {
    m.date = *options.date;
  } else {
    QDateTime d = parseMailDate(optText(email, "receivedAt"));
    if (!d.isValid()) d = parseMailDate(optText(email, "sentAt"));
    m.date = d.isValid() ? d : QDateTime::currentDateTime();
  }

  const Json& attachments = member(email, "attachments");
  if (attachments.is_array()) {
    for (const auto& part : attachments) {
      if (!part.is_object()) continue;
      const auto disposition = optText(part, "disposition");
      // An inline part with a cid is a picture the body refers to, so it is not listed; an inline
      // part without one is listed, or the reader could not learn of it.
      if (disposition == QStringLiteral("inline") && optText(part, "cid")) continue;
      MailAttachmentEntity a;
      a.name = optText(part, "name").value_or(QStringLiteral("attachment"));
      a.size = lenientInteger(member(part, "size")).value_or(0);
      m.attachments << a;
    }
  }
  return m;
}
