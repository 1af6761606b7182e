#include "mail/mail_body.h"

#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocument>
#include <algorithm>
#include <utility>

namespace {
constexpr auto kUnicode = QRegularExpression::UseUnicodePropertiesOption;
constexpr auto kNoCase = QRegularExpression::CaseInsensitiveOption;

bool isBlank(const QString& text) { return text.trimmed().isEmpty(); }

// Whether a tag's name ends at `at`, as a browser reads it: at a blank, '/', '>' or the end.
bool endsName(const QString& html, qsizetype at) {
  return at >= html.size() || html[at].isSpace() || html[at] == u'/' || html[at] == u'>';
}

// Where the end tag of the element `name` begins and where it ends (just past its '>'), found as a
// browser ends a style or script element: "</" and the name in any case, then a blank, '/' or '>',
// then anything up to the next '>'. {-1, -1} when there is none.
std::pair<qsizetype, qsizetype> endTag(const QString& html, QLatin1StringView name,
                                       qsizetype from) {
  const QString open = QStringLiteral("</") + name;
  for (qsizetype at = html.indexOf(open, from, Qt::CaseInsensitive); at >= 0;
       at = html.indexOf(open, at + 1, Qt::CaseInsensitive)) {
    const qsizetype after = at + open.size();
    if (!endsName(html, after)) continue;
    const qsizetype gt = html.indexOf(QLatin1Char('>'), after);
    return {at, gt < 0 ? html.size() : gt + 1};
  }
  return {-1, -1};
}

}  // namespace

MailBodyParts mailSplitPlain(const QString& text) {
  static const QRegularExpression quoteStart(
      QStringLiteral("^(On .{4,200} wrote:|Pe .{4,200} a scris:|>.*)$"),
      QRegularExpression::MultilineOption | kUnicode);
  const auto match = quoteStart.match(text);
  const QString head = match.hasMatch() ? text.left(match.capturedStart()) : text;
  if (isBlank(head)) return {text, {}, false};
  if (!match.hasMatch()) return {text, {}, false};
  return {head, text.mid(match.capturedStart()), true};
}

MailBodyParts mailSplitHtml(const QString& cleanedHtml) {
  static const QRegularExpression quoteStart(
      QStringLiteral("<(?:div|blockquote)[^<>]*(?:class=\"[^\"]*(?:gmail_quote|moz-cite-prefix)|"
                     "type=\"cite\"|id=\"(?:appendonsend|divRplyFwdMsg)\")"),
      kNoCase | kUnicode);
  static const QRegularExpression noise(QStringLiteral("<[^>]*>|&nbsp;|\\s"), kUnicode);
  const auto match = quoteStart.match(cleanedHtml);
  const QString head = match.hasMatch() ? cleanedHtml.left(match.capturedStart()) : cleanedHtml;
  QString rest = head;
  rest.remove(noise);
  if (rest.isEmpty() || !match.hasMatch()) return {cleanedHtml, {}, false};
  return {head, cleanedHtml.mid(match.capturedStart()), true};
}

QStringList mailParagraphs(const QString& text) {
  static const QRegularExpression gap(QStringLiteral("\\n\\s*\\n"), kUnicode);
  QStringList out;
  for (const QString& piece : text.split(gap)) {
    const QString trimmed = piece.trimmed();
    if (!trimmed.isEmpty()) out << trimmed;
  }
  return out;
}

QString mailCleanHtml(const QString& html) {
  // Written as scans rather than lazy patterns: an unclosed comment or element then costs one
  // look to the end, not one per opening, so a long body stays linear.
  QString noComments;
  noComments.reserve(html.size());
  qsizetype at = 0;
  while (at < html.size()) {
    const qsizetype open = html.indexOf(QLatin1String("<!--"), at);
    if (open < 0) break;
    const qsizetype close = html.indexOf(QLatin1String("-->"), open + 4);
    if (close < 0) break;
    noComments += QStringView(html).mid(at, open - at);
    at = close + 3;
  }
  noComments += QStringView(html).mid(at);

  static const QLatin1StringView names[] = {QLatin1StringView("script"), QLatin1StringView("style"),
                                            QLatin1StringView("head"), QLatin1StringView("title")};
  QString out;
  out.reserve(noComments.size());
  // Where each element's end tag was last found, and where it ends (start -2: none after that
  // point).
  std::pair<qsizetype, qsizetype> closeAt[4] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
  at = 0;
  qsizetype copied = 0;
  while (true) {
    const qsizetype lt = noComments.indexOf(QLatin1Char('<'), at);
    if (lt < 0) break;
    at = lt + 1;
    int which = -1;
    for (int i = 0; i < 4; ++i)
      if (QStringView(noComments)
                  .mid(lt + 1, names[i].size())
                  .compare(names[i], Qt::CaseInsensitive) == 0 &&
          endsName(noComments, lt + 1 + names[i].size())) {
        which = i;
        break;
      }
    if (which < 0) continue;
    const qsizetype gt = noComments.indexOf(QLatin1Char('>'), lt + 1);
    if (gt < 0) break;
    if (noComments.mid(lt + 1, gt - lt - 1).contains(QLatin1Char('<'))) continue;
    if (closeAt[which].first == -2) continue;
    if (closeAt[which].first <= gt) {
      closeAt[which] = endTag(noComments, names[which], gt + 1);
      if (closeAt[which].first < 0) {
        closeAt[which].first = -2;
        continue;
      }
    }
    out += QStringView(noComments).mid(copied, lt - copied);
    copied = closeAt[which].second;
    at = copied;
  }
  out += QStringView(noComments).mid(copied);
  return mailDividers(out);
}

QString mailDividers(const QString& html) {
  static const QRegularExpression cell(
      QStringLiteral("<td\\b([^<>]*)>((?:\\s|&nbsp;|&#160;|<br\\s*/?>)*)</td>"),
      kNoCase | kUnicode);
  static const QRegularExpression widthOf(
      QStringLiteral("(?:^|[;\\s\"])width\\s*[:=]\\s*\"?\\s*(\\d+(?:\\.\\d+)?)(?:px)?"),
      kNoCase | kUnicode);
  static const QRegularExpression colourOf(
      QStringLiteral("(?:background(?:-color)?\\s*:\\s*([^;\"]*)|bgcolor\\s*=\\s*\"?([^\"\\s>]*))"),
      kNoCase | kUnicode);
  if (!html.contains(QLatin1String("<td"), Qt::CaseInsensitive)) return html;
  QString out;
  qsizetype at = 0;
  for (auto it = cell.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    out += QStringView(html).mid(at, m.capturedStart() - at);
    at = m.capturedEnd();
    const QString attributes = m.captured(1);
    const auto w = widthOf.match(attributes);
    const auto c = colourOf.match(attributes);
    const QString colour = c.hasMatch()
                               ? (c.capturedStart(1) >= 0 ? c.captured(1) : c.captured(2)).trimmed()
                               : QString();
    const double width = w.hasMatch() ? w.captured(1).toDouble() : -1;
    if (!w.hasMatch() || width > 4 || colour.isEmpty()) {
      out += m.captured();
      continue;
    }
    QString written;
    if (width < 1) {
      written = QStringLiteral("1");
    } else {
      written = QString::number(width, 'g', 16);
      if (!written.contains(QLatin1Char('.'))) written += QStringLiteral(".0");
    }
    out +=
        QStringLiteral("<td style=\"border-left:%1px solid %2;padding:0;width:%1px\">&nbsp;</td>")
            .arg(written, colour);
  }
  out += QStringView(html).mid(at);
  return out;
}

namespace {
// Elements dropped whole (their tags; any text between them stays text): each names something to
// load or a place to resolve addresses against, and none of them is drawn by the rich-text engine.
bool droppedElement(const QString& name) {
  static const QSet<QString> names{"base",     "link",   "meta",  "iframe", "frame",
                                   "frameset", "object", "embed", "applet", "audio",
                                   "video",    "source", "track", "input",  "image"};
  return names.contains(name);
}

bool droppedAttribute(const QString& name) {
  return name == QLatin1String("background") || name == QLatin1String("srcset") ||
         name == QLatin1String("dynsrc") || name == QLatin1String("lowsrc") ||
         name == QLatin1String("poster") || name.startsWith(QLatin1String("on"));
}

bool isControl(char16_t c) {
  return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || (c >= 0x7F && c <= 0x9F);
}

// Numeric and the common named entities; anything else stays as written.
QString decodedEntities(const QString& text) {
  if (!text.contains(QLatin1Char('&'))) return text;
  static const QHash<QString, QChar> named{{"amp", u'&'},  {"lt", u'<'},    {"gt", u'>'},
                                           {"quot", u'"'}, {"apos", u'\''}, {"nbsp", QChar(0xA0)}};
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const qsizetype semi = text[i] == u'&' ? text.indexOf(QLatin1Char(';'), i + 1) : -1;
    if (semi < 0 || semi - i > 10) {
      out += text[i];
      continue;
    }
    const QString body = text.mid(i + 1, semi - i - 1);
    bool ok = false;
    uint code = 0;
    if (body.startsWith(QLatin1Char('#')))
      code = body.size() > 1 && (body[1] == u'x' || body[1] == u'X') ? body.mid(2).toUInt(&ok, 16)
                                                                     : body.mid(1).toUInt(&ok, 10);
    if (ok) {
      // A control character or a lone surrogate spelled as an entity is dropped like a raw one.
      const bool drawn = code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF) &&
                         !(code <= 0xFFFF && isControl(char16_t(code)));
      if (drawn) out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
      i = semi;
    } else if (const auto it = named.constFind(body.toLower()); it != named.constEnd()) {
      out += *it;
      i = semi;
    } else {
      out += text[i];
    }
  }
  return out;
}

// A style attribute without the declarations that could name an address. Escapes and entities
// that survive decoding could spell one in a way the check cannot read: such a style goes whole.
std::optional<QString> inertStyle(const QString& raw) {
  const QString style = decodedEntities(raw);
  if (style.contains(QLatin1Char('\\')) || style.contains(QLatin1Char('&'))) return std::nullopt;
  QStringList kept;
  for (const QString& declaration : style.split(QLatin1Char(';'))) {
    const QString lower = declaration.toLower();
    if (lower.trimmed().isEmpty() || lower.contains(QLatin1String("url")) ||
        lower.contains(QLatin1String("image")))
      continue;
    kept << declaration.trimmed();
  }
  if (kept.isEmpty()) return std::nullopt;
  return kept.join(QLatin1Char(';'));
}

QString attributeValue(const QString& value) {
  QString out = value;
  out.replace(QLatin1Char('"'), QLatin1String("&quot;"));
  out.replace(QLatin1Char('<'), QLatin1String("&lt;"));
  out.replace(QLatin1Char('>'), QLatin1String("&gt;"));
  return out;
}

bool nameChar(QChar c) {
  return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':' || c == u'.';
}

bool isName(const QString& name) {
  return !name.isEmpty() && std::all_of(name.begin(), name.end(), nameChar);
}

// A decoded value written back into an attribute.
QString decodedValue(const QString& value) {
  QString out = value;
  out.replace(QLatin1Char('&'), QLatin1String("&amp;"));
  return attributeValue(out);
}

// A quoted value longer than this ends the tag as text: it keeps the scan of a crafted body linear
// enough, and no real attribute comes near it (data pictures are far shorter in practice).
constexpr qsizetype kMaxTagLength = 4 * 1024 * 1024;

struct Tag {
  QString name;  // lower case
  bool closing = false;
  bool selfClosing = false;
  QList<std::pair<QString, QString>> attributes;  // name (lower case), raw value
  qsizetype end = 0;                              // just past the '>'
};

// Reads the tag at `at` (a '<'): quotes are honoured as the rich-text engine honours them, so the
// tag seen here is the tag it would see. None when it is no tag (it is then text).
std::optional<Tag> readTag(const QString& html, qsizetype at) {
  Tag tag;
  qsizetype i = at + 1;
  const qsizetype n = html.size();
  if (i < n && html[i] == u'/') {
    tag.closing = true;
    ++i;
  }
  const qsizetype nameStart = i;
  while (i < n && nameChar(html[i])) ++i;
  if (i == nameStart || !html[nameStart].isLetter()) return std::nullopt;
  tag.name = html.mid(nameStart, i - nameStart).toLower();
  while (i < n) {
    if (i - at > kMaxTagLength) return std::nullopt;
    const QChar c = html[i];
    if (c == u'>') {
      tag.end = i + 1;
      return tag;
    }
    if (c == u'<') return std::nullopt;
    if (c.isSpace()) {
      ++i;
      continue;
    }
    if (c == u'/') {
      tag.selfClosing = true;
      ++i;
      continue;
    }
    tag.selfClosing = false;
    const qsizetype attrStart = i;
    while (i < n && !html[i].isSpace() && html[i] != u'=' && html[i] != u'>' && html[i] != u'<' &&
           html[i] != u'/')
      ++i;
    if (i == attrStart) {  // a stray quote or '=' : skip it as the engine does
      ++i;
      continue;
    }
    const QString name = html.mid(attrStart, i - attrStart).toLower();
    while (i < n && html[i].isSpace()) ++i;
    QString value;
    if (i < n && html[i] == u'=') {
      ++i;
      while (i < n && html[i].isSpace()) ++i;
      if (i < n && (html[i] == u'"' || html[i] == u'\'')) {
        const qsizetype close = html.indexOf(html[i], i + 1);
        if (close < 0 || close - at > kMaxTagLength) return std::nullopt;
        value = html.mid(i + 1, close - i - 1);
        i = close + 1;
      } else {
        const qsizetype valueStart = i;
        while (i < n && !html[i].isSpace() && html[i] != u'>' && html[i] != u'<') ++i;
        value = html.mid(valueStart, i - valueStart);
      }
    }
    tag.attributes.append({name, value});
  }
  return std::nullopt;
}

// The tag as written back: normalised quoting, the dropped attributes gone.
QString writtenTag(const Tag& tag) {
  if (tag.closing) return QStringLiteral("</") + tag.name + QLatin1Char('>');
  QString out = QLatin1Char('<') + tag.name;
  for (const auto& [name, raw] : tag.attributes) {
    if (droppedAttribute(name) || !isName(name)) continue;
    QString value = raw;
    if (name == QLatin1String("style")) {
      const auto style = inertStyle(raw);
      if (!style) continue;
      value = *style;
    }
    out +=
        QLatin1Char(' ') + name + QStringLiteral("=\"") + attributeValue(value) + QLatin1Char('"');
  }
  if (tag.selfClosing) out += QLatin1Char('/');
  return out + QLatin1Char('>');
}

QString plainAttribute(const Tag& tag, QLatin1StringView name) {
  for (const auto& [attribute, raw] : tag.attributes)
    if (attribute == name) return decodedEntities(raw);
  return {};
}

void walk(const QString& source, MailRichTemplate& out) {
  QString html;
  html.reserve(source.size());
  for (const QChar c : source)
    if (!isControl(c.unicode())) html += c;
  QString piece;
  piece.reserve(html.size());
  const qsizetype n = html.size();
  qsizetype at = 0;
  while (at < n) {
    const qsizetype lt = html.indexOf(QLatin1Char('<'), at);
    if (lt < 0) {
      piece += QStringView(html).mid(at);
      break;
    }
    piece += QStringView(html).mid(at, lt - at);
    if (QStringView(html).mid(lt, 4) == QLatin1String("<!--")) {
      const qsizetype close = html.indexOf(QLatin1String("-->"), lt + 4);
      if (close < 0) break;  // an unclosed comment hides the rest, as it would in any reader
      at = close + 3;
      continue;
    }
    if (lt + 1 < n && (html[lt + 1] == u'!' || html[lt + 1] == u'?')) {
      // Looked for only up to the next '<', so a run of unclosed openings stays linear.
      const qsizetype next = html.indexOf(QLatin1Char('<'), lt + 1);
      const qsizetype gt =
          QStringView(html).mid(lt + 1, next < 0 ? -1 : next - lt - 1).indexOf(QLatin1Char('>'));
      if (gt >= 0) {
        at = lt + 1 + gt + 1;  // a declaration or processing instruction: nothing to draw
        continue;
      }
      piece += QLatin1String("&lt;");
      at = lt + 1;
      continue;
    }
    const auto tag = readTag(html, lt);
    if (!tag) {
      piece += QLatin1String("&lt;");
      at = lt + 1;
      continue;
    }
    at = tag->end;
    if (droppedElement(tag->name)) continue;
    if (tag->name == QLatin1String("img") && !tag->closing) {
      MailPictureTag picture;
      picture.source = plainAttribute(*tag, QLatin1StringView("src")).trimmed();
      picture.alt = plainAttribute(*tag, QLatin1StringView("alt"));
      Tag rest = *tag;
      rest.selfClosing = false;
      rest.attributes.removeIf([](const auto& a) {
        return a.first == QLatin1String("src") || a.first == QLatin1String("alt");
      });
      const QString written = writtenTag(rest);
      picture.attributes = written.mid(4, written.size() - 5);
      out.pieces << piece;
      piece.clear();
      out.pictures << picture;
      continue;
    }
    piece += writtenTag(*tag);
  }
  out.pieces << piece;
}
}  // namespace

QString mailInertHtml(const QString& html) {
  MailRichTemplate t;
  walk(html, t);
  QString out = t.pieces.value(0);
  for (qsizetype i = 0; i < t.pictures.size(); ++i) {
    const MailPictureTag& p = t.pictures[i];
    out += QStringLiteral("<img src=\"%1\" alt=\"%2\"%3>")
               .arg(decodedValue(p.source), decodedValue(p.alt), p.attributes);
    out += t.pieces.value(i + 1);
  }
  return out;
}

MailRichTemplate mailRichTemplate(const QString& html) {
  MailRichTemplate t;
  walk(html, t);
  return t;
}

bool mailPictureIsRemote(const QString& address) {
  return mailPictureLoads(address) &&
         !address.trimmed().startsWith(QLatin1String("data:"), Qt::CaseInsensitive);
}

bool mailLinkOpens(const QUrl& url) {
  if (!url.isValid() || url.isRelative()) return false;
  const QString scheme = url.scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
         scheme == QLatin1String("mailto");
}

bool mailPictureLoads(const QString& address) {
  const QString lower = address.trimmed().toLower();
  if (lower.startsWith(QLatin1String("data:"))) return true;
  const QUrl url(address.trimmed(), QUrl::StrictMode);
  if (!url.isValid() || url.isRelative() || url.host().isEmpty()) return false;
  const QString scheme = url.scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool mailIsSvg(const QString& address) {
  const QString lower = address.toLower();
  if (lower.startsWith(QLatin1String("data:image/svg"))) return true;
  const QUrl url(lower, QUrl::StrictMode);
  if (!url.isValid()) return false;
  return url.path().endsWith(QLatin1String(".svg"));
}

std::optional<QByteArray> mailDataBytes(const QString& address) {
  if (!address.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) return std::nullopt;
  const qsizetype comma = address.indexOf(QLatin1Char(','));
  if (comma < 0) return std::nullopt;
  const QString meta = address.mid(5, comma - 5);
  const QByteArray payload = address.mid(comma + 1).toLatin1();
  if (meta.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive)) {
    auto decoded = QByteArray::fromBase64Encoding(
        payload, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    return *decoded;
  }
  return QByteArray::fromPercentEncoding(payload);
}

MailResourceVerdict mailResourceVerdict(const QUrl& address) {
  const QString scheme = address.scheme().toLower();
  if (scheme == QLatin1String(kMailPictureScheme)) return MailResourceVerdict::own;
  if (scheme == QLatin1String("data") &&
      address.toString(QUrl::FullyEncoded).size() <= kMailMaxPictureBytes * 4 / 3 + 256)
    return MailResourceVerdict::data;
  return MailResourceVerdict::refused;
}

QVariant mailResourceAnswer(int type, const QUrl& address,
                            const std::function<QImage(const QUrl&)>& own) {
  if (type != QTextDocument::ImageResource) return QString();  // an empty style sheet or page
  QImage image;
  switch (mailResourceVerdict(address)) {
    case MailResourceVerdict::own:
      if (own) image = own(address);
      break;
    case MailResourceVerdict::data:
      if (const auto bytes = mailDataBytes(address.toString(QUrl::FullyEncoded));
          bytes && bytes->size() <= kMailMaxPictureBytes)
        image = QImage::fromData(*bytes);
      break;
    case MailResourceVerdict::refused:
      break;
  }
  if (image.isNull()) {
    // A picture that may not load takes no room; an empty answer would send the engine on to
    // its own loaders.
    image = QImage(1, 1, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
  }
  return image;
}
