#pragma once
// The texts of the task board, the task detail and the task feeds: due texts and their colours,
// a column's overdue line, deadline labels, descriptions as plain text, feed times and the
// activity entries made from a task and the comments written here. Days are counted by calendar
// dates in local time, so a night when the clocks change moves nothing.
#include "crm/tasks/crm_tasks_controller.h"

#include <QColor>

struct CrmTaskDue {
  QString text;
  QColor color;
};
// The card's due text at `now`.
CrmTaskDue crmTaskDue(const std::optional<QDateTime>& deadline, const QDateTime& now);

struct CrmTaskColumnLine {
  QString text;  // "1 overdue · 1 due today", or "Nothing overdue"
  bool overdue = false;
};
// Every card with a deadline counts, finished ones and those of the done column too: the line
// reads the deadlines as they stand.
CrmTaskColumnLine crmTaskColumnLine(const crm::TaskBoardColumnEntity& column, const QDateTime& now);

// "3 Nov, 14:30", "3 Nov 2025, 14:30", or ", all day" for 23:59 and 00:00.
QString crmTaskDeadlineLabel(const QDateTime& deadline, const QDateTime& now);
// A task description's HTML as the detail shows it.
QString crmTaskPlainText(const std::optional<QString>& html);
// "Today, 09:05", "3 Mar, 09:05", "3 Mar 2025, 09:05".
QString crmTaskWhen(const QDateTime& at, const QDateTime& now);

struct CrmTaskActivityEntry {
  std::optional<QDateTime> at;
  QString icon;
  QString text;
  QString key;  // what the entry is ("created", "updated", ...; a comment by when it was added)
};
// The feed of a task: comments (newest first), completion, result, update, creation.
QList<CrmTaskActivityEntry> crmTaskActivity(const crm::TaskEntity& task,
                                            const QList<CrmTaskComment>& comments);
// A comment's row key: a comment is written here and never edited, so its moment names it.
QString crmTaskCommentKey(const CrmTaskComment& comment);
