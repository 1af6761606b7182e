/*
 * Keeps one set of calendar services for the whole process and hands it out by reference. The
 * first read builds the program's own set when none was installed, and installing std::nullopt
 * makes the next read build it again. The functions in that set look up the container, the account
 * controller or the unread summary when they are called, so building the set touches none of them.
 */
#include "calendar/calendar_services.h"

#include "account/current_user_controller.h"
#include "account/main_app_router.h"
#include "common/domain_resources/injector.h"
#include "conversation/list/conversations_controller.h"
#include "conversation_domain/unread/unread_summary.h"

namespace {
std::optional<CalendarServices>& installed() {
  static std::optional<CalendarServices> services;
  return services;
}

// The lambda captures nothing and resolves U on each call, so the use case need not be registered
// yet when the services are built.
template <class U, class P>
auto viaContainer() {
  return [](P params) { return getIt().get<U>()->call(std::move(params)); };
}
}  // namespace

// Use the reference at once: setCurrent writes to the same optional, and setCurrent(std::nullopt)
// destroys the object it refers to.
const CalendarServices& CalendarServices::current() {
  if (!installed()) installed() = program();
  return *installed();
}

void CalendarServices::setCurrent(std::optional<CalendarServices> services) {
  installed() = std::move(services);
}

// The functions are copied, so actions already handed out keep their services after a later
// setCurrent.
MeetingActions CalendarServices::meetingActions() const {
  MeetingActions actions;
  actions.rsvp = rsvp;
  actions.enterMeeting = enterMeeting;
  actions.openCall = openCall;
  actions.ssoId = ssoId;
  return actions;
}

CalendarServices CalendarServices::program() {
  CalendarServices s;
  s.getMeetings = viaContainer<GetMeetingsUseCase, GetMeetingsUseCaseParams>();
  s.createMeeting = viaContainer<CreateMeetingUseCase, CreateMeetingUseCaseParams>();
  s.rsvp = viaContainer<RsvpMeetingUseCase, RsvpMeetingUseCaseParams>();
  s.enterMeeting = viaContainer<EnterMeetingUseCase, QString>();
  s.getUsers = viaContainer<GetUsersUseCase, GetUsersUseCaseParams>();
  s.markRead =
      viaContainer<MarkAllConversationsReadUseCase, MarkAllConversationsReadUseCaseParams>();
  s.hasChatApp = [] { return currentUserController().hasChatApp(); };
  // Passing context as the receiver makes Qt drop the connection when it is destroyed; the
  // returned handle allows an earlier disconnect.
  s.watchApplications = [](QObject* context, std::function<void()> action) {
    return QObject::connect(&currentUserController(), &CurrentUserController::applicationsChanged,
                            context, std::move(action));
  };
  s.watchUnreadSummary = [](QObject* context, std::function<void()> action) {
    return QObject::connect(&UnreadSummary::instance(), &UnreadSummary::changed, context,
                            std::move(action));
  };
  s.ssoId = []() -> std::optional<QString> {
    const auto& user = currentUserController().currentUser();
    if (!user) return std::nullopt;
    return user->ssoId;
  };
  s.openCall = [](const QString& conversationId, const QString& title, bool video) {
    MainAppRouter::openCallPage(conversationId, title, video);
  };
  return s;
}
