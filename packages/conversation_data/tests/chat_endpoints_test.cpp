// Every chat endpoint as the service receives it: method, path, query and body.
#include "chat_fixture.h"

namespace {

using Query = QList<std::pair<QString, QString>>;

// One row of the table: run makes a repository call, and the other fields are what the request
// recorded for it must hold. The body is optional because an empty object and no body are
// different requests: marking everything read posts {}, while a typing notice posts nothing.
struct EndpointCase {
  const char* name;
  std::function<void(ChatFixture&)> run;
  QString method;
  QString path;
  // A list of pairs and not a map, because a key may repeat ("kind" is sent twice for two kinds)
  // and because the comparison covers the order of the pairs as well.
  Query query;
  std::optional<Json> body;  // none: no body at all
};

// Seeds the service with what the calls below address, so that they get ordinary answers. A call
// that failed would be reported by ok() even if its request had the right form.
class ChatEndpoints : public ChatFixture {
protected:
  void SetUp() override {
    ChatFixture::SetUp();
    chat.conversations = {conversationJson("c1", "channel"), conversationJson("c2", "dm")};
    // The order of the two messages matters: the cases below edit, forward, pin and react to m1,
    // and vote on and close m2, so the plain message goes in first and the poll second.
    chat.addMessage("c1", Json{{"body", "hello"}, {"pinned", true}});
    chat.addMessage("c1", Json{{"body", "poll"},
                               {"poll", Json{{"question", "Q"}, {"options", Json::array()}}}});
    chat.meetings = {Json{{"id", "mt1"}, {"code", "abc"}, {"starts_at", "2025-03-05T09:00:00Z"}}};
  }
};

// Runs a repository call to its end and fails the test with the failure's text if the result is no
// value. A failed ASSERT leaves only this helper and not the test that called it, so the checks on
// the recorded request still run.
template <class T>
void ok(ChatFixture&, QCoro::Task<Either<T>> task) {
  auto r = runTask(std::move(task), 10000);
  ASSERT_TRUE(r.has_value()) << r.error().toString().toStdString();
}

TEST_F(ChatEndpoints, EachOperationSendsItsMethodPathQueryAndBody) {
  // The 250 milliseconds are there to show in the text: a time sent with whole seconds only would
  // not match "12:30:15.250Z". Cases that use this value capture it by copy.
  const QDateTime until(QDate(2025, 3, 5), QTime(12, 30, 15, 250), Qt::UTC);
  const std::vector<EndpointCase> cases = {
      {"list, all kinds",
       [](auto& f) {
         // The one true argument gives two pairs, agents and support. The absent search, kinds,
         // meeting filter and cursor leave no pair at all, and the limit of 50 is added without
         // the caller naming it.
         ok(f, f.repository->getConversations(std::nullopt, {}, std::nullopt, true, std::nullopt));
       },
       "GET",
       "/api/conversations/",
       {{"agents", "true"}, {"support", "true"}, {"limit", "50"}},
       std::nullopt},
      {"list, two kinds, cursor",
       [](auto& f) {
         // Each kind becomes a pair of its own, in the order given, instead of one joined value.
         // With the flag false, agents and support are left out and not sent as "false"; the
         // cursor follows the limit.
         ok(f, f.repository->getConversations(std::nullopt,
                                              {ConversationKind::channel, ConversationKind::group},
                                              std::nullopt, false, QString("2")));
       },
       "GET",
       "/api/conversations/",
       {{"kind", "channel"}, {"kind", "group"}, {"limit", "50"}, {"cursor", "2"}},
       std::nullopt},
      {"list, meetings",
       [](auto& f) {
         ok(f, f.repository->getConversations(std::nullopt, {}, true, false, std::nullopt));
       },
       "GET",
       "/api/conversations/",
       {{"meeting", "true"}, {"limit", "50"}},
       std::nullopt},
      {"list, search of blanks searches nothing",
       [](auto& f) {
         // The search text is trimmed before it is tested for emptiness, so three blanks leave no
         // q pair and the request equals that of the plain list.
         ok(f,
            f.repository->getConversations(QString("   "), {}, std::nullopt, true, std::nullopt));
       },
       "GET",
       "/api/conversations/",
       {{"agents", "true"}, {"support", "true"}, {"limit", "50"}},
       std::nullopt},
      {"list, search",
       [](auto& f) {
         // The same trimming turns " ann " into "ann", and q comes before the filters.
         ok(f,
            f.repository->getConversations(QString(" ann "), {}, std::nullopt, true, std::nullopt));
       },
       "GET",
       "/api/conversations/",
       {{"q", "ann"}, {"agents", "true"}, {"support", "true"}, {"limit", "50"}},
       std::nullopt},
      {"agents",
       [](auto& f) { ok(f, f.repository->getAgentConversations(std::nullopt)); },
       "GET",
       "/api/conversations/agent/",
       {{"limit", "20"}},
       std::nullopt},
      {"one conversation",
       [](auto& f) { ok(f, f.repository->getConversation("c1")); },
       "GET",
       "/api/conversations/c1/",
       {},
       std::nullopt},
      {"create",
       [](auto& f) {
         // The caller gives no topic or privacy, yet both keys are sent, with "" and false as
         // their values.
         ok(f, f.repository->createConversation(ConversationKind::group, "Team", {"u1", "u2"}));
       },
       "POST",
       "/api/conversations/",
       {},
       Json{{"kind", "group"},
            {"name", "Team"},
            {"topic", ""},
            {"is_private", false},
            {"member_sso_ids", {"u1", "u2"}}}},
      {"direct",
       [](auto& f) { ok(f, f.repository->createDirectConversation("u9")); },
       "POST",
       "/api/conversations/dm/",
       {},
       Json{{"sso_id", "u9"}}},
      {"archive",
       [](auto& f) { ok(f, f.repository->setConversationArchived("c1", true)); },
       "PATCH",
       "/api/conversations/c1/",
       {},
       Json{{"archived", true}}},
      {"rename",
       [](auto& f) { ok(f, f.repository->renameConversation("c1", "New")); },
       "PATCH",
       "/api/conversations/c1/",
       {},
       Json{{"name", "New"}}},
      {"unread summary",
       [](auto& f) { ok(f, f.repository->getUnreadSummary()); },
       "GET",
       "/api/conversations/unread-summary/",
       {},
       std::nullopt},
      {"read all, none named",
       [](auto& f) { ok(f, f.repository->markAllRead({})); },
       "POST",
       "/api/conversations/read-all/",
       {},
       Json::object()},
      {"read all",
       [](auto& f) {
         ok(f, f.repository->markAllRead({"c1", "c2"}));
       },
       "POST",
       "/api/conversations/read-all/",
       {},
       Json{{"conversation_ids", {"c1", "c2"}}}},
      {"read",
       [](auto& f) { ok(f, f.repository->markRead("c1", 7)); },
       "POST",
       "/api/conversations/c1/read/",
       {},
       Json{{"seq", 7}}},
      {"mute without end",
       [](auto& f) { ok(f, f.repository->muteConversation("c1", std::nullopt)); },
       "PUT",
       "/api/conversations/c1/mute/",
       {},
       Json::object()},
      {"mute until",
       [until](auto& f) { ok(f, f.repository->muteConversation("c1", until.toLocalTime())); },
       "PUT",
       "/api/conversations/c1/mute/",
       {},
       Json{{"until", "2025-03-05T12:30:15.250Z"}}},
      {"unmute",
       [](auto& f) { ok(f, f.repository->unmuteConversation("c1")); },
       "DELETE",
       "/api/conversations/c1/mute/",
       {},
       std::nullopt},
      {"members",
       [](auto& f) { ok(f, f.repository->getMembers("c1")); },
       "GET",
       "/api/conversations/c1/members/",
       {},
       std::nullopt},
      {"add members",
       [](auto& f) { ok(f, f.repository->addMembers("c1", {"u1"})); },
       "POST",
       "/api/conversations/c1/members/",
       {},
       Json{{"sso_ids", {"u1"}}}},
      {"remove member",
       [](auto& f) { ok(f, f.repository->removeMember("c1", "u1")); },
       "DELETE",
       "/api/conversations/c1/members/u1/",
       {},
       std::nullopt},
      {"messages",
       [](auto& f) { ok(f, f.repository->getMessages("c1", std::nullopt)); },
       "GET",
       "/api/conversations/c1/messages/",
       {{"limit", "50"}},
       std::nullopt},
      {"older messages",
       [](auto& f) { ok(f, f.repository->getMessages("c1", qint64(2))); },
       "GET",
       "/api/conversations/c1/messages/",
       {{"limit", "50"}, {"before_seq", "2"}},
       std::nullopt},
      {"send, every key",
       [](auto& f) {
         // The fields are filled by position: 1 becomes thread_seq and 2 becomes reply_to_seq.
         // They differ so that a mix-up of the two would show. The page context is the last field
         // here but the first key of the body.
         MessageDraft d{"c1", "hi", "cm-1", {"a1"}, QString("Subj"), 1, 2, Json{{"page", "crm"}}};
         ok(f, f.repository->sendMessage(d));
       },
       "POST",
       "/api/conversations/c1/messages/",
       {},
       Json{{"page_context", {{"page", "crm"}}},
            {"body", "hi"},
            {"client_msg_id", "cm-1"},
            {"attachment_ids", {"a1"}},
            {"subject", "Subj"},
            {"thread_seq", 1},
            {"reply_to_seq", 2}}},
      {"send, plain",
       [](auto& f) {
         // The subject is an empty string, not an absent one, and is still left out of the body.
         // So are the empty attachment list and the three unset fields, which leaves only the text
         // and the client's message id.
         ok(f, f.repository->sendMessage(
                   MessageDraft{"c1", "hi", "cm-2", {}, QString(""), {}, {}, {}}));
       },
       "POST",
       "/api/conversations/c1/messages/",
       {},
       Json{{"body", "hi"}, {"client_msg_id", "cm-2"}}},
      {"thread",
       [](auto& f) { ok(f, f.repository->getThread("c1", 1, std::nullopt)); },
       "GET",
       "/api/conversations/c1/threads/1/",
       {{"limit", "50"}},
       std::nullopt},
      {"pins",
       [](auto& f) { ok(f, f.repository->getPinnedMessages("c1")); },
       "GET",
       "/api/conversations/c1/pins/",
       {},
       std::nullopt},
      {"shared",
       [](auto& f) {
         // The cursor happens to have the same text as the limit, so only the keys and their order
         // tell the two pairs apart.
         ok(f, f.repository->getSharedItems("c1", SharedItemsTab::links, QString("50")));
       },
       "GET",
       "/api/conversations/c1/shared/",
       {{"tab", "links"}, {"limit", "50"}, {"cursor", "50"}},
       std::nullopt},
      {"typing",
       [](auto& f) { ok(f, f.repository->sendTyping("c1")); },
       "POST",
       "/api/conversations/c1/typing/",
       {},
       std::nullopt},
      {"edit",
       [](auto& f) { ok(f, f.repository->editMessage("m1", "c1", "changed")); },
       "PATCH",
       "/api/messages/m1/",
       {},
       Json{{"body", "changed"}}},
      {"forward",
       [](auto& f) { ok(f, f.repository->forwardMessage("m1", {"c2"})); },
       "POST",
       "/api/messages/m1/forward/",
       {},
       Json{{"conversation_ids", {"c2"}}, {"body", ""}}},
      {"pin",
       [](auto& f) { ok(f, f.repository->setMessagePinned("m1", true)); },
       "PUT",
       "/api/messages/m1/pin/",
       {},
       std::nullopt},
      {"unpin",
       [](auto& f) { ok(f, f.repository->setMessagePinned("m1", false)); },
       "DELETE",
       "/api/messages/m1/pin/",
       {},
       std::nullopt},
      {"react",
       [](auto& f) { ok(f, f.repository->setReaction("m1", QString::fromUtf8("👍"), true)); },
       "PUT",
       "/api/messages/m1/reactions/%F0%9F%91%8D/",
       {},
       std::nullopt},
      {"unreact",
       [](auto& f) { ok(f, f.repository->setReaction("m1", QString::fromUtf8("👍"), false)); },
       "DELETE",
       "/api/messages/m1/reactions/%F0%9F%91%8D/",
       {},
       std::nullopt},
      {"vote",
       [](auto& f) {
         ok(f, f.repository->votePoll("m2", {1, 3}));
       },
       "PUT",
       "/api/messages/m2/poll/vote/",
       {},
       Json{{"options", {1, 3}}}},
      {"close poll",
       [](auto& f) { ok(f, f.repository->closePoll("m2")); },
       "POST",
       "/api/messages/m2/poll/close/",
       {},
       std::nullopt},
      {"create poll",
       [until](auto& f) {
         // The question is sent twice, as the message's body and inside the poll. Each option is
         // wrapped in an object with a text key, and the final 4 becomes thread_seq, which stands
         // outside the poll.
         ok(f, f.repository->createPoll(
                   PollDraft{"c1", "cm-3", "Lunch?", {"Yes", "No"}, true, false, until, 4}));
       },
       "POST",
       "/api/conversations/c1/messages/",
       {},
       Json{{"kind", "poll"},
            {"body", "Lunch?"},
            {"client_msg_id", "cm-3"},
            {"thread_seq", 4},
            {"poll",
             {{"question", "Lunch?"},
              {"options", {{{"text", "Yes"}}, {{"text", "No"}}}},
              {"anonymous", true},
              {"multiple", false},
              {"closes_at", "2025-03-05T12:30:15.250Z"}}}}},
      {"my status",
       [](auto& f) { ok(f, f.repository->getMyStatus()); },
       "GET",
       "/api/me/status/",
       {},
       std::nullopt},
      {"set status without end",
       [](auto& f) {
         // A status without an end sends expires_at as an explicit null, unlike a mute without an
         // end, which leaves its key out and sends an empty object.
         ok(f, f.repository->setMyStatus(MemberStatusEntity{"🌴", "Away", std::nullopt}));
       },
       "PUT",
       "/api/me/status/",
       {},
       Json{{"text", "Away"}, {"emoji", "🌴"}, {"expires_at", nullptr}}},
      {"clear status",
       [](auto& f) { ok(f, f.repository->setMyStatus(std::nullopt)); },
       "DELETE",
       "/api/me/status/",
       {},
       std::nullopt},
      {"preferences",
       [](auto& f) { ok(f, f.repository->getAutoNotes()); },
       "GET",
       "/api/me/preferences/",
       {},
       std::nullopt},
      {"set auto notes",
       [](auto& f) { ok(f, f.repository->setAutoNotes(AutoNotesMode::meetings)); },
       "PATCH",
       "/api/me/preferences/",
       {},
       Json{{"auto_notes", "meetings"}}},
      {"delete",
       [](auto& f) { ok(f, f.repository->deleteMessage("m1")); },
       "DELETE",
       "/api/messages/m1/",
       {},
       std::nullopt},
  };
  // All cases run against one service in table order, so what one changes is still there for the
  // next. The delete of m1 stands last for that reason: the earlier cases need the message. A new
  // case on m1 belongs above it.
  for (const auto& c : cases) {
    // Adds the case's name to each failure reported in this round; without it the line number
    // alone would not tell which row failed.
    SCOPED_TRACE(c.name);
    // Without this, a call that sends nothing would be checked against the request of the case
    // before it.
    chat.requests.clear();
    c.run(*this);
    // This has to stop the test, since last() on an empty list is undefined.
    ASSERT_FALSE(chat.requests.isEmpty());
    // Only the last request is compared, so a call may send others before it. The reference stays
    // good because nothing more is sent until the next round clears the list.
    const RecordedRequest& r = chat.requests.last();
    EXPECT_EQ(r.method, c.method);
    EXPECT_EQ(r.path, c.path);
    EXPECT_EQ(r.query, c.query);
    // An expected empty object takes this branch and must arrive as the text of an object; only a
    // case with no body at all requires zero bytes.
    if (c.body) {
      EXPECT_EQ(r.json(), *c.body);
      // The body's keys in the order the service expects them.
      EXPECT_EQ(QString::fromUtf8(r.body), jsonText(*c.body));
    } else {
      EXPECT_TRUE(r.body.isEmpty()) << r.body.toStdString();
    }
    // Every request carries the common headers, the chat application's token and the access token.
    EXPECT_EQ(r.header("SAAS-APP-TOKEN"), "chat-app-token");
    // This is the token the fixture stored. A refresh during the calls would have put access-2 in
    // its place.
    EXPECT_EQ(r.header("Authorization"), "Bearer access-1");
    EXPECT_TRUE(r.hasHeader("app-platform"));
  }
}

// The identifier is made on first use, kept in storage and read back for later calls, so both
// states reach the service under the same client.
TEST_F(ChatEndpoints, ActivityCarriesAStableClientIdentifier) {
  ok(*this, repository->sendActivity(true));
  ok(*this, repository->sendActivity(false));
  const auto sent = chat.requestsTo("POST", "/api/me/activity/");
  // Both entries are read by index below, so a missing request has to end the test here.
  ASSERT_EQ(sent.size(), 2);
  const Json first = sent[0].json();
  EXPECT_EQ(first["state"], "active");
  EXPECT_EQ(sent[1].json()["state"], "away");
  EXPECT_EQ(first["client_type"], "desktop");
  EXPECT_EQ(first["client_id"], sent[1].json()["client_id"]);
  // A text that is no UUID parses to a null one, whose version is not Random, so this checks the
  // form of the identifier and its kind at once.
  EXPECT_EQ(QUuid::fromString(fromStd(first["client_id"].get<std::string>())).version(),
            QUuid::Random);
  EXPECT_EQ(storage->entries.value("conversation_activity_client_id"),
            fromStd(first["client_id"].get<std::string>()));
  // A storage that refuses writes still gives an identifier (a new one each time).
  storage->failWrites = true;
  // The stored identifier has to go as well: as long as it could be read, no write would be tried
  // and the refusal would never be met.
  storage->entries.clear();
  EXPECT_FALSE(runTask(repository->activityClientId()).isEmpty());
}

// An identifier must stay one segment of the path whatever characters it holds.
TEST_F(ChatEndpoints, IdentifiersArePercentEncodedInPaths) {
  // Sent as they are, the slash would add a segment, the question mark would start a query and the
  // hash would cut off the rest. Encoded, they become %2F, %3F and %23.
  ok(*this, repository->removeMember("c1", "a/b?c#d"));
  EXPECT_EQ(chat.requests.last().path, "/api/conversations/c1/members/a%2Fb%3Fc%23d/");
  // The conversation has to exist for the read to give a value. The dots stay as they are; with
  // both slashes encoded they are ordinary characters within a single segment and do not step up a
  // level.
  chat.conversations.append(conversationJson("x/../y"));
  ok(*this, repository->getConversation("x/../y"));
  EXPECT_EQ(chat.requests.last().path, "/api/conversations/x%2F..%2Fy/");
  // An identifier that cannot stand in a path fails before anything is sent.
  const int before = int(chat.requests.size());
  // Encoding cannot help here: a segment of two dots has nothing to encode and means the parent
  // folder, and an empty one would leave no segment for the message.
  EXPECT_TRUE(failureOf(repository->getConversation("..")).is<OtherFailure>());
  EXPECT_TRUE(failureOf(repository->deleteMessage("")).is<OtherFailure>());
  EXPECT_EQ(chat.requests.size(), before);
}

TEST_F(ChatEndpoints, ErrorsBecomeServerOrOtherFailures) {
  // Makes the service answer this path with an error status and a JSON body, both of which must
  // come through in the failure.
  chat.override("GET", QRegularExpression("/api/conversations/c1/"), [](const RecordedRequest&) {
    return StubResponse::json(Json{{"detail", "gone"}}, 410);
  });
  const Failure gone = failureOf(repository->getConversation("c1"));
  // The kind is asserted first because the next lines follow the pointer that as() returns.
  ASSERT_TRUE(gone.is<ServerFailure>());
  EXPECT_EQ(gone.as<ServerFailure>()->statusCode, 410);
  // The extra parentheses keep the macro from taking the comma inside the braces as the start of
  // another argument.
  EXPECT_EQ(gone.as<ServerFailure>()->errorObject, (Json{{"detail", "gone"}}));
  // An answer of the wrong shape is no server failure.
  chat.override("GET", QRegularExpression("/api/conversations/c2/"),
                [](const RecordedRequest&) { return StubResponse::json(Json::array()); });
  // The answer arrived with a good status but is an array where one conversation is expected, so
  // the fault is in reading it and there is no status to report.
  EXPECT_TRUE(failureOf(repository->getConversation("c2")).is<OtherFailure>());
  // No answer at all: status -1 and no body.
  auto offline = std::make_shared<ConversationApiService>(
      ConversationDataModule().getSquadDio(headers, session, refresher, "http://127.0.0.1:1/"));
  // A second repository that differs from the fixture's only in its API service and client, which
  // point at a local port expected to refuse connections. The local sources and the session are
  // shared.
  ConversationRepositoryImpl unreachable(offline, offline->client(), uploadClient, preferences,
                                         conversationsSource, messagesSource, session);
  const Failure none = failureOf(unreachable.getUnreadSummary());
  ASSERT_TRUE(none.is<ServerFailure>());
  EXPECT_EQ(none.as<ServerFailure>()->statusCode, -1);
  EXPECT_TRUE(none.as<ServerFailure>()->errorObject.is_null());
}

TEST_F(ChatEndpoints, MyStatusAnswers) {
  // {"status": null}: a member without a status.
  EXPECT_FALSE(valueOf(repository->getMyStatus()).has_value());
  // The blanks around the emoji are trimmed. The null end means the status does not run out.
  chat.myStatus = Json{{"emoji", " 🌴 "}, {"text", "Away"}, {"expires_at", nullptr}};
  EXPECT_EQ(valueOf(repository->getMyStatus()), (MemberStatusEntity{"🌴", "Away", std::nullopt}));
  // The end lies in 2001, so the status has expired and reads as none, though the service still
  // returns it.
  chat.myStatus = Json{{"emoji", "x"}, {"text", "old"}, {"expires_at", "2001-01-01T00:00:00Z"}};
  EXPECT_FALSE(valueOf(repository->getMyStatus()).has_value());
  // With the emoji trimmed, neither it nor the text has anything left, which counts as no status.
  // The end is missing here and not null, and that is no error either.
  chat.myStatus = Json{{"emoji", "  "}, {"text", ""}};
  EXPECT_FALSE(valueOf(repository->getMyStatus()).has_value());
  // The status itself, not inside "status", reads the same.
  chat.override("GET", QRegularExpression("/api/me/status/"), [](const RecordedRequest&) {
    return StubResponse::json(Json{{"emoji", "x"}, {"text", "Busy"}, {"expires_at", nullptr}});
  });
  EXPECT_EQ(valueOf(repository->getMyStatus()), (MemberStatusEntity{"x", "Busy", std::nullopt}));
}

// The status endpoint itself: a member without a status is an ordinary answer, not an error
// thrown through the start; every other error still throws, and reaches the caller as a failure.
TEST_F(ChatEndpoints, MyStatusNotFoundIsNoValueOtherErrorsThrow) {
  chat.myStatus = Json{{"emoji", "x"}, {"text", "Busy"}};
  // This asks the API service directly, a layer below the repository, so the result is the raw
  // answer with its "status" wrapper still on.
  const std::optional<Json> set = runTask(service->getMyStatus());
  ASSERT_TRUE(set.has_value());
  EXPECT_EQ(*set, (Json{{"status", chat.myStatus}}));
  chat.override("GET", QRegularExpression("/api/me/status/"), [](const RecordedRequest&) {
    return StubResponse::json(Json{{"detail", "Not found."}}, 404);
  });
  // Starts with a value so that the check for none below can only pass if the call really assigned
  // its result.
  std::optional<Json> none = Json{{"unread", true}};
  EXPECT_NO_THROW(none = runTask(service->getMyStatus()));
  EXPECT_FALSE(none.has_value());
  EXPECT_FALSE(valueOf(repository->getMyStatus()).has_value());

  // 403 and 410 are client errors like 404 but must not be read as "no status".
  const std::pair<int, Json> errors[] = {{500, Json{{"detail", "down"}}},
                                         {403, Json{{"detail", "not yours"}}},
                                         {410, Json{{"detail", "gone"}}}};
  for (const auto& [code, body] : errors) {
    SCOPED_TRACE(code);
    chat.override("GET", QRegularExpression("/api/me/status/"),
                  [code, body](const RecordedRequest&) { return StubResponse::json(body, code); });
    // Caught by hand because the status inside the exception is checked too. Without the
    // ADD_FAILURE a call that returned normally would pass unnoticed.
    try {
      runTask(service->getMyStatus());
      ADD_FAILURE() << "no error thrown";
    } catch (const ApiRequestError& e) {
      EXPECT_EQ(e.status(), code);
    }
    // The same answer once more through the repository, which does not let the exception out but
    // returns it as a failure with the status and the body.
    const Failure failure = failureOf(repository->getMyStatus());
    ASSERT_TRUE(failure.is<ServerFailure>());
    EXPECT_EQ(failure.as<ServerFailure>()->statusCode, code);
    EXPECT_EQ(failure.as<ServerFailure>()->errorObject, body);
  }
}

// What the program sends is what it reads back: reads lower the conversations' counts and the
// summary, and a status set is the status read.
TEST_F(ChatEndpoints, ReadsAndTheStatusAreKeptByTheService) {
  // Leaves no ready-made summary on the service; the counts expected below are those of the
  // conversations themselves.
  chat.unreadSummary.reset();
  const Json bob{{"sso_id", "bob"}, {"display_name", "Bob"}};
  const auto conversation = [](const char* id, const char* kind, qint64 lastSeq, qint64 unread) {
    return Json{{"id", id}, {"kind", kind}, {"last_seq", lastSeq}, {"unread_count", unread}};
  };
  chat.conversations = {conversation("a", "dm", 0, 0), conversation("m", "group", 1, 1),
                        conversation("c", "channel", 3, 3)};
  // Takes the group out of the total and into the meetings' own count.
  chat.conversations[1]["is_meeting"] = true;
  // The first message is the member's own and the other two are Bob's. Only Bob's count as unread,
  // hence 2 unread with a last sequence number of 3.
  for (int i = 0; i < 3; ++i)
    chat.addMessage("a", Json{{"sender", i == 0 ? chat.me : bob}, {"kind", "text"}});
  // Set after the messages are added, so these values hold whatever adding them did to the
  // conversation.
  chat.conversations[0]["last_seq"] = 3;
  chat.conversations[0]["unread_count"] = 2;
  // Asks the service again on each call. The three numbers are the unread conversations outside
  // meetings, the unread messages in them, and the unread meeting chats.
  const auto counts = [&] {
    const UnreadSummaryEntity s = valueOf(repository->getUnreadSummary());
    return std::tuple{s.total.unreadConversations, s.total.totalUnread,
                      s.meetings.unreadConversations};
  };
  // Outside meetings: a (2) and c (3); the meeting chat apart.
  EXPECT_EQ(counts(), std::tuple(qint64(2), qint64(5), qint64(1)));

  // The read is kept as a function and not as a task, so that it starts only when its step is
  // reached and not while the list is being built.
  struct Step {
    const char* what;
    std::function<QCoro::Task<Either<void>>()> read;
    std::tuple<qint64, qint64, qint64> summary;
    qint64 unreadOfA;
  };
  // The steps build on each other. Reading a up to 2 leaves its message 3, so 1 + 3 = 4 messages
  // in two conversations. Reading up to 3 drops a from the count and leaves c with 3. The meeting
  // chat keeps its 1 until the last step, where an empty list means every conversation.
  const std::vector<Step> steps{
      {"read up to the first of Bob's two",
       [&] { return repository->markRead("a", 2); },
       {2, 4, 1},
       1},
      {"read to the end", [&] { return repository->markRead("a", 3); }, {1, 3, 1}, 0},
      {"every conversation read", [&] { return repository->markAllRead({}); }, {0, 0, 0}, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    valueOf(step.read());
    EXPECT_EQ(counts(), step.summary);
    // The conversation's own count is read too, since it and the summary are separate answers that
    // have to agree.
    EXPECT_EQ(valueOf(repository->getConversation("a")).unreadCount, step.unreadOfA);
  }

  const MemberStatusEntity away{"🌴", "Away", std::nullopt};
  valueOf(repository->setMyStatus(away));
  EXPECT_EQ(valueOf(repository->getMyStatus()), away);
  // Setting no value is how a status is cleared; the read after it must find none.
  valueOf(repository->setMyStatus(std::nullopt));
  EXPECT_FALSE(valueOf(repository->getMyStatus()).has_value());
}

TEST_F(ChatEndpoints, PollAndPinAnswers) {
  chat.override(
      "PUT", QRegularExpression("/api/messages/m2/poll/vote/"), [](const RecordedRequest&) {
        return StubResponse::json(Json{{"poll", {{"question", "Q"}, {"options", Json::array()}}}});
      });
  // There are two layers here: valueOf takes the value out of the result, and that value is itself
  // optional because an answer may carry no poll.
  auto voted = valueOf(repository->votePoll("m2", {1}));
  ASSERT_TRUE(voted.has_value());
  EXPECT_EQ(voted->question, "Q");
  chat.override("POST", QRegularExpression("/api/messages/m2/poll/close/"),
                [](const RecordedRequest&) {
                  return StubResponse::json(Json{{"ok", true}});
                });
  // The call succeeded but its answer has no "poll" key, which gives an empty value and not a
  // failure.
  EXPECT_FALSE(valueOf(repository->closePoll("m2")).has_value());
  chat.override("GET", QRegularExpression("/api/conversations/c1/pins/"),
                [](const RecordedRequest&) {
                  // The number and the text in the list are no messages. They are skipped, and the
                  // one real entry is kept instead of the whole answer being refused.
                  return StubResponse::json(
                      Json{{"results", {Json{{"id", "p1"}, {"body", "pinned"}}, 5, "text"}}});
                });
  const auto pins = valueOf(repository->getPinnedMessages("c1"));
  ASSERT_EQ(pins.size(), 1);
  EXPECT_EQ(pins[0].id, "p1");
  // The entry names no conversation, so the id comes from the one that was asked for.
  EXPECT_EQ(pins[0].conversationId, "c1");
  chat.preferences = Json{{"auto_notes", "all"}};
  EXPECT_EQ(valueOf(repository->getAutoNotes()), AutoNotesMode::all);
  // A mode the client does not know is read as never and not as a failure.
  chat.preferences = Json{{"auto_notes", "sometimes"}};
  EXPECT_EQ(valueOf(repository->getAutoNotes()), AutoNotesMode::never);
}

}  // namespace
