/*
 * Turns hiring entities into what the views show: texts, colours and property maps. `hrmTaskRow`
 * builds a task's row from the smaller helpers for status, deadline, initials and colour.
 * `HrmTaskRows` wraps it for whole lists and is the one part that carries state from call to call,
 * remembering the last tasks and rows so that unchanged ones are reused. The rest covers
 * applications, their stages and the fields of a candidate, with a neutral or empty answer for
 * values it does not know.
 */
#include "hrm/hrm_format.h"

#include "common/graphemes.h"

#include <QRegularExpression>
#include <QUrl>

namespace hrm {

namespace {
constexpr QRgb kHrmAmber = 0xFFB54708;
constexpr QRgb kHrmBlue = 0xFF2F6FED;
constexpr QRgb kHrmRed = 0xFFC9372C;
constexpr QRgb kHrmGreen = 0xFF0F7B5F;
constexpr QRgb kHrmGrey = 0xFFB5BCC5;
constexpr QRgb kHrmSlate = 0xFF3D4550;
}  // namespace

HrmTaskStatus HrmTaskStatus::of(const TaskEntity& task) {
  // Case and outer spaces do not count: " In_Progress " is read as "in_progress".
  const QString status = task.status.trimmed().toLower();
  using S = HrmTaskStatus;
  if (status == QLatin1String("open") || status == QLatin1String("todo") ||
      status == QLatin1String("to_do"))
    return S{QStringLiteral("To Do"), QColor(kHrmAmber)};
  if (status == QLatin1String("in_progress"))
    return S{QStringLiteral("In progress"), QColor(kHrmBlue)};
  if (status == QLatin1String("overdue")) return S{QStringLiteral("Overdue"), QColor(kHrmRed)};
  if (status == QLatin1String("done") || status == QLatin1String("completed"))
    return S{QStringLiteral("Done"), QColor(kHrmGreen)};
  if (status == QLatin1String("closed")) return S{QStringLiteral("Closed"), QColor(kHrmGreen)};
  // Without a status, the completion time decides between done and to do.
  if (status.isEmpty())
    return task.completedAt ? S{QStringLiteral("Done"), QColor(kHrmGreen)}
                            : S{QStringLiteral("To Do"), QColor(kHrmAmber)};
  // An unknown status is shown as it came, in grey: "on_hold" becomes "On hold". The empty case
  // has returned above, so there is a first letter to raise.
  QString label = status;
  label.replace('_', ' ');
  label[0] = label[0].toUpper();
  return S{label, QColor(kHrmGrey)};
}

QString hrmDateTimeText(const QDateTime& when) {
  return when.toLocalTime().toString(QStringLiteral("dd.MM.yyyy · HH:mm"));
}

QString hrmInitials(const QString& name) { return firstGraphemes(name, 2, LetterCase::upper); }

QColor hrmSeedColor(const QString& seed, const QList<QRgb>& palette) {
  // A hash of our own, so one person keeps one colour from run to run.
  quint32 hash = 2166136261u;
  // FNV-1a steps over UTF-16 units; the unsigned product wraps at 32 bits, which is well defined.
  // An empty seed leaves the start value, and 2166136261 % 6 is 1, so with six colours a task
  // without an owner gets the second one. The palette must not be empty, as its size is the
  // divisor.
  for (const QChar c : seed) {
    hash ^= c.unicode();
    hash *= 16777619u;
  }
  return QColor(palette[qsizetype(hash % quint32(palette.size()))]);
}

const QList<QRgb>& hrmAssigneePalette() {
  // The hash picks by position, so reordering this list or changing its length gives people other
  // colours.
  static const QList<QRgb> palette{0xFF1D4FB8, 0xFF1F7A63, 0xFF9D174D,
                                   0xFFB54708, 0xFF5B21B6, 0xFF0E7490};
  return palette;
}

const QList<QRgb>& hrmCandidatePalette() {
  static const QList<QRgb> palette{0xFF6D28D9, 0xFF1D4FB8, 0xFF1F7A63,
                                   0xFF9D174D, 0xFFB54708, 0xFF0E7490};
  return palette;
}

QString hrmCreatedLine(const TaskEntity& task) {
  const QString name = task.createdBy ? task.createdBy->name.trimmed() : QString();
  // With only a name the line reads "Created · by" and the name; with only a time the name part is
  // left out; with neither it is empty.
  if (!task.createdAt && name.isEmpty()) return {};
  QStringList pieces;
  pieces << (task.createdAt ? QStringLiteral("Created ") + hrmDateTimeText(*task.createdAt)
                            : QStringLiteral("Created"));
  if (!name.isEmpty()) pieces << QStringLiteral("by ") + name;
  return pieces.join(QStringLiteral(" · "));
}

// The row has no "isLast" entry yet: that depends on the place in the list and is added by
// `HrmTaskRows::rowsOf`.
QVariantMap hrmTaskRow(const TaskEntity& task, const QDateTime& now) {
  const HrmTaskStatus status = HrmTaskStatus::of(task);
  QVariantList chips;
  // Blank labels give no chip, so a type, priority or candidate without a name leaves no empty
  // pill.
  const auto chip = [&chips](const QString& label, const char* kind) {
    if (!label.trimmed().isEmpty())
      chips << QVariantMap{{"label", label.trimmed()}, {"kind", QLatin1String(kind)}};
  };
  if (task.type) chip(task.type->name, "type");
  if (task.priority) chip(task.priority->name, "priority");
  if (task.candidate) chip(task.candidate->name, "candidate");
  // Worked out from the deadline and apart from the status, so a row labelled "To Do" can still
  // have a red deadline.
  const bool overdue = hrmOverdue(task, now);
  const QString owner = task.owner ? task.owner->name.trimmed() : QString();
  return {
      {"id", task.id},
      {"title", task.title},
      {"description", task.description.value_or(QString()).trimmed()},
      {"statusLabel", status.label},
      {"statusColor", status.color},
      {"chips", chips},
      {"hasDeadline", task.deadline.has_value()},
      {"deadlineText",
       task.deadline ? hrmDateTimeText(*task.deadline) : QStringLiteral("No deadline")},
      {"deadlineColor", QColor(overdue ? kHrmRed : kHrmSlate)},
      {"assigneeName", owner},
      {"initials", hrmInitials(owner)},
      {"avatarColor", hrmSeedColor(task.owner ? task.owner->id : QString(), hrmAssigneePalette())},
      {"photo", task.owner ? task.owner->photo.value_or(QString()) : QString()},
      {"createdLine", hrmCreatedLine(task)},
      {"candidateId", task.candidate ? task.candidate->id : qint64(-1)},
  };
}

bool hrmOverdue(const TaskEntity& task, const QDateTime& now) {
  // A task without a deadline or with a completion time is not overdue, and one due exactly at
  // `now` is not late yet.
  return task.deadline && !task.completedAt && *task.deadline < now;
}

// Rows are matched with the previous call by position. When a list of 20 grows to 40 with the
// first 20 unchanged, those are reused, row 20 only loses its last mark, and 20 new ones are
// built. A task inserted at the front shifts the others, so they are compared with different tasks
// and rebuilt.
QVariantList HrmTaskRows::rowsOf(const QList<TaskEntity>& tasks, const QDateTime& now) {
  QVariantList rows;
  QList<bool> overdue;
  rows.reserve(tasks.size());
  overdue.reserve(tasks.size());
  for (qsizetype i = 0; i < tasks.size(); ++i) {
    const TaskEntity& task = tasks[i];
    const bool late = hrmOverdue(task, now);
    const bool last = i + 1 == tasks.size();
    QVariant row;
    // The bound comes first because the remembered lists may be shorter than the new one. Lateness
    // is compared as well, since it changes as time passes while the task itself stays equal;
    // without it a deadline would keep its old colour.
    if (i < tasks_.size() && overdue_[i] == late && tasks_[i] == task) {
      row = rows_[i];
      // The map is copied and changed only when the mark differs; otherwise the remembered row
      // goes out untouched.
      if (row.toMap().value(QStringLiteral("isLast")).toBool() != last) {
        QVariantMap changed = row.toMap();
        changed.insert(QStringLiteral("isLast"), last);
        row = changed;
      }
    } else {
      QVariantMap built = hrmTaskRow(task, now);
      built.insert(QStringLiteral("isLast"), last);
      row = built;
    }
    rows << row;
    overdue << late;
  }
  // All three are replaced together and have one length, which is what lets a single bound guard
  // them on the next call.
  tasks_ = tasks;
  overdue_ = std::move(overdue);
  rows_ = rows;
  return rows;
}

QString hrmTasksSubtitle(std::optional<qint64> total) {
  // An unknown total gives the general title, while zero is a known total and reads "0 tasks".
  if (!total) return QStringLiteral("HRM tasks");
  return QString::number(*total) +
         (*total == 1 ? QStringLiteral(" task") : QStringLiteral(" tasks"));
}

QVariantMap hrmApplicationStatus(const QString& status) {
  const QString lower = status.trimmed().toLower();
  const auto chip = [](const QString& label, QRgb background, QRgb foreground) {
    return QVariantMap{
        {"label", label}, {"background", QColor(background)}, {"foreground", QColor(foreground)}};
  };
  if (lower.isEmpty()) return chip(QString(), 0xFFF1F3F5, kHrmSlate);
  if (lower == QLatin1String("active"))
    return chip(QStringLiteral("Active"), 0xFFE7F4EF, 0xFF0B5E48);
  if (lower == QLatin1String("refused"))
    return chip(QStringLiteral("Refused"), 0xFFFDECEA, kHrmRed);
  if (lower == QLatin1String("completed"))
    return chip(QStringLiteral("Completed"), 0xFFEAF0FD, 0xFF1D4FB8);
  // Unknown statuses keep their text in neutral colours. Underscores stay here, unlike in the task
  // status: "on_hold" reads "On_hold".
  QString label = lower;
  label[0] = label[0].toUpper();
  return chip(label, 0xFFF1F3F5, kHrmSlate);
}

QVariantMap hrmTint(const std::optional<QString>& color) {
  static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{6}$"));
  QString rest = color.value_or(QString());
  // The hash sign is optional, so "#1D4FB8" and "1D4FB8" give the same tint. Three-digit forms
  // such as "#FFF" do not match the six digits and fall back to the neutral pair.
  if (const qsizetype at = rest.indexOf('#'); at >= 0) rest.remove(at, 1);
  if (!hex.match(rest).hasMatch())
    return {{"background", QColor(0xFFF1F3F5)}, {"foreground", QColor(kHrmSlate)}};
  // The pattern has already proved six hex digits, so the conversion cannot fail. The background
  // is the same colour at 14% opacity.
  const QColor foreground(QRgb(0xFF000000 | rest.toUInt(nullptr, 16)));
  QColor background = foreground;
  background.setAlphaF(0.14f);
  return {{"background", background}, {"foreground", foreground}};
}

QVariantList hrmPipeline(const HrmApplicationEntity& application) {
  // A negative index means that the current stage is not known; all stages are then "later" with
  // grey lines.
  const qsizetype current = application.currentIndex();
  const qsizetype last = application.stages.size() - 1;
  QVariantList out;
  for (qsizetype i = 0; i <= last; ++i) {
    const char* state = current < 0 || i > current ? "later" : (i == current ? "current" : "done");
    // Each connector is drawn as two halves, the right of one stage and the left of the next, and
    // both must agree. With four stages and current index 1 the states are done, current, later,
    // later; the halves between the first two are dark and those after them grey. The outer ends
    // have no line.
    const char* left = i == 0 ? "none" : (current < i ? "grey" : "dark");
    const char* right = i == last ? "none" : (i < current ? "dark" : "grey");
    out << QVariantMap{{"name", application.stages[i].name},
                       {"number", int(i + 1)},
                       {"state", QLatin1String(state)},
                       {"leftLine", QLatin1String(left)},
                       {"rightLine", QLatin1String(right)}};
  }
  return out;
}

std::optional<HrmLabelEntity> hrmNextStage(const HrmApplicationEntity& application) {
  const qsizetype current = application.currentIndex();
  // No next stage when the current one is unknown or the last: with four stages, index 3 gives 4
  // >= 4.
  if (current < 0 || current + 1 >= application.stages.size()) return std::nullopt;
  return application.stages[current + 1];
}

std::optional<QString> hrmWebAddress(const QString& address) {
  // The lookahead keeps a port from being taken for a scheme: "host:8080" has a digit after the
  // colon, so it is read as a host and gets https in front, while "mailto:someone" is refused.
  static const QRegularExpression otherScheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?!\\d)"));
  const QString trimmed = address.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  // An address that names a scheme of its own leaves only when that scheme is http or https.
  if (!trimmed.startsWith(QLatin1String("http"), Qt::CaseInsensitive) &&
      otherScheme.match(trimmed).hasMatch())
    return std::nullopt;
  const QString withScheme = trimmed.startsWith(QLatin1String("http"), Qt::CaseInsensitive)
                                 ? trimmed
                                 : QStringLiteral("https://") + trimmed;
  // Strict mode rejects malformed input instead of repairing it. The scheme is checked again
  // because the prefix test lets through anything that begins with "http", such as "httpx:".
  const QUrl url(withScheme, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() ||
      (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
    return std::nullopt;
  return url.toString();
}

// A missing or unrecognised value gives an empty text.
QString hrmGenderText(const std::optional<QString>& gender) {
  const QString lower = gender.value_or(QString()).trimmed().toLower();
  if (lower == QLatin1String("male")) return QStringLiteral("Male");
  if (lower == QLatin1String("female")) return QStringLiteral("Female");
  return {};
}

}  // namespace hrm
