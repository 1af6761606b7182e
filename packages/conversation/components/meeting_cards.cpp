/*
 * Turns meeting entities into the values the conversation's cards draw, and runs the member's
 * actions on them. The free functions hold no state; the two QObject models keep what their card
 * or link shows and emit changed() after altering it. An answer tapped on the card or in the sheet
 * opened from it goes through MeetingInvitationModel::rsvp, while a sheet opened from the "see"
 * link sends its answers directly. Coroutines can outlive the object that started them, so they
 * check a QPointer after waiting, before they touch members or show a message.
 */
#include "conversation/components/meeting_cards.h"

#include "calendar_kit/mobile_event_sheet.h"
#include "chat_kit/rows/chat_row.h"
#include "common/detached_task.h"
#include "conversation/components/meeting_calendar_entries.h"
#include "desktop/app_router.h"
#include "localization/cldr_date_format.h"
#include "localization/translations.h"

#include <QPointer>
#include <array>

namespace SystemEventRow {

namespace {
// The payload's "meeting_id" as text: a text as it is, a whole number in digits.
QString meetingIdOf(const Json& payload) {
  if (!payload.is_object()) return {};
  const auto it = payload.find("meeting_id");
  if (it == payload.end()) return {};
  if (it->is_string()) return QString::fromStdString(it->get<std::string>());
  if (it->is_number_integer()) return QString::number(it->get<qint64>());
  // A whole number stored as a floating one still reads as an id: 42.0 becomes "42". Seventeen
  // significant digits are enough to tell any two doubles apart.
  if (it->is_number()) return QString::number(it->get<double>(), 'g', 17);
  return {};
}
}  // namespace

Choice choose(const MessageEntity& message) {
  if (!message.systemEvent) return {};
  switch (message.systemEvent->type) {
    case SystemEventType::call:
      return {Shape::call, {}};
    case SystemEventType::meetingScheduled: {
      // An attached meeting wins over an id in the payload, as the card can then be drawn without
      // loading anything.
      if (message.meeting) return {Shape::invitation, {}};
      const QString id = meetingIdOf(message.systemEvent->payload);
      if (!id.isEmpty()) return {Shape::scheduled, id};
      // With neither a meeting nor a usable id, the default Choice makes the row a line of text.
      return {};
    }
    default:
      return {};
  }
}

QString shapeName(Shape shape) {
  switch (shape) {
    case Shape::call:
      return QStringLiteral("call");
    case Shape::invitation:
      return QStringLiteral("invitation");
    case Shape::scheduled:
      return QStringLiteral("scheduled");
    case Shape::text:
      break;
  }
  // Reached by Shape::text and by a value outside the enum. As the switch has no default, a
  // compiler can warn when a new shape lacks its case.
  return QStringLiteral("text");
}

}  // namespace SystemEventRow

namespace MeetingNotesCard {

QString clock(const Duration& duration) {
  // Integer division drops the rest of a second: 59,999 ms is 59 s and shows as "0:59".
  const qint64 seconds = duration.milliseconds / 1000;
  const qint64 hours = seconds / 3600;
  // The minutes within the hour: 3725 s is 62 whole minutes, and 62 % 60 leaves 2.
  const qint64 minutes = (seconds / 60) % 60;
  const QString secondsText = QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
  // Minutes get a leading zero only behind an hour: 3725 s gives "1:02:05", 125 s gives "2:05".
  if (hours > 0)
    return QStringLiteral("%1:%2:%3")
        .arg(hours)
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(secondsText);
  return QString::number(minutes) + QLatin1Char(':') + secondsText;
}

QString metaLine(const MeetingNotesEntity& notes) {
  QStringList parts;
  if (notes.duration) parts << clock(*notes.duration);
  // A count of zero is left out just like a missing one.
  if (notes.people && *notes.people > 0)
    parts << Translations::instance().plural(QStringLiteral("meeting_notes_people"), *notes.people);
  return parts.join(QStringLiteral(" · "));
}

bool expandable(const MeetingNotesEntity& notes) {
  // size() counts UTF-16 units, so many emoji count as two. An overview of exactly 160 does not
  // make the card expandable.
  return notes.hasDetails() || notes.overview.size() > 160;
}

QString trailing(const MeetingActionItemEntity& item) {
  QStringList parts;
  if (item.ownerName) parts << *item.ownerName;
  if (item.due) parts << *item.due;
  return parts.join(QStringLiteral(" · "));
}

std::optional<MeetingNotesEntity> notesOf(const QVariantMap& metadata) {
  const QVariant value = metadata.value(ChatRowKeys::meetingNotes);
  // The exact type is compared because value<>() on a missing or different value would give a
  // default-built entity, and the row would draw an empty notes card.
  if (value.metaType() != QMetaType::fromType<MeetingNotesEntity>()) return std::nullopt;
  return value.value<MeetingNotesEntity>();
}

namespace {
QVariantMap bullet(const QString& text, const QString& after = {}) {
  return {{QStringLiteral("text"), text}, {QStringLiteral("trailing"), after}};
}
QVariantMap section(const char* heading, const QVariantList& bullets) {
  return {{QStringLiteral("heading"), tr(QString::fromLatin1(heading))},
          {QStringLiteral("bullets"), bullets}};
}
}  // namespace

// Builds the sections in a fixed order and leaves out those without bullets, so the card never
// gets a heading with nothing below it. Topics travel apart from the sections, as they have a
// start time and a summary.
QVariantMap view(const MeetingNotesEntity& notes) {
  QVariantList sections;
  const auto plain = [](const QStringList& texts) {
    QVariantList list;
    for (const QString& text : texts) list << bullet(text);
    return list;
  };
  if (!notes.decisions.isEmpty())
    sections << section("meeting_notes_decisions", plain(notes.decisions));
  if (!notes.actionItems.isEmpty()) {
    QVariantList items;
    for (const auto& item : notes.actionItems) items << bullet(item.text, trailing(item));
    sections << section("meeting_notes_action_items", items);
  }
  if (!notes.openQuestions.isEmpty())
    sections << section("meeting_notes_open_questions", plain(notes.openQuestions));
  QVariantList topics;
  // A topic without a start still gets the key, with an empty text, so every topic map has the
  // same shape.
  for (const auto& topic : notes.topics)
    topics << QVariantMap{{QStringLiteral("start"), topic.start ? clock(*topic.start) : QString()},
                          {QStringLiteral("title"), topic.title},
                          {QStringLiteral("summary"), topic.summary}};
  // Until the notes are ready, "preparing" is true and "expandable" stays false, even if some
  // sections are already filled.
  return {{QStringLiteral("title"), notes.title},
          {QStringLiteral("meta"), metaLine(notes)},
          {QStringLiteral("preparing"), !notes.isReady()},
          {QStringLiteral("overview"), notes.overview},
          {QStringLiteral("expandable"), notes.isReady() && expandable(notes)},
          {QStringLiteral("sections"), sections},
          {QStringLiteral("topics"), topics}};
}

}  // namespace MeetingNotesCard

namespace MeetingInvitationCard {

QString whenText(const CalendarEntryViewItem& entry) {
  // The date is written for the start only; the end adds just its time of day.
  QString text = formatDatePattern(entry.startsAt, QStringLiteral("EEE dd.MM")) +
                 QStringLiteral(" · ") + formatDatePattern(entry.startsAt, QStringLiteral("HH:mm"));
  if (entry.endsAt)
    text += QLatin1Char('-') + formatDatePattern(*entry.endsAt, QStringLiteral("HH:mm"));
  return text;
}

namespace {
bool isMine(const MeetingInvitationEntity& invitation, const std::optional<QString>& myId) {
  // An invitation without a user is never the member's own, and nobody's is when no one is signed
  // in.
  return myId && invitation.user && invitation.user->ssoId == *myId;
}
}  // namespace

QString answersLine(const MeetingEntity& meeting, const std::optional<QString>& myId,
                    std::optional<CalendarRsvp> mine) {
  // Going, maybe, not going, no answer.
  std::array<int, 4> counts{};
  for (const auto& invitation : meeting.guestInvitations()) {
    // The member's own answer comes from `mine`, not from the meeting, so the line changes on the
    // tap, before the service has confirmed anything.
    const std::optional<CalendarRsvp> answer =
        isMine(invitation, myId) ? mine : calendarRsvpFromValue(invitation.response);
    // The enum value is the index, and no answer goes to slot 3. With the member's `mine`
    // accepted, one other guest accepted and one declined, the counts are {2, 0, 1, 0} and the
    // line has two parts.
    ++counts[answer ? std::size_t(*answer) : 3];
  }
  // In the order of the slots above: accepted, tentative, declined, then no answer. Reordering
  // either side would put counts under the wrong words.
  static const std::array<const char*, 4> keys{"meeting_going_count", "meeting_maybe_count",
                                               "meeting_not_going_count", "meeting_no_reply_count"};
  QStringList parts;
  for (std::size_t i = 0; i < counts.size(); ++i)
    if (counts[i] > 0) parts << tr(QString::fromLatin1(keys[i]), {QString::number(counts[i])});
  return parts.join(QStringLiteral(" · "));
}

QVariantList avatars(const MeetingEntity& meeting) {
  QVariantList list;
  for (const auto& invitation : meeting.guestInvitations()) {
    if (list.size() == 3) break;
    list << QVariantMap{
        {QStringLiteral("name"), MeetingCalendarEntries::guestName(invitation)},
        {QStringLiteral("photo"),
         invitation.user ? invitation.user->photoUrl.value_or(QString()) : QString()}};
  }
  return list;
}

std::optional<CalendarRsvp> answerOf(const MeetingEntity& meeting,
                                     const std::optional<QString>& myId) {
  if (!myId) return std::nullopt;
  const auto invitation = meeting.invitationOf(*myId);
  if (!invitation) return std::nullopt;
  return calendarRsvpFromValue(invitation->response);
}

MeetingEntity answered(MeetingEntity meeting, const QString& myId, CalendarRsvp answer,
                       const QDateTime& at) {
  // Works on the by-value copy, so the caller's meeting stays as it was. Without an invitation for
  // this id the copy comes back unchanged.
  for (auto& invitation : meeting.invitations)
    if (invitation.user && invitation.user->ssoId == myId) {
      invitation.response = calendarRsvpValue(answer);
      invitation.respondedAt = at;
    }
  return meeting;
}

}  // namespace MeetingInvitationCard

// ---- The event sheet ----

void openMeetingSheet(CalendarEntry entry, QPointer<QObject> alive,
                      std::function<QCoro::Task<bool>(CalendarRsvp)> onRsvp) {
  // The entry is copied into the lambda here, before the last statement moves it into the sheet.
  auto onJoin = [entry, alive = std::move(alive)] {
    AppRouter::back();
    // The entry and the pointer are passed as parameters, not captured: parameters are copied into
    // the coroutine's frame, whereas captures live in the lambda object, which may be gone once
    // the coroutine resumes.
    detachLogged(
        [](CalendarEntry entry, QPointer<QObject> alive) -> QCoro::Task<void> {
          QCoro::Task<bool> joining = CalendarEntryMeeting::joinMeeting(entry);
          const bool joined = co_await std::move(joining);
          // A failed join is reported only while the opener still exists.
          if (alive && !joined)
            AppRouter::showSnackBar(QStringLiteral("meeting_join_failed"), true);
        }(entry, alive),
        "joining a meeting from its sheet");
  };
  detachLogged(MobileEventSheet::open(std::move(entry), onJoin, std::move(onRsvp)),
               "a meeting's event sheet");
}

// ---- The invitation card ----

namespace {
// The sheet's answers run as a free coroutine: the sheet holding the callback may close first.
QCoro::Task<bool> answerThroughCard(QPointer<MeetingInvitationModel> card, CalendarRsvp answer) {
  // The card may be destroyed between opening the sheet and the tap; then nothing is sent. No
  // second check is needed after the wait, as the card is not touched again here.
  if (!card) co_return false;
  QCoro::Task<bool> sending = card->rsvp(answer);
  const bool ok = co_await std::move(sending);
  co_return ok;
}
}  // namespace

MeetingInvitationModel::MeetingInvitationModel(QObject* parent) : QObject(parent) {}

QVariant MeetingInvitationModel::meetingValue() const {
  return meeting_ ? QVariant::fromValue(*meeting_) : QVariant();
}

void MeetingInvitationModel::setMeeting(const QVariant& value) {
  // A value of another type, an unset one included, is ignored, and the card keeps the meeting it
  // has.
  if (value.metaType() != QMetaType::fromType<MeetingEntity>()) return;
  MeetingEntity next = value.value<MeetingEntity>();
  // Setting an equal meeting again emits nothing, which spares the bindings a needless refresh.
  if (meeting_ && *meeting_ == next) return;
  meeting_ = std::move(next);
  // While an answer is on its way the card keeps showing it.
  if (!busy_)
    answer_ = MeetingInvitationCard::answerOf(*meeting_, MeetingActions::current().ssoId());
  emit changed();
}

// Worked out anew on each read, because the next occurrence depends on the current time. Null
// without a meeting or without occurrences, so callers check it before use.
CalendarEntry MeetingInvitationModel::entry() const {
  if (!meeting_) return nullptr;
  return MeetingCalendarEntries::nextCalendarEntry(*meeting_, MeetingActions::current().ssoId(),
                                                   QDateTime::currentDateTime());
}

QString MeetingInvitationModel::title() const { return meeting_ ? meeting_->title : QString(); }

QString MeetingInvitationModel::whenText() const {
  const CalendarEntry e = entry();
  return e ? MeetingInvitationCard::whenText(*e) : QString();
}

QVariantList MeetingInvitationModel::avatars() const {
  return meeting_ ? MeetingInvitationCard::avatars(*meeting_) : QVariantList();
}

QString MeetingInvitationModel::answersText() const {
  if (!meeting_) return {};
  return MeetingInvitationCard::answersLine(*meeting_, MeetingActions::current().ssoId(), answer_);
}

bool MeetingInvitationModel::canRespond() const {
  const CalendarEntry e = entry();
  return e && e->canRespond;
}

void MeetingInvitationModel::choose(int answer) {
  // The number comes from QML and is checked before the cast. The -1 that answerIndex() gives for
  // no answer is refused, so an answer cannot be withdrawn this way.
  if (answer < 0 || answer > int(CalendarRsvp::declined)) return;
  detachLogged(rsvp(CalendarRsvp(answer)), "a meeting answer");
}

QCoro::Task<bool> MeetingInvitationModel::rsvp(CalendarRsvp answer) {
  const CalendarEntry e = entry();
  // One answer at a time: a tap while another is being sent is dropped, without a message.
  if (!e || busy_) co_return false;
  // Repeating the current answer succeeds without a call to the service.
  if (answer_ == answer) co_return true;
  // Kept before the overwrite, to be restored if sending fails.
  const std::optional<CalendarRsvp> previous = answer_;
  answer_ = answer;
  // Set before changed() is emitted, so that QML reads the new answer and the busy state together.
  // While it is set, setMeeting() leaves answer_ alone.
  busy_ = true;
  emit changed();
  QPointer<MeetingInvitationModel> self(this);
  QCoro::Task<bool> sending = CalendarEntryMeeting::rsvp(e, answer);
  const bool ok = co_await std::move(sending);
  // The card left the screen with its conversation: nothing to show, nothing to keep.
  if (!self) co_return ok;
  busy_ = false;
  if (!ok) answer_ = previous;
  emit changed();
  if (!ok) {
    AppRouter::showSnackBar(QStringLiteral("calendar_rsvp_failed"), true);
    co_return false;
  }
  // The signal needs to know whose invitation to update; with nobody signed in it is skipped,
  // though the answer still counts as sent. It is built on meeting_ as it is now, including a
  // meeting set during the wait.
  const std::optional<QString> me = MeetingActions::current().ssoId();
  if (me && meeting_)
    emit answered(QVariant::fromValue(
        MeetingInvitationCard::answered(*meeting_, *me, answer, QDateTime::currentDateTime())));
  co_return true;
}

void MeetingInvitationModel::open() {
  CalendarEntry e = entry();
  if (!e) return;
  // The sheet's answers go back through this card, so it shows them at once too. The weak pointer
  // lets the sheet stay open longer than the card.
  QPointer<MeetingInvitationModel> self(this);
  openMeetingSheet(std::move(e), QPointer<QObject>(this),
                   [self](CalendarRsvp answer) { return answerThroughCard(self, answer); });
}

// ---- The "see" link ----

void ScheduledMeetingLink::open() {
  if (loading_) return;
  detachLogged(load(), "loading a scheduled meeting");
}

QCoro::Task<void> ScheduledMeetingLink::load() {
  // Checked here as well as in open(), since load() can be called directly. An empty id has
  // nothing to load.
  if (loading_ || meetingId_.isEmpty()) co_return;
  loading_ = true;
  emit changed();
  QPointer<ScheduledMeetingLink> self(this);
  // A copy, so the same set of services is used after the wait even if setCurrent() replaces it
  // meanwhile.
  const MeetingActions actions = MeetingActions::current();
  QCoro::Task<Either<MeetingEntity>> fetching = actions.getMeeting(meetingId_);
  const Either<MeetingEntity> meeting = co_await std::move(fetching);
  // The row scrolled away meanwhile: neither a sheet nor a message.
  if (!self) co_return;
  // Cleared before the result is looked at, so the link can be tapped again after a failure.
  loading_ = false;
  emit changed();
  CalendarEntry entry;
  if (meeting)
    entry = MeetingCalendarEntries::nextCalendarEntry(*meeting, actions.ssoId(),
                                                      QDateTime::currentDateTime());
  // Covers both a failed load and a meeting without occurrences; the two share one message.
  if (!entry) {
    AppRouter::showSnackBar(QStringLiteral("meeting_join_failed"), true);
    co_return;
  }
  // No card stands behind this sheet. The lambda holds its own copy of the entry, so answering
  // works even after the row is gone.
  openMeetingSheet(entry, QPointer<QObject>(this), [entry](CalendarRsvp answer) {
    return CalendarEntryMeeting::rsvp(entry, answer);
  });
}

#include "moc_meeting_cards.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
