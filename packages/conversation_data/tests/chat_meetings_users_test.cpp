// Meetings on the chat service and the core service's user directory.
#include "chat_fixture.h"

namespace {

// Adds the meeting and user repositories to the shared fixture, each on a client of its own kind:
// meetings use the chat client, users the core client.
class MeetingsAndUsers : public ChatFixture {
protected:
  void SetUp() override {
    ChatFixture::SetUp();
    meetings =
        std::make_shared<MeetingRepositoryImpl>(std::make_shared<MeetingApiService>(chatClient));
    // The core client points at the fake chat service too, so the requests of both repositories
    // land in the same recorded list.
    auto coreClient = ConversationDataModule().getCoreDio(headers, refresher, chat.baseUrl());
    // Shares the fixture's storage, through which the tests below set the organisation and make
    // reads fail.
    users =
        std::make_shared<UserRepositoryImpl>(std::make_shared<UserApiService>(coreClient), storage);
    // Each meeting serves a different check: the first has a code full of characters reserved in
    // URLs, the second a start that is no date, and the third is ordinary.
    chat.meetings = {
        Json{{"id", "mt1"},
             {"code", "a/b?c#d"},
             {"starts_at", "2025-03-05T09:00:00Z"},
             {"duration_minutes", 30}},
        Json{{"id", "mt2"}, {"starts_at", "soon"}},
        Json{{"id", "mt3"}, {"code", "plain"}, {"starts_at", "2025-03-06T09:00:00Z"}},
    };
  }
  std::shared_ptr<MeetingRepositoryImpl> meetings;
  std::shared_ptr<UserRepositoryImpl> users;
};

TEST_F(MeetingsAndUsers, CreateSendsEveryKeyInOrder) {
  const QDateTime start(QDate(2025, 3, 5), QTime(9, 0), Qt::UTC);
  // The start goes in as local time and is expected as UTC, both in the body and in the meeting
  // that comes back.
  const MeetingEntity m =
      valueOf(meetings->createMeeting("Sync", start.toLocalTime(), 45, "Europe/Chisinau", "weekly",
                                      10, true, {"u1"}, {"g@x"}, std::nullopt));
  const RecordedRequest* r = chat.last("POST", "/api/meetings/");
  ASSERT_NE(r, nullptr);
  // Compares the raw text because the order of the keys is part of the check. The absent
  // conversation is still sent, as null, and the source is added without the caller giving it.
  EXPECT_EQ(
      QString::fromUtf8(r->body),
      R"({"title":"Sync","starts_at":"2025-03-05T09:00:00.000Z","duration_minutes":45,"timezone":"Europe/Chisinau",)"
      R"("repeat":"weekly","reminder_minutes":10,"remind_guests":true,"member_sso_ids":["u1"],"guest_emails":["g@x"],)"
      R"("conversation_id":null,"source":"tarvo"})");
  EXPECT_EQ(m.title, "Sync");
  EXPECT_EQ(m.startsAt, start);
}

TEST_F(MeetingsAndUsers, ListsDropMeetingsWithoutAStartAndSingleReadsFail) {
  const auto list = valueOf(meetings->getMeetings(std::nullopt, std::nullopt, false));
  // Of the three seeded meetings mt2 is left out, which moves mt3 to index 1.
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(list[1].id, "mt3");
  EXPECT_TRUE(chat.requests.last().query.isEmpty());
  valueOf(meetings->getMeetings(std::nullopt, std::nullopt, true));
  EXPECT_EQ(chat.requests.last().query, (QList<std::pair<QString, QString>>{{"unread", "true"}}));
  const QDateTime from(QDate(2025, 3, 1), QTime(0, 0), Qt::UTC);
  // Seven days after 1 March is 8 March; both limits are sent with milliseconds.
  valueOf(meetings->getMeetings(from, from.addDays(7), false));
  EXPECT_EQ(chat.requests.last().query,
            (QList<std::pair<QString, QString>>{{"from", "2025-03-01T00:00:00.000Z"},
                                                {"to", "2025-03-08T00:00:00.000Z"}}));
  EXPECT_EQ(valueOf(meetings->getMeeting("mt3")).code, "plain");
  EXPECT_EQ(chat.requests.last().method, "GET");
  EXPECT_EQ(chat.requests.last().path, "/api/meetings/mt3/");
  EXPECT_TRUE(chat.requests.last().body.isEmpty());
  // A list can do without a faulty entry, but a single read has nothing else to return, so the
  // same meeting is a failure here.
  const Failure noStart = failureOf(meetings->getMeeting("mt2"));
  ASSERT_TRUE(noStart.is<OtherFailure>());
  EXPECT_EQ(noStart.as<OtherFailure>()->error, "The meeting has no start");
  // An object in place of the list fails the whole read and is not taken as an empty list.
  chat.override("GET", QRegularExpression("/api/meetings/"),
                [](const RecordedRequest&) { return StubResponse::json(Json::object()); });
  EXPECT_TRUE(
      failureOf(meetings->getMeetings(std::nullopt, std::nullopt, false)).is<OtherFailure>());
}

TEST_F(MeetingsAndUsers, AMeetingCodeFromAnOutsideLinkIsEncodedInThePath) {
  const MeetingEntity m = valueOf(meetings->enterMeeting("a/b?c#d"));
  EXPECT_EQ(m.id, "mt1");
  EXPECT_EQ(chat.requests.last().path, "/api/meetings/by-code/a%2Fb%3Fc%23d/enter/");
  EXPECT_TRUE(failureOf(meetings->enterMeeting("..")).is<OtherFailure>());
  // Still the path of the call before, which shows that the refused code sent no request.
  EXPECT_EQ(chat.requests.last().path, "/api/meetings/by-code/a%2Fb%3Fc%23d/enter/");
  valueOf(meetings->rsvp("mt3", "accepted"));
  EXPECT_EQ(chat.requests.last().path, "/api/meetings/mt3/rsvp/");
  EXPECT_EQ(chat.requests.last().json(), (Json{{"response", "accepted"}}));
}

TEST_F(MeetingsAndUsers, UsersCarryTheStoredOrganisation) {
  chat.users = {Json{{"id", 1}, {"first_name", "Ana"}, {"last_name", "Pop"}},
                Json{{"id", 2}, {"first_name", "Ion"}}, Json{{"id", 3}, {"first_name", "Anatol"}}};
  const UsersPageEntity first = valueOf(users->getUsers(std::nullopt, std::nullopt));
  // The target is compared whole: with no page, search or stored organisation there is no query.
  EXPECT_EQ(chat.requests.last().target, "/users/");
  EXPECT_EQ(first.count, 3);
  // Two of the three users fit on the first page, so the next page is 2.
  EXPECT_EQ(first.next, 2);
  ASSERT_EQ(first.users.size(), 2);
  EXPECT_EQ(first.users[0].fullName(), "Ana Pop");
  storage->entries.insert("organization_id", "42");
  valueOf(users->getUsers(2, QString("Ana")));
  EXPECT_EQ(chat.requests.last().query,
            (QList<std::pair<QString, QString>>{
                {"page", "2"}, {"search", "Ana"}, {"organization", "42"}}));
  // The core client carries no chat application token.
  EXPECT_FALSE(chat.requests.last().hasHeader("SAAS-APP-TOKEN"));
  EXPECT_EQ(chat.requests.last().header("Authorization"), "Bearer access-1");
  // The stored organisation is sent only if it is a number: "42" was passed on above, while "acme"
  // is left out and the request still succeeds.
  storage->entries.insert("organization_id", "acme");
  valueOf(users->getUsers(std::nullopt, std::nullopt));
  EXPECT_FALSE(chat.requests.last().hasQuery("organization"));
  // Storage that cannot be read is different from storage without an organisation: the call fails
  // and does not go on without the filter.
  storage->failReads = true;
  EXPECT_TRUE(failureOf(users->getUsers(std::nullopt, std::nullopt)).is<OtherFailure>());
}

}  // namespace
