#pragma once
// The member's own calendar: every occurrence of the member's meetings, while the member has the
// chat application (reloaded whenever the applications change, empty without it). It also creates
// meetings, answers invitations and searches colleagues for the new-meeting sheet.
#include "calendar_kit/calendar_base_controller.h"
#include "conversation_domain/usecases/conversation_usecases.h"

#include <QtQml/qqmlregistration.h>

class CalendarController : public CalendarBaseController {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the calendar pages")
public:
  explicit CalendarController(QObject* parent = nullptr);

  QCoro::Task<void> loadEvents() override;
  // Adds the created meeting's entries at once to every open calendar; a repeating meeting, or
  // one created while that calendar's load was outstanding, is then read back with its window.
  QCoro::Task<Either<MeetingEntity>> createMeeting(CreateMeetingUseCaseParams params);
  // True when the service took the answer; the window is then reloaded.
  QCoro::Task<bool> rsvp(CalendarEntry entry, CalendarRsvp answer);
  // Active, not archived colleagues with an SSO id, the member left out; empty on a failure.
  QCoro::Task<QList<UserEntity>> searchColleagues(QString query);

  static CalendarEntries fromMeeting(const MeetingEntity& meeting);

protected:
  void onInit() override;
  void onClose() override;
  QCoro::Task<std::optional<CalendarEntries>> fetchEvents(QDateTime from, QDateTime to) override;

private:
  // The created meeting's entries added to this calendar's window.
  void addCreated(const MeetingEntity& meeting);

  QMetaObject::Connection appsWorker_;
};
