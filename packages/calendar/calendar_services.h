#pragma once
// What the member's calendar needs from the rest of the program. The defaults run the chat data
// layer's use cases from the dependency container and read the signed-in member from the account
// core; tests hand in their own.
#include "conversation/components/meeting_calendar_entries.h"
#include "conversation_domain/usecases/conversation_usecases.h"

#include <QObject>
#include <functional>
#include <optional>

struct CalendarServices {
  std::function<QCoro::Task<Either<MeetingList>>(GetMeetingsUseCaseParams)> getMeetings;
  std::function<QCoro::Task<Either<MeetingEntity>>(CreateMeetingUseCaseParams)> createMeeting;
  std::function<QCoro::Task<Either<void>>(RsvpMeetingUseCaseParams)> rsvp;
  std::function<QCoro::Task<Either<MeetingEntity>>(QString code)> enterMeeting;
  std::function<QCoro::Task<Either<UsersPageEntity>>(GetUsersUseCaseParams)> getUsers;
  std::function<QCoro::Task<Either<void>>(MarkAllConversationsReadUseCaseParams)> markRead;
  // Whether any of the member's applications is the chat; `watchApplications` runs the action on
  // every change of that list while `context` lives.
  std::function<bool()> hasChatApp;
  std::function<QMetaObject::Connection(QObject* context, std::function<void()> action)>
      watchApplications;
  // The same for the app-wide unread summary of the conversation list.
  std::function<QMetaObject::Connection(QObject* context, std::function<void()> action)>
      watchUnreadSummary;
  std::function<std::optional<QString>()> ssoId;
  // Opens (or brings to the front) the call page of a conversation.
  std::function<void(const QString& conversationId, const QString& title, bool video)> openCall;

  // The meeting actions over these services.
  MeetingActions meetingActions() const;

  // The services in use: the test's when one was set, else the program's.
  static const CalendarServices& current();
  static void setCurrent(std::optional<CalendarServices> services);
  static CalendarServices program();
};
