/*
 * Keeps the list of meetings with unread chats and turns it into rows for QML. Loading replaces
 * the whole list, first at the start and later from a timer that each summary change restarts.
 * Opening a row only emits a signal, while marking one read drops it locally before the service is
 * asked. Coroutines that touch the object after a wait hold a QPointer, because the object may be
 * gone by then.
 */
#include "calendar/unread_meetings.h"

#include "calendar/calendar_services.h"
#include "common/detached_task.h"
#include "conversation/components/meeting_calendar_entries.h"
#include "localization/cldr_date_format.h"

#include <QPointer>

UnreadMeetingsModel::UnreadMeetingsModel(QObject* parent) : QObject(parent) {}

UnreadMeetingsModel::~UnreadMeetingsModel() {
  // Both the watcher and the timer call back into this object, so they are cut before its members
  // go.
  disconnect(summaryWatcher_);
  reloadTimer_.reset();
}

void UnreadMeetingsModel::start() {
  // Can be reached from componentComplete() and from a direct call; a second pass would load twice
  // and lose the first watcher's connection.
  if (started_) return;
  started_ = true;
  detachLogged(load(), "unread meetings load");
  if (const auto& watch = CalendarServices::current().watchUnreadSummary)
    summaryWatcher_ = watch(this, [this] { summaryChanged(); });
}

void UnreadMeetingsModel::summaryChanged() {
  // Assigning a new timer drops the pending one, so the delay counts from the last change.
  reloadTimer_ = Clock::current().start(std::chrono::milliseconds(reloadDelayMs), false,
                                        [this] { detachLogged(load(), "unread meetings load"); });
}

QCoro::Task<void> UnreadMeetingsModel::load() {
  QPointer<UnreadMeetingsModel> self(this);
  if (!CalendarServices::current().hasChatApp()) {
    meetings_.clear();
    emit rowsChanged();
    co_return;
  }
  const GetMeetingsUseCaseParams params{std::nullopt, std::nullopt, true};
  QCoro::Task<Either<MeetingList>> asking = CalendarServices::current().getMeetings(params);
  const Either<MeetingList> answer = co_await std::move(asking);
  // A failed load keeps the rows already shown.
  if (!self || !answer) co_return;
  QList<MeetingEntity> kept;
  // A meeting without a conversation has no chat to mark read, so it gets no row.
  for (const MeetingEntity& m : *answer)
    if (m.conversationId && !m.conversationId->isEmpty()) kept << m;
  self->meetings_ = std::move(kept);
  emit self->rowsChanged();
}

QDateTime UnreadMeetingsModel::nextStart(const MeetingEntity& meeting, const QDateTime& now) {
  // An occurrence counts until it ends: at 09:10 one from 09:00 to 09:30 is still the next, and
  // its start already lies in the past.
  for (const MeetingOccurrenceEntity& time : meeting.times())
    if (time.endsAt > now) return time.startsAt;
  return meeting.nextStartsAt.value_or(meeting.startsAt);
}

QString UnreadMeetingsModel::dayKey(const QDateTime& start, const QDateTime& now) {
  // Both times go to local time first, as the same moment can fall on different dates in two
  // zones.
  const qint64 days = now.toLocalTime().date().daysTo(start.toLocalTime().date());
  if (days == 0) return QStringLiteral("today");
  if (days == 1) return QStringLiteral("tomorrow");
  if (days == -1) return QStringLiteral("yesterday");
  return {};
}

QString UnreadMeetingsModel::badge(qint64 unreadCount) {
  if (unreadCount < 1) return {};
  return unreadCount >= 100 ? QStringLiteral("99+") : QString::number(unreadCount);
}

QVariantList UnreadMeetingsModel::rows() const {
  // Read once, so that all rows are judged against the same moment.
  const QDateTime now = Clock::current().now();
  QVariantList list;
  for (const MeetingEntity& m : meetings_) {
    const QDateTime next = nextStart(m, now).toLocalTime();
    list << QVariantMap{{"id", m.id},
                        {"title", m.title},
                        {"dayKey", dayKey(next, now)},
                        {"dayText", formatDatePattern(next, QStringLiteral("EEE d MMM"))},
                        {"time", formatDatePattern(next, QStringLiteral("HH:mm"))},
                        {"badge", badge(m.unreadCount)}};
  }
  return list;
}

CalendarEntry UnreadMeetingsModel::entryOf(const QString& meetingId) const {
  for (const MeetingEntity& m : meetings_)
    if (m.id == meetingId)
      return MeetingCalendarEntries::nextCalendarEntry(m, CalendarServices::current().ssoId(),
                                                       Clock::current().now());
  return nullptr;
}

void UnreadMeetingsModel::open(const QString& meetingId) {
  const CalendarEntry entry = entryOf(meetingId);
  if (entry) emit opened(entry->id, meetingId);
}

void UnreadMeetingsModel::markReadLater(const QString& meetingId) {
  detachLogged(markRead(meetingId), "unread meeting mark read");
}

// The id is taken by value because the coroutine can outlive the caller's string.
QCoro::Task<void> UnreadMeetingsModel::markRead(QString meetingId) {
  std::optional<QString> conversationId;
  for (const MeetingEntity& m : meetings_)
    if (m.id == meetingId) conversationId = m.conversationId;
  if (!conversationId || conversationId->isEmpty()) co_return;
  // Done before the first wait, so the row is gone when the call returns. The conversation id was
  // copied out above and is still at hand.
  meetings_.removeIf([&](const MeetingEntity& m) { return m.id == meetingId; });
  emit rowsChanged();
  QPointer<UnreadMeetingsModel> self(this);
  const MarkAllConversationsReadUseCaseParams params{QStringList{*conversationId}};
  QCoro::Task<Either<void>> marking = CalendarServices::current().markRead(params);
  const Either<void> result = co_await std::move(marking);
  // The removed row is not put back from memory: a fresh load brings it back if the service still
  // lists it.
  if (!result && self) {
    QCoro::Task<void> reloading = self->load();
    co_await std::move(reloading);
  }
}

#include "moc_unread_meetings.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
