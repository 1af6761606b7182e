/*
 * Turns task deadlines, times, descriptions and history into the strings, colours and entries the
 * task screens show. The functions keep no state and take the current moment as an argument, so a
 * caller that passes one `now` to several of them gets texts that agree with each other. Moments
 * are compared directly to decide whether something is overdue, while day names and day counts
 * come from local calendar dates. The activity feed is put together in a fixed order of kinds and
 * not sorted by time.
 */
#include "crm/tasks/crm_task_format.h"

#include "localization/cldr_date_format.h"

#include <QRegularExpression>

namespace {
const QColor kGrey(0xFF5B6470);
const QColor kRed(0xFFC9372C);
const QColor kAmber(0xFFB54708);
const QColor kDark(0xFF3D4550);

QString hhmm(const QDateTime& at) { return formatDatePattern(at, QStringLiteral("HH:mm")); }

// Whole calendar days from `at`'s date to `now`'s date (positive in the past).
qint64 dayGap(const QDateTime& at, const QDateTime& now) {
  // The time of day is dropped before counting: from 23:50 yesterday to 00:10 today is 1, although
  // only twenty minutes passed. A date still to come gives a negative number.
  return at.toLocalTime().date().daysTo(now.toLocalTime().date());
}
}  // namespace

CrmTaskDue crmTaskDue(const std::optional<QDateTime>& deadline, const QDateTime& now) {
  if (!deadline) return {QStringLiteral("No due date"), kGrey};
  const QDateTime local = deadline->toLocalTime();
  const qint64 gap = dayGap(local, now);
  // The exact moment decides whether the task is overdue; the day gap only chooses the wording. At
  // 01:00, a deadline of 23:00 the evening before already reads "1 day overdue".
  if (local < now) {
    // The deadline has passed, so a gap below 1 means it was earlier today, and the time says more
    // than a count of days.
    if (gap < 1) return {QStringLiteral("Overdue ") + hhmm(local), kRed};
    if (gap < 30)
      return {QStringLiteral("%1 %2 overdue").arg(gap).arg(gap == 1 ? "day" : "days"), kRed};
    // A month is a flat 30 days, rounded down: 59 days give "1 month overdue" and 60 give "2
    // months overdue".
    const qint64 months = gap / 30;
    return {QStringLiteral("%1 %2 overdue").arg(months).arg(months == 1 ? "month" : "months"),
            kRed};
  }
  if (gap == 0) return {QStringLiteral("Today ") + hhmm(local), kAmber};
  // The gap runs from the deadline to now, so tomorrow is -1 and not 1.
  if (gap == -1) return {QStringLiteral("Tomorrow ") + hhmm(local), kDark};
  // The year is left out only when it is the current one. On 30 December a deadline of 2 January
  // falls in the next year, so it is shown with its year and without the weekday.
  const bool thisYear = local.date().year() == now.toLocalTime().date().year();
  return {
      formatDatePattern(local, thisYear ? QStringLiteral("EEE d MMM") : QStringLiteral("d MMM y")),
      kDark};
}

CrmTaskColumnLine crmTaskColumnLine(const crm::TaskBoardColumnEntity& column,
                                    const QDateTime& now) {
  int overdue = 0;
  int dueToday = 0;
  // Every card counts, those of the done column too: the line reads the deadlines as they stand.
  for (const auto& card : column.tasks) {
    if (!card.deadline) continue;
    // Overdue is tested first, so a card is counted once: at 10:00, one due at 09:00 today is
    // overdue and not also due today.
    if (*card.deadline < now)
      ++overdue;
    else if (card.deadline->toLocalTime().date() == now.toLocalTime().date())
      ++dueToday;
  }
  QStringList parts;
  if (overdue > 0) parts << QStringLiteral("%1 overdue").arg(overdue);
  if (dueToday > 0) parts << QStringLiteral("%1 due today").arg(dueToday);
  // Cards due after today add to neither number, so a column holding only those also gets this
  // text.
  if (parts.isEmpty()) return {QStringLiteral("Nothing overdue"), false};
  return {parts.join(QStringLiteral(" · ")), overdue > 0};
}

QString crmTaskDeadlineLabel(const QDateTime& deadline, const QDateTime& now) {
  const QDateTime local = deadline.toLocalTime();
  const bool thisYear = local.date().year() == now.toLocalTime().date().year();
  const QString date =
      formatDatePattern(local, thisYear ? QStringLiteral("d MMM") : QStringLiteral("d MMM y"));
  const QTime time = local.time();
  // Only hour and minute are compared, so 23:59:59 counts as all day as well.
  if ((time.hour() == 23 && time.minute() == 59) || (time.hour() == 0 && time.minute() == 0))
    return date + QStringLiteral(", all day");
  return date + QStringLiteral(", ") + hhmm(local);
}

QString crmTaskPlainText(const std::optional<QString>& html) {
  if (!html) return {};
  static const QRegularExpression breaks(QStringLiteral("<br\\s*/?>|</p>|</div>|</li>"),
                                         QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression tags(QStringLiteral("<[^>]+>"));
  static const QRegularExpression manyBreaks(QStringLiteral("\n{3,}"));
  QString text = *html;
  // Line ends must be written before the tags are removed, because nothing would mark them
  // afterwards: "<p>a</p><p>b</p>" becomes "a" and "b" on separate lines.
  text.replace(breaks, QStringLiteral("\n"));
  text.remove(tags);
  // Entities are decoded after the tags are gone, so an escaped "&lt;b&gt;" in the description
  // survives as the visible text "<b>" and is not removed as a tag.
  text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
  text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
  text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
  text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
  // Three or more breaks in a row, as nested closing tags leave behind, shrink to one blank line.
  text.replace(manyBreaks, QStringLiteral("\n\n"));
  return text.trimmed();
}

QString crmTaskWhen(const QDateTime& at, const QDateTime& now) {
  const QDateTime local = at.toLocalTime();
  const QDate day = local.date();
  const QDate today = now.toLocalTime().date();
  if (day == today) return QStringLiteral("Today, ") + hhmm(local);
  if (day.year() == today.year()) return formatDatePattern(local, QStringLiteral("d MMM, HH:mm"));
  return formatDatePattern(local, QStringLiteral("d MMM y, HH:mm"));
}

QString crmTaskCommentKey(const CrmTaskComment& comment) {
  // The prefix keeps comment keys apart from the fixed ones in the feed, such as "completed" or
  // "created".
  return QStringLiteral("comment:") + QString::number(comment.addedAt.toMSecsSinceEpoch());
}

QList<CrmTaskActivityEntry> crmTaskActivity(const crm::TaskEntity& task,
                                            const QList<CrmTaskComment>& comments) {
  QList<CrmTaskActivityEntry> out;
  // Comments go in as they come; their order is the one the caller's list has.
  for (const auto& comment : comments)
    out << CrmTaskActivityEntry{comment.addedAt, QStringLiteral("message"),
                                QStringLiteral("You commented"), crmTaskCommentKey(comment)};
  if (task.completedAt)
    out << CrmTaskActivityEntry{task.completedAt, QStringLiteral("tickCircle"),
                                QStringLiteral("Completed"), QStringLiteral("completed")};
  // The task's own comment stands in only when there is no completion result at all.
  const std::optional<QString> result =
      task.completionResult ? task.completionResult : task.comment;
  // This entry carries no moment, so readers of the feed must allow for an empty `at`. A blank
  // result adds no entry.
  if (result && !result->trimmed().isEmpty())
    out << CrmTaskActivityEntry{std::nullopt, QStringLiteral("documentText"),
                                QStringLiteral("Result: ") + result->trimmed(),
                                QStringLiteral("result")};
  // A task unchanged since it was created has equal moments here and gets no "Updated" entry.
  if (task.modifiedAt && task.modifiedAt != task.createdAt)
    out << CrmTaskActivityEntry{task.modifiedAt, QStringLiteral("edit2"),
                                task.modifiedBy
                                    ? QStringLiteral("Updated by ") + task.modifiedBy->name
                                    : QStringLiteral("Updated"),
                                QStringLiteral("updated")};
  if (task.createdAt)
    out << CrmTaskActivityEntry{task.createdAt, QStringLiteral("plusRoundedIcon"),
                                task.createdBy
                                    ? QStringLiteral("Created by ") + task.createdBy->name
                                    : QStringLiteral("Created"),
                                QStringLiteral("created")};
  return out;
}
