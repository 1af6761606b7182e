#include "mail/mail_body.h"

#include <QRegularExpression>

namespace {
constexpr auto kUnicode = QRegularExpression::UseUnicodePropertiesOption;
constexpr auto kNoCase = QRegularExpression::CaseInsensitiveOption;

bool isBlank(const QString& text) { return text.trimmed().isEmpty(); }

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
      QStringLiteral("<(?:div|blockquote)[^>]*(?:class=\"[^\"]*(?:gmail_quote|moz-cite-prefix)|"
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
  // Where each element's closing tag was last found (or -2: none after that point).
  qsizetype closeAt[4] = {-1, -1, -1, -1};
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
              .compare(names[i], Qt::CaseInsensitive) == 0) {
        which = i;
        break;
      }
    if (which < 0) continue;
    const qsizetype gt = noComments.indexOf(QLatin1Char('>'), lt + 1);
    if (gt < 0) break;
    if (noComments.mid(lt + 1, gt - lt - 1).contains(QLatin1Char('<'))) continue;
    const QString closing = QStringLiteral("</") + names[which] + QLatin1Char('>');
    if (closeAt[which] == -2) continue;
    if (closeAt[which] <= gt) {
      closeAt[which] = noComments.indexOf(closing, gt + 1, Qt::CaseInsensitive);
      if (closeAt[which] < 0) {
        closeAt[which] = -2;
        continue;
      }
    }
    out += QStringView(noComments).mid(copied, lt - copied);
    copied = closeAt[which] + closing.size();
    at = copied;
  }
  out += QStringView(noComments).mid(copied);
  return mailDividers(out);
}

QString mailDividers(const QString& html) {
  static const QRegularExpression cell(
      QStringLiteral("<td\\b([^>]*)>((?:\\s|&nbsp;|&#160;|<br\\s*/?>)*)</td>"), kNoCase | kUnicode);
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
