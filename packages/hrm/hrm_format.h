#pragma once
// How hiring values read on screen: task statuses and their colours, task rows, initials and
// avatar colours, tag tints, the application's status chip, the stage strip and the candidate's
// contact links. Pure functions of the values, so the tables of cases test them directly.
#include "hrm_domain/entities.h"

#include <QColor>
#include <QVariantMap>

namespace hrm {

struct HrmTaskStatus {
  QString label;
  QColor color;
  static HrmTaskStatus of(const TaskEntity& task);
};

// "dd.MM.yyyy · HH:mm" in local time.
QString hrmDateTimeText(const QDateTime& when);
// The initials of the first two words, each its first character upper-cased.
QString hrmInitials(const QString& name);
// A stable entry of `palette` for `seed`.
QColor hrmSeedColor(const QString& seed, const QList<QRgb>& palette);
// The palettes of the task rows' assignees and of the candidate page's avatars.
const QList<QRgb>& hrmAssigneePalette();
const QList<QRgb>& hrmCandidatePalette();

// One task row: id, title, description (trimmed, empty for none), statusLabel, statusColor,
// chips ([{label, kind: "type"|"priority"|"candidate"}]), hasDeadline, deadlineText,
// deadlineColor, assigneeName (empty for "—"), initials, avatarColor, photo, createdLine,
// candidateId (-1 without candidate).
QVariantMap hrmTaskRow(const TaskEntity& task, const QDateTime& now);
// Whether the task's deadline has passed at `now` while the task is not completed.
bool hrmOverdue(const TaskEntity& task, const QDateTime& now);

// The rows of a task list, kept between builds: a task equal to the one at its place last time,
// and as overdue as it was then, keeps its row, so a page that arrives formats only its own
// tasks. Each row is `hrmTaskRow`'s with "isLast" on the last one.
class HrmTaskRows {
public:
  QVariantList rowsOf(const QList<TaskEntity>& tasks, const QDateTime& now);

private:
  QList<TaskEntity> tasks_;
  QList<bool> overdue_;
  QVariantList rows_;
};

// "Created 05.03.2024 · 10:00 · by Ann", "Created · by Ann", ...; empty when there is no line.
QString hrmCreatedLine(const TaskEntity& task);

// The tasks page's subtitle: "HRM tasks" before any count, else "1 task", "3 tasks".
QString hrmTasksSubtitle(std::optional<qint64> total);

// The application status chip: {label, background, foreground}; empty label for an empty status.
QVariantMap hrmApplicationStatus(const QString& status);
// A tag's tint: {background, foreground} from "#rrggbb", else the neutral tint.
QVariantMap hrmTint(const std::optional<QString>& color);
// The stage strip: per stage {name, number, state: "done"|"current"|"later", leftLine, rightLine
// ("none"|"dark"|"grey")}.
QVariantList hrmPipeline(const HrmApplicationEntity& application);
// The stage after the current one, none when there is no current stage or it is the last.
std::optional<HrmLabelEntity> hrmNextStage(const HrmApplicationEntity& application);

// An address the service gave, only as http or https: a bare address gets "https://" in front;
// any other scheme gives none.
std::optional<QString> hrmWebAddress(const QString& address);
// "Male"/"Female" for those words in any letter case; empty otherwise.
QString hrmGenderText(const std::optional<QString>& gender);

}  // namespace hrm
