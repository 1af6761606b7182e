#pragma once
// The calendar pages' hold on their controller and the actions behind their buttons: the desktop
// page's own controller (under a tag of its own, removed with the page), the phone calendar's kept
// under "mobile_calendar" for the life of the process (also used by the app-wide new-meeting
// entry point), answering and joining from the peek card, and the meeting opened from the unread
// list, whose chat is marked read only once its invitation was accepted.
#include "calendar/calendar_controller.h"
#include "calendar/unread_meetings.h"

#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>
#include <QPointer>

class CalendarPageState : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(CalendarController* controller READ controller NOTIFY controllerChanged)
  // The phone page works on the kept controller instead of one of its own.
  Q_PROPERTY(bool kept MEMBER kept_ NOTIFY controllerChanged)
public:
  static constexpr const char* keptTag = "mobile_calendar";
  static constexpr const char* newMeetingSheetUrl = "qrc:/Tarvo/Calendar/NewMeetingSheet.qml";

  explicit CalendarPageState(QObject* parent = nullptr);
  ~CalendarPageState() override;
  void classBegin() override {}
  void componentComplete() override;
  CalendarController* controller() const { return controller_.get(); }

  // The controller under "mobile_calendar": made, registered for good and started when missing.
  static std::shared_ptr<CalendarController> keptController();
  // The new-meeting sheet on `controller` (the kept one when none), starting at `start` when
  // given, prefilled with a title and tied to a conversation when given.
  static void openNewMeetingSheet(CalendarController* controller, const QString& start = {},
                                  const QString& title = {}, const QString& conversationId = {});

  Q_INVOKABLE void pickMonth();
  Q_INVOKABLE void newMeeting(const QString& start = {});
  // The peek card's buttons, on the selected entry.
  Q_INVOKABLE void answer(int rsvp);
  Q_INVOKABLE void join();
  Q_INVOKABLE void openSelected();
  Q_INVOKABLE void openUnread(UnreadMeetingsModel* list, const QString& meetingId);
  // The phone page's entry sheet: answering through the calendar, joining after it closed.
  Q_INVOKABLE void openEntry(const QString& entryId);

  QCoro::Task<void> runAnswer(CalendarRsvp answer);
  QCoro::Task<void> runJoin();

signals:
  void controllerChanged();

private:
  QCoro::Task<void> runPickMonth();
  static QCoro::Task<bool> answerThrough(QPointer<CalendarController> calendar, CalendarEntry entry,
                                         CalendarRsvp answer);

  std::shared_ptr<CalendarController> controller_;
  QString tag_;
  bool kept_ = false;
  // The meeting last opened from the unread list: its entry id, the list and the meeting.
  struct Remembered {
    QString entryId;
    QPointer<UnreadMeetingsModel> list;
    QString meetingId;
  };
  std::optional<Remembered> remembered_;
};

// QML's `CalendarPages`: the kept controller for sheets opened from elsewhere.
class CalendarPages : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
public:
  using QObject::QObject;
  Q_INVOKABLE CalendarController* keptController() const;
};

// The page names: "CalendarPage", "MobileCalendarPage" and "NewMeetingSheet".
void registerCalendarPages();
