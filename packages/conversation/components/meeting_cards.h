#pragma once
// The meeting rows of a conversation: which drawing a system event gets (a line of text, a call
// with its time of day, the invitation card of a scheduled meeting, or a text with a "see" link
// that loads the meeting), the notes card of a finished call, and the invitation card with its
// answers. The QML cards read them through `MeetingInvitationModel`, `ScheduledMeetingLink` and
// `ChatComponents`.
#include "calendar_kit/calendar_entry.h"
#include "conversation_domain/entities/chat_entities.h"

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QObject>
#include <QVariant>
#include <optional>

Q_DECLARE_METATYPE(MeetingEntity)

namespace SystemEventRow {
enum class Shape { text, call, invitation, scheduled };
struct Choice {
  Shape shape = Shape::text;
  // The meeting to load for the "see" link.
  QString meetingId;
  bool operator==(const Choice&) const = default;
};
// A scheduled meeting that came with its meeting is the invitation card; one that names only its
// meeting (a text or a number) gets the link; a call shows its time of day; the rest are text.
Choice choose(const MessageEntity& message);
QString shapeName(Shape shape);
}  // namespace SystemEventRow

namespace MeetingNotesCard {
// Whole hours, minutes and seconds: "1:02:05" from an hour, else "45:05", "0:59".
QString clock(const Duration& duration);
// The call's length and the number of people, joined by " · "; empty without either.
QString metaLine(const MeetingNotesEntity& notes);
// More to show than the collapsed card does: any section, or an overview past 160 characters.
bool expandable(const MeetingNotesEntity& notes);
// What follows an action item's dash: its owner and due date present, joined by " · ".
QString trailing(const MeetingActionItemEntity& item);
// The notes a list row carries under "meeting_notes"; none when missing or of another kind.
std::optional<MeetingNotesEntity> notesOf(const QVariantMap& metadata);
// What the card draws: {title, meta, preparing, overview, expandable, sections: [{heading,
// bullets: [{text, trailing}]}], topics: [{start, title, summary}]}.
QVariantMap view(const MeetingNotesEntity& notes);
}  // namespace MeetingNotesCard

namespace MeetingInvitationCard {
// "Wed 05.03 · 10:00-11:00" in the interface language.
QString whenText(const CalendarEntryViewItem& entry);
// The guests' answers counted, the member's own under `mine`: "2 going · 2 no answer".
QString answersLine(const MeetingEntity& meeting, const std::optional<QString>& myId,
                    std::optional<CalendarRsvp> mine);
// The first three guests as {name, photo}.
QVariantList avatars(const MeetingEntity& meeting);
// The member's answer as the meeting holds it; none without an invitation or a known answer.
std::optional<CalendarRsvp> answerOf(const MeetingEntity& meeting,
                                     const std::optional<QString>& myId);
// The meeting once the member answered: their invitations carry the answer and when it was given.
MeetingEntity answered(MeetingEntity meeting, const QString& myId, CalendarRsvp answer,
                       const QDateTime& at);
}  // namespace MeetingInvitationCard

// One invitation card: the meeting it shows, the member's answer (changed at once when tapped,
// taken back when the service refuses) and the event sheet it opens.
class MeetingInvitationModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariant meeting READ meetingValue WRITE setMeeting NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString whenText READ whenText NOTIFY changed)
  Q_PROPERTY(QVariantList avatars READ avatars NOTIFY changed)
  Q_PROPERTY(QString answersText READ answersText NOTIFY changed)
  Q_PROPERTY(bool canRespond READ canRespond NOTIFY changed)
  // -1 without an answer, else accepted, tentative, declined as 0, 1, 2.
  Q_PROPERTY(int answer READ answerIndex NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)

public:
  explicit MeetingInvitationModel(QObject* parent = nullptr);
  QVariant meetingValue() const;
  void setMeeting(const QVariant& value);
  QString title() const;
  QString whenText() const;
  QVariantList avatars() const;
  QString answersText() const;
  bool canRespond() const;
  int answerIndex() const { return answer_ ? int(*answer_) : -1; }
  bool busy() const { return busy_; }

  Q_INVOKABLE void choose(int answer);
  Q_INVOKABLE void open();
  // True when the answer holds (sent, or already the answer); false when refused or not possible.
  QCoro::Task<bool> rsvp(CalendarRsvp answer);

signals:
  void changed();
  // The meeting with the member's accepted answer, for the conversation to keep.
  void answered(const QVariant& meeting);

private:
  CalendarEntry entry() const;
  std::optional<MeetingEntity> meeting_;
  std::optional<CalendarRsvp> answer_;
  bool busy_ = false;
};

// The "see" link of a scheduled meeting that came without its meeting: a tap loads the meeting
// (once, however often it is tapped meanwhile) and opens its event sheet.
class ScheduledMeetingLink : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString meetingId MEMBER meetingId_ NOTIFY changed)
  Q_PROPERTY(bool loading READ loading NOTIFY changed)

public:
  using QObject::QObject;
  bool loading() const { return loading_; }
  Q_INVOKABLE void open();
  QCoro::Task<void> load();

signals:
  void changed();

private:
  QString meetingId_;
  bool loading_ = false;
};

// Opens the event sheet of a meeting's entry: its join closes the sheet and enters the call, its
// answers go through `onRsvp`. `alive` says whether the opener is still shown for the join's
// error message.
void openMeetingSheet(CalendarEntry entry, QPointer<QObject> alive,
                      std::function<QCoro::Task<bool>(CalendarRsvp)> onRsvp);
