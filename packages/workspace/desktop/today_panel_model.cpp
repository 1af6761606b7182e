/*
 * Turns the process-wide feed into ready-made rows for QML. Every feed change runs rebuild(),
 * which filters, sorts and cuts both lists, then compares the result with a copy of the previous
 * state to decide whether to signal. Dates are sorted into periods by period(), and dueText()
 * words only the rows that are kept.
 */
#include "workspace/desktop/today_panel_model.h"

#include "common/parser.h"
#include "localization/translations.h"
#include "ui_kit/widgets/form_kit.h"

#include <QTimeZone>
#include <QVariantMap>
#include <algorithm>

namespace {

// Limits the rows only: with five due tasks the panel gets three rows while dueCount_ stays 5.
constexpr int kTodayRows = 3;

}  // namespace

TodayPanelModel::TodayPanelModel(QObject* parent) : QObject(parent) {
  const QDateTime now = QDateTime::currentDateTime();
  dateLine_ = systemDateLocale().toString(now.date(), QStringLiteral("dddd, d MMMM"));
  connect(&TodayFeed::instance(), &TodayFeed::changed, this,
          [this] { rebuild(QDateTime::currentDateTime()); });
  // Uses the same instant as the date line, so the two agree even when construction straddles
  // midnight, and the rows are filled before the first read.
  rebuild(now);
}

TodayPanelModel::Period TodayPanelModel::period(const QDateTime& due, const QDateTime& now) {
  if (!due.isValid()) return Period::noDate;
  // Calendar days in the zone of `now`: elapsed seconds / 86400 would be off by one across a
  // daylight-saving night.
  const QDate dueDay = now.timeSpec() == Qt::LocalTime ? due.toLocalTime().date()
                                                       : due.toTimeZone(now.timeZone()).date();
  // Only dates count: at 23:50 a task due at 00:10 is one day ahead and so next, while one due at
  // 08:00 this morning is still today, not overdue.
  const qint64 days = now.date().daysTo(dueDay);
  if (days < 0) return Period::overdue;
  return days == 0 ? Period::today : Period::next;
}

// Every period but overdue is worded as today, so callers pass only tasks already filtered to
// those two.
QString TodayPanelModel::dueText(const TodayTask& task, Period period) {
  const QDateTime due = task.due.toLocalTime();
  if (period == Period::overdue)
    return systemDateLocale().toString(due.date(), QStringLiteral("d MMM"));
  // The leading :: is needed because QObject's own static tr would otherwise hide the global
  // translation function.
  QString text = ::tr(QStringLiteral("today"));
  if (task.hasDueTime) text += u' ' + due.time().toString(QStringLiteral("HH:mm"));
  return text;
}

QString TodayPanelModel::initials(const QString& title) { return FormKit::initials(title); }

void TodayPanelModel::rebuild(const QDateTime& now) {
  const TodayFeed& feed = TodayFeed::instance();
  // The old values are kept before anything is cleared, as the comparison at the end needs them;
  // the list copies are cheap because Qt shares their data.
  const bool hadTasks = hasTasks_, hadChats = hasChats_;
  const int dueBefore = dueCount_, unreadBefore = unreadChatCount_;
  const QVariantList tasksBefore = taskRows_, chatsBefore = chatRows_;

  // An absent list differs from an empty one: absent gives hasTasks false, empty gives hasTasks
  // true with a count of 0.
  hasTasks_ = feed.tasks().has_value();
  taskRows_.clear();
  dueCount_ = 0;
  if (hasTasks_) {
    QList<std::pair<TodayTask, Period>> due;
    for (const TodayTask& task : *feed.tasks()) {
      const Period p = period(task.due, now);
      if (p == Period::overdue || p == Period::today) due.append({task, p});
    }
    // Sorting comes before the cut, so the earliest tasks survive it; being stable, it leaves
    // tasks with equal due times in feed order.
    std::stable_sort(due.begin(), due.end(),
                     [](const auto& a, const auto& b) { return a.first.due < b.first.due; });
    dueCount_ = int(due.size());
    for (const auto& [task, p] : due.mid(0, kTodayRows))
      taskRows_.append(QVariantMap{{QStringLiteral("id"), task.id},
                                   {QStringLiteral("title"), task.title},
                                   {QStringLiteral("inProgress"), task.inProgress},
                                   {QStringLiteral("overdue"), p == Period::overdue},
                                   {QStringLiteral("dueText"), dueText(task, p)},
                                   {QStringLiteral("sourceText"), ::tr(task.sourceTag)}});
  }

  hasChats_ = feed.conversations().has_value();
  chatRows_.clear();
  unreadChatCount_ = 0;
  if (hasChats_) {
    QList<TodayConversation> unread;
    for (const TodayConversation& c : *feed.conversations())
      if (c.unread >= 1 && !c.muted) unread.append(c);
    sortNewestFirst(unread);
    // Counts conversations, not messages: two chats with 5 and 1 unread give 2.
    unreadChatCount_ = int(unread.size());
    for (const TodayConversation& c : unread.mid(0, kTodayRows))
      chatRows_.append(QVariantMap{{QStringLiteral("id"), c.id},
                                   {QStringLiteral("title"), c.title},
                                   {QStringLiteral("initials"), initials(c.title)},
                                   {QStringLiteral("preview"), c.preview},
                                   {QStringLiteral("unread"), c.unread}});
  }
  // The lists change often (every presence or unread change of any conversation) while what the
  // panel shows rarely does: its rows are made again only when they differ.
  if (hadTasks == hasTasks_ && hadChats == hasChats_ && dueBefore == dueCount_ &&
      unreadBefore == unreadChatCount_ && tasksBefore == taskRows_ && chatsBefore == chatRows_)
    return;
  emit changed();
}

#include "moc_today_panel_model.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
