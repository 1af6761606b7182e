/*
 * Drives the calendar's code through real repositories and a real HTTP client, so a test sees the
 * requests the service received as well as what the calendar shows. SetUp goes from the bottom up:
 * server, session and tokens, client, repositories, and last the process-wide CalendarServices
 * whose functions call them. Calls that leave the calendar sideways, such as opening a call or
 * showing a snack bar, are recorded in lists instead. TearDown takes the global hooks away before
 * the base fixture is torn down.
 */
#pragma once
// The member's calendar against the real chat data layer: the fake chat service over TLS on
// 127.0.0.1, the chat client as the chat data module builds it, and the calendar's services wired
// to the repositories over it. The member is "me"; whether they have the chat application is the
// test's to say, and a change of their applications is announced by `appsChanged`.
#include "auth_data/tests/auth_fixture.h"
#include "calendar/calendar_services.h"
#include "conversation_data/data_module.h"
#include "conversation_data/remote/conversation_api_service.h"
#include "conversation_data/repositories/conversation_repository_impl.h"
#include "desktop/app_router.h"

#include <string>

#include "support/fake_chat_service.h"
#include "support/local_zone.h"
#include "test_signals.h"

class CalendarFixture : public AuthFixture {
protected:
  void SetUp() override {
    AuthFixture::SetUp();
    chat = std::make_unique<FakeChatService>(TestCertificates::get().serverConfiguration());
    session->setApps({App{QStringLiteral("chat"), QStringLiteral("chat-app-token")}});
    storeTokens(QStringLiteral("access-1"), QStringLiteral("refresh-1"));
    chatClient = ConversationDataModule().getSquadDio(headers, session, refresher, chat->baseUrl());
    meetings =
        std::make_shared<MeetingRepositoryImpl>(std::make_shared<MeetingApiService>(chatClient));
    users =
        std::make_shared<UserRepositoryImpl>(std::make_shared<UserApiService>(chatClient), storage);
    api = std::make_shared<ConversationApiService>(chatClient);

    CalendarServices s;
    // The lambdas copy these shared pointers, so the services keep their repositories alive on
    // their own. The later lambdas that capture `this` have no such hold and need the fixture
    // alive.
    auto m = meetings;
    auto u = users;
    auto a = api;
    s.getMeetings = [m](const GetMeetingsUseCaseParams& p) {
      return m->getMeetings(p.from, p.to, p.unread);
    };
    s.createMeeting = [m](const CreateMeetingUseCaseParams& p) {
      return m->createMeeting(p.title, p.startsAt, p.durationMinutes, p.timezone, p.repeat,
                              p.reminderMinutes, p.remindGuests, p.memberSsoIds, p.guestEmails,
                              p.conversationId);
    };
    s.rsvp = [m](const RsvpMeetingUseCaseParams& p) { return m->rsvp(p.meetingId, p.response); };
    s.enterMeeting = [m](const QString& code) { return m->enterMeeting(code); };
    s.getUsers = [u](const GetUsersUseCaseParams& p) { return u->getUsers(p.page, p.search); };
    // The parameters come by value because this is a coroutine: they must live in its frame across
    // the co_await, when a caller's reference could be gone.
    s.markRead = [a](MarkAllConversationsReadUseCaseParams p) -> QCoro::Task<Either<void>> {
      try {
        Json body = Json::object();
        Json ids = Json::array();
        for (const QString& id : p.conversationIds) ids.push_back(id.toStdString());
        body["conversation_ids"] = ids;
        co_await a->markAllRead(std::move(body));
        co_return Either<void>();
      } catch (...) {
        // An exception becomes a failure value, so the caller gets an Either in both outcomes.
        co_return left(failureFromException(std::current_exception()));
      }
    };
    // The flag is read at each call, so a test may change `hasChat` after SetUp.
    s.hasChatApp = [this] { return hasChat; };
    s.watchApplications = [this](QObject* context, std::function<void()> action) {
      // Qt drops the connection when `context` is destroyed, so the action does not outlive its
      // watcher.
      return QObject::connect(&signals_, &Signals::appsChanged, context, std::move(action));
    };
    s.watchUnreadSummary = [this](QObject* context, std::function<void()> action) {
      return QObject::connect(&signals_, &Signals::summaryChanged, context, std::move(action));
    };
    s.ssoId = [this] { return memberId; };
    s.openCall = [this](const QString& id, const QString& title, bool video) {
      calls << QStringList{id, title, video ? "video" : "audio"};
    };
    CalendarServices::setCurrent(s);
    AppRouter::setPresenter([this](const AppRouter::SnackBar& bar) { snackBars << bar.title; });
  }

  void TearDown() override {
    // The presenter and several services point at this fixture, so both are cleared while its
    // members still exist.
    AppRouter::setPresenter({});
    CalendarServices::setCurrent(std::nullopt);
    AuthFixture::TearDown();
  }

  QList<RecordedRequest> meetingReads() const {
    return chat->requestsTo(QStringLiteral("GET"), QStringLiteral("/api/meetings/"));
  }

  std::unique_ptr<FakeChatService> chat;
  std::shared_ptr<HttpClient> chatClient;
  std::shared_ptr<MeetingRepositoryImpl> meetings;
  std::shared_ptr<UserRepositoryImpl> users;
  std::shared_ptr<ConversationApiService> api;
  Signals signals_;
  bool hasChat = true;
  std::optional<QString> memberId = QStringLiteral("me");
  QList<QStringList> calls;
  QStringList snackBars;
};

// The email is built from the id, and names left out are sent as empty strings rather than missing
// keys.
inline Json meetingUser(const char* ssoId, const char* display = "", const char* first = "",
                        const char* last = "") {
  return Json{{"sso_id", ssoId},
              {"display_name", display},
              {"first_name", first},
              {"last_name", last},
              {"email", std::string(ssoId) + "@acme.example"}};
}
