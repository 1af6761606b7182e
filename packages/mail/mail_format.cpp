/*
 * Turns mail values into what the screens show: date texts, sizes, file looks, marked search hits,
 * avatar colours and icon drawings. The date functions for groups, lists and the reader all start
 * from `mailDayDistance`, so they agree on where one day ends and the next begins. The highlighter
 * gets its words from `mailSearchWords`, and the icon role that `mailFileKind` returns is a key of
 * the table in `mailIconPaths`, whose paths `mailIconSvg` then wraps into a document. Nothing here
 * changes between calls; the static tables are filled once, on first use.
 */
#include "mail/mail_format.h"

#include "common/stable_hash.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

// The conversion to local time must come before the date is taken: 23:30 UTC on 4 May is already 5
// May two hours east, and counts as that day.
qint64 mailDayDistance(const QDateTime& date, const QDate& today) {
  return date.toLocalTime().date().daysTo(today);
}

// The tests run from near to far and the first hit wins. With today 10 May 2024, 4 May (6 days) is
// "This week", 3 May (7 days) is "This month", 28 April is "April" and a day in December 2023 is
// "December 2023". "This week" therefore means the last seven days, not the calendar week, and can
// reach back into the previous month.
QString mailDateGroup(const QDateTime& date, const QDate& today) {
  const qint64 days = mailDayDistance(date, today);
  if (days < 0) return QStringLiteral("Upcoming");
  if (days == 0) return QStringLiteral("Today");
  if (days == 1) return QStringLiteral("Yesterday");
  if (days < 7) return QStringLiteral("This week");
  const QDate day = date.toLocalTime().date();
  const QLocale locale;
  // The year is tested before the month, or May of last year would pass for "This month".
  if (day.year() != today.year()) return locale.toString(day, QStringLiteral("MMMM yyyy"));
  if (day.month() == today.month()) return QStringLiteral("This month");
  return locale.toString(day, QStringLiteral("MMMM"));
}

// Shortens the date as far as it stays unambiguous: the time for today, the weekday for the six
// days before, then day and month, and the year only when it differs.
QString mailListDate(const QDateTime& date, const QDate& today) {
  const qint64 days = mailDayDistance(date, today);
  const QDateTime local = date.toLocalTime();
  const QLocale locale;
  if (days == 0) return locale.toString(local, QStringLiteral("HH:mm"));
  // Below seven days no weekday name can occur twice. Future dates fail `days > 0` and are written
  // as a date, since a bare "Mon" would read as the past one.
  if (days > 0 && days < 7) return locale.toString(local, QStringLiteral("ddd"));
  if (local.date().year() == today.year()) return locale.toString(local, QStringLiteral("d MMM"));
  return locale.toString(local, QStringLiteral("d MMM yyyy"));
}

// Uses the same steps as `mailListDate`, but each form also carries the time.
QString mailReaderDate(const QDateTime& date, const QDate& today) {
  const qint64 days = mailDayDistance(date, today);
  const QDateTime local = date.toLocalTime();
  const QLocale locale;
  if (days == 0) return QStringLiteral("Today, ") + locale.toString(local, QStringLiteral("HH:mm"));
  if (days > 0 && days < 7) return locale.toString(local, QStringLiteral("ddd HH:mm"));
  if (local.date().year() == today.year())
    return locale.toString(local, QStringLiteral("d MMM, HH:mm"));
  return locale.toString(local, QStringLiteral("d MMM yyyy, HH:mm"));
}

QString mailFullDate(const QDateTime& date) {
  return QLocale().toString(date.toLocalTime(), QStringLiteral("ddd, d MMM yyyy, HH:mm"));
}

QString mailDetailsDate(const QDateTime& date) {
  return QLocale().toString(date.toLocalTime(), QStringLiteral("dddd, d MMM yyyy, HH:mm"));
}

// Units are decimal and the unit is chosen from the unrounded byte count: 999 is "999 B", 1499 is
// "1 KB", 1500 is "2 KB" and 2345678 is "2.3 MB".
QString mailFileSize(qint64 bytes) {
  if (bytes < 1000) return QString::number(bytes) + QStringLiteral(" B");
  if (bytes < 1000000)
    return QString::number(static_cast<qint64>(std::round(static_cast<double>(bytes) / 1000.0))) +
           QStringLiteral(" KB");
  return QString::number(static_cast<double>(bytes) / 1000.0 / 1000.0, 'f', 1) +
         QStringLiteral(" MB");
}

// The text after the last dot decides, in lower case: "Plan.PDF" is looked up as "pdf". A name
// without a dot, or ending in one, has an empty extension and gets the neutral look at the end, as
// does an extension that is not in the table.
MailFileKind mailFileKind(const QString& fileName) {
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  const QString ext = dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
  struct Row {
    QStringList exts;
    const char* icon;
    QRgb color;
  };
  // Extensions must be written in lower case and without the dot to be found. Icons must be roles
  // that `mailIconPaths` knows, and colours are 0xAARRGGBB, so a new row needs the leading FF to
  // be opaque.
  static const QList<Row> rows{
      {{"pdf"}, "file", 0xFFB91C1C},
      {{"doc", "docx", "txt", "md", "rtf", "odt"}, "fileText", 0xFF1D4ED8},
      {{"xls", "xlsx", "csv", "ods"}, "fileGrid", 0xFF047857},
      {{"ppt", "pptx"}, "file", 0xFFC2410C},
      {{"png", "jpg", "jpeg", "gif", "webp", "svg", "heic"}, "picture", 0xFF6D28D9},
      {{"zip", "rar", "7z"}, "file", 0xFFB45309},
  };
  if (!ext.isEmpty())
    for (const auto& row : rows)
      if (row.exts.contains(ext))
        return {QString::fromLatin1(row.icon), QColor::fromRgba(row.color)};
  return {QStringLiteral("file"), QColor::fromRgba(0xFF5B6675)};
}

QStringList mailSearchWords(const QString& search) {
  // With Unicode properties on, `\s` also splits at blanks such as the no-break space, which
  // pasted text often contains.
  static const QRegularExpression blanks(QStringLiteral("\\s+"),
                                         QRegularExpression::UseUnicodePropertiesOption);
  QStringList words;
  // One-letter words are dropped because they would mark nearly every text: "a plan" leaves only
  // "plan". Skipping empty parts covers a search made of blanks alone.
  for (const QString& w : search.trimmed().split(blanks, Qt::SkipEmptyParts))
    if (w.size() > 1) words << w;
  return words;
}

// Searches the raw text and escapes the pieces afterwards. Escaping first would let a search for
// "amp" hit inside "&amp;" and break the entity.
QString mailHighlighted(const QString& text, const QString& search) {
  const QStringList words = mailSearchWords(search);
  if (words.isEmpty()) return text.toHtmlEscaped();
  QStringList escaped;
  // What was typed is meant literally: without this, "c++" would be read as a pattern.
  for (const QString& w : words) escaped << QRegularExpression::escape(w);
  const QRegularExpression any(
      escaped.join(QLatin1Char('|')),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
  QString out;
  qsizetype at = 0;
  // `at` is the end of the last hit, so each round adds the unmarked text before the hit and then
  // the hit itself. For "a<plan b" and the word "plan" this gives "a&lt;", the marked "plan", and
  // " b" from the line after the loop.
  for (auto it = any.globalMatch(text); it.hasNext();) {
    const auto m = it.next();
    out += text.mid(at, m.capturedStart() - at).toHtmlEscaped();
    out +=
        QStringLiteral("<span style=\"background-color:#ffedd5;color:#0b1420;font-weight:600\">") +
        m.captured().toHtmlEscaped() + QStringLiteral("</span>");
    at = m.capturedEnd();
  }
  out += text.mid(at).toHtmlEscaped();
  return out;
}

QColor mailAvatarColor(const QString& email) {
  // The index is the hash modulo 8, so the palette must keep eight entries; changing their order
  // gives addresses other colours.
  static const QRgb palette[8] = {0xFF1D4ED8, 0xFF6D28D9, 0xFF57534E, 0xFF475569,
                                  0xFF9A3412, 0xFFA21CAF, 0xFF0E7490, 0xFF047857};
  // Over the lower-cased UTF-8: the same colour in every run of the program.
  return QColor::fromRgba(palette[stableHash(email.toLower().toUtf8()) % 8]);
}

QStringList mailIconPaths(const QString& role) {
  // Each string of a role becomes its own path element. The roles are a contract with callers:
  // `mailFileKind` and the folder rows of the page model name them as plain text, so a renamed
  // role silently draws nothing.
  static const QHash<QString, QStringList> icons{
      {"inbox",
       {"M2.25 13.5h3.86a2.25 2.25 0 0 1 2.01 1.24l.27.52a2.25 2.25 0 0 0 2.01 1.24h3.2a2.25 2.25 0 "
        "0 0 2.01-1.24l.27-.52a2.25 2.25 0 0 1 2.01-1.24h3.86",
        "M2.25 13.5V18A2.25 2.25 0 0 0 4.5 20.25h15A2.25 2.25 0 0 0 21.75 18v-4.5l-2.9-7.2A2.25 "
        "2.25 0 0 0 16.76 5H7.24a2.25 2.25 0 0 0-2.09 1.3L2.25 13.5z"}},
      {"star",
       {"M11.48 3.5a.56.56 0 0 1 1.04 0l2.12 5.11 5.52.44c.5.04.7.66.32.99l-4.2 3.6 1.28 5.38a.56.56 "
        "0 0 1-.84.61L12 16.77l-4.72 2.86a.56.56 0 0 1-.84-.61l1.28-5.38-4.2-3.6a.56.56 0 0 1 "
        ".32-.99l5.52-.44 2.12-5.11z"}},
      {"file",
       {"M14 2.25H6.75A1.5 1.5 0 0 0 5.25 3.75v16.5a1.5 1.5 0 0 0 1.5 1.5h10.5a1.5 1.5 0 0 0 "
        "1.5-1.5V7.5L14 2.25z",
        "M14 2.25V7.5h4.75"}},
      {"fileText",
       {"M14 2.25H6.75A1.5 1.5 0 0 0 5.25 3.75v16.5a1.5 1.5 0 0 0 1.5 1.5h10.5a1.5 1.5 0 0 0 "
        "1.5-1.5V7.5L14 2.25z",
        "M14 2.25V7.5h4.75", "M8.25 12h7.5M8.25 15h7.5M8.25 18h4.5"}},
      {"fileGrid",
       {"M14 2.25H6.75A1.5 1.5 0 0 0 5.25 3.75v16.5a1.5 1.5 0 0 0 1.5 1.5h10.5a1.5 1.5 0 0 0 "
        "1.5-1.5V7.5L14 2.25z",
        "M14 2.25V7.5h4.75", "M8.25 11.25h7.5v7.5h-7.5zM8.25 15h7.5M12 11.25v7.5"}},
      {"picture",
       {"M3.75 4.5h16.5v15H3.75z", "M3.75 16.5l4.5-4.5 3.75 3.75 2.25-2.25 6 6",
        "M15.75 8.25a1.125 1.125 0 1 0 0 .01"}},
      {"clock", {"M12 21a9 9 0 1 0 0-18 9 9 0 0 0 0 18z", "M12 7.5V12l3 2.25"}},
      {"send",
       {"M6 12 3.27 3.13A59.77 59.77 0 0 1 21.49 12 59.77 59.77 0 0 1 3.27 20.88L6 12z",
        "M6 12h7.5"}},
      {"archive",
       {"M3.75 4.5h16.5v3.75H3.75z",
        "M5.25 8.25v10.5a1.5 1.5 0 0 0 1.5 1.5h10.5a1.5 1.5 0 0 0 "
        "1.5-1.5V8.25",
        "M9.75 12h4.5"}},
      {"spam",
       {"M8.25 3h7.5L21 8.25v7.5L15.75 21h-7.5L3 15.75v-7.5L8.25 3z", "M12 7.5v5.25",
        "M12 16.25v.01"}},
      {"trash",
       {"M4.5 6.75h15", "M9.75 6.75V4.5h4.5v2.25",
        "M6 6.75l.9 12.6a1.5 1.5 0 0 0 1.5 1.4h7.2a1.5 1.5 0 0 0 1.5-1.4l.9-12.6",
        "M10 10.5v6M14 10.5v6"}},
      {"folder",
       {"M2.25 6.75A1.5 1.5 0 0 1 3.75 5.25h5.1l2.1 2.25h9.3a1.5 1.5 0 0 1 1.5 1.5v9.75a1.5 1.5 0 "
        "0 1-1.5 1.5H3.75a1.5 1.5 0 0 1-1.5-1.5V6.75z"}},
      {"folderMove",
       {"M2.25 6.75A1.5 1.5 0 0 1 3.75 5.25h5.1l2.1 2.25h9.3a1.5 1.5 0 0 1 1.5 1.5v9.75a1.5 1.5 0 "
        "0 1-1.5 1.5H3.75a1.5 1.5 0 0 1-1.5-1.5V6.75z",
        "M9 13.5h6M12.75 11.25 15 13.5l-2.25 2.25"}},
      {"envelope", {"M3 6.75h18v10.5H3z", "M3 6.75l9 6.75 9-6.75"}},
      {"envelopeOpen", {"M3 9.75 12 4.5l9 5.25v9.75H3z", "M3 9.75l9 6 9-6"}},
      {"tag",
       {"M3 3.75v6.4l9.6 9.6a1.5 1.5 0 0 0 2.12 0l5.03-5.03a1.5 1.5 0 0 0 0-2.12L10.15 3H3.75",
        "M7.5 7.5v.01"}},
      {"more", {"M12 6v.01M12 12v.01M12 18v.01"}},
      {"close", {"M6 6l12 12M18 6 6 18"}},
      {"reply", {"M9 15 3 9l6-6", "M3 9h10.5a7.5 7.5 0 0 1 7.5 7.5V21"}},
      {"replyAll", {"M11 15 5 9l6-6", "M7 15 1 9l6-6", "M5 9h9a7.5 7.5 0 0 1 7.5 7.5V21"}},
      {"forward", {"M15 15l6-6-6-6", "M21 9H10.5A7.5 7.5 0 0 0 3 16.5V21"}},
      {"check", {"M5 12.5l4.5 4.5L19 7.5"}},
      {"dash", {"M6 12h12"}},
      {"search", {"M10.5 18a7.5 7.5 0 1 0 0-15 7.5 7.5 0 0 0 0 15z", "M21 21l-5.2-5.2"}},
      {"searchOff",
       {"M10.5 18a7.5 7.5 0 1 0 0-15 7.5 7.5 0 0 0 0 15z", "M21 21l-5.2-5.2",
        "M8 8l5 5M13 8l-5 5"}},
      {"filter", {"M4 7h16M7 12h10M10 17h4"}},
      {"refresh",
       {"M4.5 12a7.5 7.5 0 0 1 13-5.1L19.5 9", "M19.5 4.5V9H15",
        "M19.5 12a7.5 7.5 0 0 1-13 5.1L4.5 15", "M4.5 19.5V15H9"}},
      {"paperclip",
       {"M18.4 11.1l-6.9 6.9a4.5 4.5 0 0 1-6.4-6.4l7.4-7.4a3 3 0 0 1 4.2 4.2l-7.4 7.4a1.5 1.5 0 0 "
        "1-2.1-2.1l6.9-6.9"}},
      {"bubbles", {"M7.5 9.75h6M7.5 12.75h3", "M3 5.25h15v10.5H9l-4.5 3.75v-3.75H3z"}},
      {"pen",
       {"M16.86 4.49l2.65 2.65", "M7.5 16.5l1-3.5 8.36-8.51a1.87 1.87 0 0 1 2.65 2.65L11 15.5z",
        "M18 14v4.5a1.5 1.5 0 0 1-1.5 1.5h-11A1.5 1.5 0 0 1 4 18.5v-11A1.5 1.5 0 0 1 5.5 6H10"}},
      {"sliders", {"M4 6h10M18 6h2M4 12h4M12 12h8M4 18h12M20 18h0", "M16 4v4M10 10v4M18 16v4"}},
      {"panelClose", {"M3.75 4.5h16.5v15H3.75z", "M9 4.5v15", "M15 9.75 12.75 12 15 14.25"}},
      {"panelOpen", {"M3.75 4.5h16.5v15H3.75z", "M9 4.5v15", "M13 9.75 15.25 12 13 14.25"}},
      {"chevronDown", {"M6 9l6 6 6-6"}},
      {"chevronUp", {"M6 15l6-6 6 6"}},
      {"chevronUpDown", {"M8 9l4-4 4 4", "M8 15l4 4 4-4"}},
      {"plus", {"M12 5v14M5 12h14"}},
      {"menu", {"M4 6h16M4 12h16M4 18h16"}},
      {"back", {"M15 6l-6 6 6 6"}},
      {"padlock", {"M6.75 10.5h10.5v9.75H6.75z", "M8.25 10.5V7.5a3.75 3.75 0 0 1 7.5 0v3"}},
      {"download", {"M12 4.5v10.5", "M7.5 10.5 12 15l4.5-4.5", "M4.5 19.5h15"}},
      {"copy", {"M8.25 8.25h11.25v11.25H8.25z", "M15.75 8.25V4.5H4.5v11.25h3.75"}},
      {"dots", {"M6 12h.01M12 12h.01M18 12h.01"}},
  };
  return icons.value(role);
}

QByteArray mailIconSvg(const QStringList& paths, const QColor& color, bool filled) {
  // Two digits with zero padding are needed per channel: a red of 5 must give "05", or the colour
  // would have too few digits.
  const QString rgb = QStringLiteral("#%1%2%3")
                          .arg(color.red(), 2, 16, QLatin1Char('0'))
                          .arg(color.green(), 2, 16, QLatin1Char('0'))
                          .arg(color.blue(), 2, 16, QLatin1Char('0'));
  // The "#rrggbb" form has no alpha, so it goes into separate opacity attributes: alpha 128
  // becomes 0.501961.
  const QString opacity = QString::number(color.alpha() / 255.0);
  QString svg = QStringLiteral(
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" "
                    "stroke=\"%1\" stroke-opacity=\"%2\" fill-opacity=\"%2\" stroke-width=\"1.5\" "
                    "stroke-linecap=\"round\" stroke-linejoin=\"round\" fill=\"%3\">")
                    .arg(rgb, opacity, filled ? rgb : QStringLiteral("none"));
  for (const QString& d : paths) svg += QStringLiteral("<path d=\"%1\"/>").arg(d);
  svg += QStringLiteral("</svg>");
  return svg.toUtf8();
}
