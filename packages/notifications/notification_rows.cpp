#include "notifications/notification_rows.h"

#include "localization/cldr_date_format.h"
#include "localization/translations.h"

#include <QUrl>

QString notificationAppLabel(NotificationApp app) {
  switch (app) {
    case NotificationApp::chat:
      return tr(QStringLiteral("chat"));
    case NotificationApp::crm:
      return QStringLiteral("CRM");
    case NotificationApp::tms:
      return QStringLiteral("TMS");
    case NotificationApp::hrm:
      return QStringLiteral("HRM");
  }
  return {};
}

QString notificationActionKey(NotificationAction action) {
  switch (action) {
    case NotificationAction::reply:
      return QStringLiteral("reply");
    case NotificationAction::callBack:
      return QStringLiteral("notifications_call_back");
    case NotificationAction::openTask:
      return QStringLiteral("notifications_open_task");
    case NotificationAction::openOpportunity:
      return QStringLiteral("notifications_open_opportunity");
    case NotificationAction::openLead:
      return QStringLiteral("notifications_open_lead");
    case NotificationAction::open:
      return QStringLiteral("notifications_open");
  }
  return {};
}

const QRegularExpression& notificationChangePattern() {
  // The values are lazy so that white space before the arrow and at the line end stays outside.
  static const QRegularExpression pattern(
      QStringLiteral("^\\s*[•\\-*]\\s*[^:\\n]+:\\s*(.+?)\\s*(?:⮕|→|->|=>)\\s*(.+?)\\s*$"),
      QRegularExpression::MultilineOption);
  return pattern;
}

std::optional<NotificationApp> notificationAppOf(const QString& category) {
  const QString prefix = category.section(QLatin1Char('_'), 0, 0).toUpper();
  if (prefix == QLatin1String("CRM")) return NotificationApp::crm;
  if (prefix == QLatin1String("TMS") || prefix == QLatin1String("TASK") ||
      prefix == QLatin1String("TASKS"))
    return NotificationApp::tms;
  if (prefix == QLatin1String("HRM")) return NotificationApp::hrm;
  static const QStringList chat{QStringLiteral("CHAT"), QStringLiteral("CONVERSATION"),
                                QStringLiteral("CONVERSATIONS"), QStringLiteral("MESSAGE"),
                                QStringLiteral("MESSAGES")};
  if (chat.contains(prefix)) return NotificationApp::chat;
  return std::nullopt;
}

NotificationKind notificationKindOf(const QString& category, bool hasChange) {
  const QString c = category.toLower();
  if (c.contains(QLatin1String("won"))) return NotificationKind::won;
  if (c.contains(QLatin1String("mention"))) return NotificationKind::mention;
  if (c.contains(QLatin1String("call"))) return NotificationKind::call;
  if (hasChange) return NotificationKind::move;
  if (c.contains(QLatin1String("update")) || c.contains(QLatin1String("status")) ||
      c.contains(QLatin1String("stage")))
    return NotificationKind::move;
  return NotificationKind::info;
}

QString notificationTitleOf(const QString& category) {
  QStringList pieces = category.split(QLatin1Char('_'), Qt::SkipEmptyParts);
  if (pieces.size() > 1 && notificationAppOf(category)) pieces.removeFirst();
  const QString joined = pieces.join(QLatin1Char(' ')).toLower();
  if (joined.isEmpty()) return tr(QStringLiteral("notifications"));
  return joined.left(1).toUpper() + joined.mid(1);
}

std::optional<qint64> notificationDaysAgo(const std::optional<QDateTime>& time,
                                          const QDateTime& now) {
  if (!time || !time->isValid()) return std::nullopt;
  // Calendar dates, not 24-hour spans: a day with a clock change is still one day.
  return time->toLocalTime().date().daysTo(now.toLocalTime().date());
}

NotificationPeriod notificationPeriodOf(const std::optional<QDateTime>& time,
                                        const QDateTime& now) {
  const auto days = notificationDaysAgo(time, now);
  if (!days) return NotificationPeriod::earlier;
  if (*days < 1) return NotificationPeriod::today;
  if (*days == 1) return NotificationPeriod::yesterday;
  if (*days <= 6) return NotificationPeriod::thisWeek;
  return NotificationPeriod::earlier;
}

QString notificationTimeOf(const std::optional<QDateTime>& time, const QDateTime& now,
                           const QString& language) {
  const auto days = notificationDaysAgo(time, now);
  if (!days) return {};
  const QDateTime local = time->toLocalTime();
  QString pattern;
  if (*days <= 1)
    pattern = QStringLiteral("HH:mm");
  else if (*days <= 6)
    pattern = QStringLiteral("EEE HH:mm");
  else if (local.date().year() == now.toLocalTime().date().year())
    pattern = QStringLiteral("d MMM");
  else
    pattern = QStringLiteral("d MMM y");
  return formatDatePattern(local, pattern, language);
}

std::optional<NotificationAction> notificationActionOf(const std::optional<QString>& address) {
  if (!address || address->trimmed().isEmpty()) return std::nullopt;
  const QUrl url(*address, QUrl::StrictMode);
  const QString path = url.isValid() ? url.path() : *address;
  if (path.contains(QLatin1String("/opportunities/"))) return NotificationAction::openOpportunity;
  if (path.contains(QLatin1String("/leads/"))) return NotificationAction::openLead;
  if (path.contains(QLatin1String("/tasks/"))) return NotificationAction::openTask;
  return NotificationAction::open;
}

namespace {
// The six entities the service writes, decoded in one pass. Decoding them one after the other,
// "&amp;" last, gives the same text: no decoded character is "&", so nothing decoded can begin
// another entity, and "&amp;lt;" ends as "&lt;".
QString decodeEntities(const QString& text) {
  static const std::pair<QLatin1StringView, QChar> entities[] = {
      {QLatin1StringView("&nbsp;"), QLatin1Char(' ')},
      {QLatin1StringView("&lt;"), QLatin1Char('<')},
      {QLatin1StringView("&gt;"), QLatin1Char('>')},
      {QLatin1StringView("&quot;"), QLatin1Char('"')},
      {QLatin1StringView("&#39;"), QLatin1Char('\'')},
      {QLatin1StringView("&amp;"), QLatin1Char('&')}};
  if (!text.contains(QLatin1Char('&'))) return text;
  QString out;
  out.reserve(text.size());
  const QStringView view(text);
  qsizetype i = 0;
  while (i < view.size()) {
    const qsizetype amp = view.indexOf(QLatin1Char('&'), i);
    if (amp < 0) break;
    out += view.mid(i, amp - i);
    i = amp + 1;
    QChar decoded = QLatin1Char('&');
    for (const auto& [entity, character] : entities)
      if (view.mid(amp).startsWith(entity)) {
        decoded = character;
        i = amp + entity.size();
        break;
      }
    out += decoded;
  }
  out += view.mid(i);
  return out;
}

// The length of the line-ending tag at `at` ("<br>", "<br/>", "<br />", "</p>", "</div>",
// "</li>", in any case), or 0 when none starts there.
qsizetype lineEndTagAt(QStringView text, qsizetype at) {
  const QStringView rest = text.mid(at);
  if (rest.startsWith(QLatin1StringView("<br"), Qt::CaseInsensitive)) {
    qsizetype i = 3;
    // White space as the markup writes it: ASCII only.
    while (i < rest.size() && QStringView(u" \t\n\v\f\r").contains(rest[i])) ++i;
    if (i < rest.size() && rest[i] == QLatin1Char('/')) ++i;
    return i < rest.size() && rest[i] == QLatin1Char('>') ? i + 1 : 0;
  }
  for (const QLatin1StringView end :
       {QLatin1StringView("</p>"), QLatin1StringView("</div>"), QLatin1StringView("</li>")})
    if (rest.startsWith(end, Qt::CaseInsensitive)) return end.size();
  return 0;
}

// Every line-ending tag made a line break. One pass by hand: a body of a megabyte holds tens of
// thousands of tags, and a pattern's match objects for each cost more than the cleaning itself.
QString breakLines(const QString& body) {
  if (!body.contains(QLatin1Char('<'))) return body;
  const QStringView view(body);
  QString out;
  out.reserve(body.size());
  qsizetype from = 0;
  for (qsizetype lt = view.indexOf(QLatin1Char('<')); lt >= 0;
       lt = view.indexOf(QLatin1Char('<'), lt + 1)) {
    const qsizetype length = lineEndTagAt(view, lt);
    if (length == 0) continue;
    out += view.mid(from, lt - from);
    out += QLatin1Char('\n');
    from = lt + length;
    lt = from - 1;
  }
  out += view.mid(from);
  return out;
}

// Every tag ("<", at least one character that is not ">", then ">") removed, leftmost first, as
// the pattern "<[^>]+>" would: a "<" with no ">" after it is text, and so is "<>".
QString withoutTags(const QString& text) {
  const QStringView view(text);
  QString out;
  out.reserve(text.size());
  qsizetype from = 0;
  qsizetype lt = view.indexOf(QLatin1Char('<'));
  while (lt >= 0) {
    const qsizetype gt = view.indexOf(QLatin1Char('>'), lt + 1);
    if (gt < 0) break;  // no tag can close any more
    if (gt == lt + 1) {
      lt = view.indexOf(QLatin1Char('<'), lt + 1);
      continue;
    }
    out += view.mid(from, lt - from);
    from = gt + 1;
    lt = view.indexOf(QLatin1Char('<'), from);
  }
  if (from == 0) return text;
  out += view.mid(from);
  return out;
}
}  // namespace

ParsedBody parseNotificationBody(const QString& body) {
  static const QRegularExpression heading(
      QStringLiteral("[.\\s]*changes:\\s*$"),
      QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression trailingBlanks(QStringLiteral("[ \\t]+\\n"));
  static const QRegularExpression manyBreaks(QStringLiteral("\\n{3,}"));

  // Line-break tags and the ends of paragraphs, blocks and list items each end a line; then
  // every other tag goes.
  QString text = withoutTags(breakLines(body));
  text = decodeEntities(text);

  ParsedBody parsed;
  const auto& change = notificationChangePattern();
  const QRegularExpressionMatch first = change.match(text);
  if (first.hasMatch()) {
    parsed.oldValue = first.captured(1);
    parsed.newValue = first.captured(2);
    text.remove(first.capturedStart(), first.capturedLength());
    // With the only change line gone, its heading ends the sentence instead.
    if (!change.match(text).hasMatch()) text.replace(heading, QStringLiteral("."));
  }
  text.replace(trailingBlanks, QStringLiteral("\n"));
  text.replace(manyBreaks, QStringLiteral("\n\n"));
  parsed.text = text.trimmed();
  return parsed;
}

NotificationViewItem notificationViewItem(const NotificationEntity& entity, const QDateTime& now,
                                          const QString& language) {
  ParsedBody parsed = parseNotificationBody(entity.body);
  const bool hasChange = parsed.oldValue.has_value() && parsed.newValue.has_value();
  NotificationViewItem item;
  item.id = QString::number(entity.id);
  item.app = notificationAppOf(entity.category);
  item.kind = notificationKindOf(entity.category, hasChange);
  item.period = notificationPeriodOf(entity.sentAt, now);
  item.subject = entity.subject.isEmpty() ? notificationTitleOf(entity.category) : entity.subject;
  item.body = std::move(parsed.text);
  item.time = notificationTimeOf(entity.sentAt, now, language);
  item.action = notificationActionOf(entity.redirectUrl);
  if (hasChange) {
    item.oldValue = std::move(parsed.oldValue);
    item.newValue = std::move(parsed.newValue);
  }
  item.unread = !entity.isRead;
  return item;
}
