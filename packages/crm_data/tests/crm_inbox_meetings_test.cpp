// The inbox (conversations and messages) and meetings.
#include "crm_data/modules/conversations.h"
#include "crm_data/modules/meetings.h"
#include "crm_domain/usecases/crm_usecases.h"
#include "crm_fixture.h"

namespace {
// Holds the inbox repository on a client of the running test. The base set-up goes first, because
// api() builds that client from the base fixture's session, headers and refresh.
class CrmInboxTest : public CrmDataTest {
protected:
  void SetUp() override {
    CrmDataTest::SetUp();
    repository =
        std::make_shared<CrmConversationsRepositoryImpl>(api<CrmConversationsApiService>());
  }
  std::shared_ptr<CrmConversationsRepositoryImpl> repository;
};

class CrmMeetingsTest : public CrmDataTest {
protected:
  void SetUp() override {
    CrmDataTest::SetUp();
    repository = std::make_shared<CrmMeetingsRepositoryImpl>(api<CrmMeetingsApiService>());
  }
  // A meeting with the least it needs, starting at 09:00 UTC on the given day. Keys in `extra` are
  // written last, so they add to these fields or replace them, starts_at included.
  Json meeting(int id, const char* day, Json extra = Json::object()) {
    Json j{{"id", id},
           {"starts_at", toStd(QString::fromLatin1(day) + QStringLiteral("T09:00:00Z"))}};
    for (const auto& [k, v] : extra.items()) j[k] = v;
    return j;
  }
  std::shared_ptr<CrmMeetingsRepositoryImpl> repository;
};

// Supplies the id, without which the conversion throws, and lets `extra` set or replace the rest.
CrmConversationEntity readConversation(Json extra) {
  Json j{{"conversation_id", "c1"}};
  for (const auto& [k, v] : extra.items()) j[k] = v;
  return CrmConversationApiDto::fromJson(j).toEntity();
}

// The attachment is dereferenced unchecked, so this suits only rows whose attachment converts to
// one.
CrmMessageAttachmentEntity readAttachment(Json attachment) {
  return *CrmMessageApiDto::fromJson(Json{{"id", 1}, {"attachment", attachment}})
              .toEntity()
              .attachment;
}
}  // namespace

TEST(CrmInboxConversion, ConversationsTakeTheirChannelsAndDefaults) {
  struct Case {
    Json channel, presented;
    QString shown, code;
  };
  // With one channel field present it serves as both the shown text and the code. With both, the
  // presented one is shown and the raw one stays the code, so "WhatsApp" is displayed while
  // "whatsapp" is kept for requests.
  for (const auto& c : {Case{"whatsapp", nullptr, "whatsapp", "whatsapp"},
                        Case{nullptr, "WhatsApp", "WhatsApp", "WhatsApp"},
                        Case{"whatsapp", "WhatsApp", "WhatsApp", "whatsapp"}}) {
    const auto conversation =
        readConversation({{"channel", c.channel}, {"presented_channel", c.presented}});
    EXPECT_EQ(conversation.channel, c.shown);
    EXPECT_EQ(conversation.channelCode, c.code);
  }
  // A conversation with nothing but its id is read, unassigned and open.
  const auto plain = readConversation(Json::object());
  EXPECT_TRUE(plain.isRead);
  EXPECT_EQ(plain.unreadCount, 0);
  EXPECT_TRUE(plain.isUnassigned);
  EXPECT_EQ(plain.state, "open");
  EXPECT_TRUE(plain.isOpen());
  // The presence of an assignee decides when the service sends no flag of its own.
  EXPECT_FALSE(
      readConversation({{"assignee", Json{{"id", "u1"}, {"name", " Ana "}}}}).isUnassigned);
  EXPECT_EQ(readConversation({{"assignee", Json{{"id", "u1"}, {"name", " Ana "}}}}).assignee->name,
            "Ana");
  // An explicit is_unassigned outweighs the assignee sent beside it.
  EXPECT_TRUE(
      readConversation({{"assignee", Json{{"id", "u1"}}}, {"is_unassigned", true}}).isUnassigned);
  // "done" closes a conversation; "snoozed" still counts as open.
  EXPECT_FALSE(readConversation({{"state", "done"}}).isOpen());
  EXPECT_TRUE(readConversation({{"state", "snoozed"}}).isOpen());
  // Empty text is taken as no picture, so callers need not test for an empty address.
  EXPECT_EQ(readConversation({{"avatar_url", ""}}).avatarUrl, std::nullopt);
  // A missing conversation id and an assignee id sent as a number both throw; neither is replaced
  // by a default.
  EXPECT_THROW(CrmConversationApiDto::fromJson(Json{{"title", "x"}}), std::exception);
  EXPECT_THROW(readConversation({{"assignee", Json{{"id", 5}}}}), std::exception);
}

TEST(CrmInboxConversion, MessagesAttachmentsAndTheNextPage) {
  const auto message = [](Json extra) {
    Json j{{"id", 1}};
    for (const auto& [k, v] : extra.items()) j[k] = v;
    return CrmMessageApiDto::fromJson(j).toEntity();
  };
  EXPECT_TRUE(message({{"direction", "outbound"}}).isOutbound);
  EXPECT_FALSE(message({{"direction", "inbound"}}).isOutbound);
  EXPECT_EQ(message(Json::object()).type, "text");
  EXPECT_EQ(message(Json::object()).status, "sent");
  // An empty error text is no error. Either a "failed" status or a non-empty error text is enough
  // to mark the message as failed.
  EXPECT_FALSE(message({{"error_message", ""}}).hasFailed());
  EXPECT_TRUE(message({{"status", "failed"}}).hasFailed());
  EXPECT_TRUE(message({{"error_message", "bounced"}}).hasFailed());

  // The shown address is taken from the preview's display_url, then its full_url, then the file
  // itself; the next checks walk down that order.
  EXPECT_EQ(readAttachment({{"file", "f"}, {"preview", Json{{"full_url", "full"}}}}).url, "full");
  EXPECT_EQ(
      readAttachment({{"file", "f"}, {"preview", Json{{"display_url", "d"}, {"full_url", "full"}}}})
          .url,
      "d");
  const auto bare = readAttachment({{"file", "f"}, {"title", " Contract "}});
  EXPECT_EQ(bare.url, "f");
  // Without a preview the file serves for both showing and downloading.
  EXPECT_EQ(bare.downloadUrl, "f");
  EXPECT_EQ(bare.title, "Contract");
  EXPECT_TRUE(readAttachment({{"type", "voice"}}).isAudio());
  // An empty type does not settle the kind, so the content type in the metadata does.
  EXPECT_TRUE(readAttachment(
                  {{"type", ""}, {"metadata", Json{{"_content_type", "image/png"}, {"_size", 12}}}})
                  .isImage());
  EXPECT_EQ(readAttachment({{"metadata", Json{{"_size", 12}}}}).size, 12);
  // The size has to be a JSON number: "12" as text throws, where 12 is read.
  EXPECT_THROW(readAttachment({{"metadata", Json{{"_size", "12"}}}}), std::exception);

  struct Case {
    Json next;
    std::optional<qint64> page;
  };
  // The next page may come as a whole number, as digits in text or as a link whose "page"
  // parameter holds it. A link without that parameter, a fractional number such as 4.0 and true
  // give no page, which ends the paging.
  for (const auto& c :
       {Case{4, 4}, Case{"4", 4}, Case{"https://crm/x/messages?identity=a&page=4", 4},
        Case{"https://crm/x/messages?identity=a", std::nullopt}, Case{4.0, std::nullopt},
        Case{true, std::nullopt}, Case{nullptr, std::nullopt}})
    EXPECT_EQ(crmMessagesNextPage(c.next), c.page) << c.next.dump();
}

TEST_F(CrmInboxTest, ConversationsAndMessagesAreReadFromTheService) {
  crm.conversations = {
      Json{{"conversation_id", "c1"}, {"channel", "whatsapp"}, {"title", "Ana"}},
      Json{
          {"conversation_id", "c2"}, {"channel", "web chat"}, {"title", "Bob"}, {"state", "done"}}};
  // Ids run from 100 down to 76, and 25 messages are enough to need a second page after the first
  // 20.
  for (int i = 0; i < 25; ++i) crm.messages["c1"] << Json{{"id", 100 - i}, {"text", "hi"}};
  GetCrmConversationsUseCase conversations(repository);
  // The two values left out do not show up in the query checked below. Filtering by "done" leaves
  // c2 of the two conversations.
  const auto page = runTask(conversations.call({"mine", "done", std::nullopt, std::nullopt}));
  ASSERT_TRUE(page.has_value());
  ASSERT_EQ(page->conversations.size(), 1);
  EXPECT_EQ(page->conversations[0].id, "c2");
  EXPECT_EQ(crmQueryOf(crm.requestsTo("integrations/conversations").last()),
            (QStringList{"scope=mine", "state=done"}));

  GetCrmConversationMessagesUseCase messages(repository);
  const auto first = runTask(messages.call({"whatsapp", "c1", std::nullopt}));
  ASSERT_TRUE(first.has_value()) << first.error().toString().toStdString();
  EXPECT_EQ(first->messages.size(), 20);
  // The number given here is handed back unchanged as the page of the next call, which returns the
  // remaining 25 - 20 = 5 and no further page.
  EXPECT_EQ(first->next, 2);
  EXPECT_EQ(crmQueryOf(crm.requestsTo("integrations/whatsapp/messages").last()),
            (QStringList{"identity=c1", "ordering=-created_at"}));
  const auto second = runTask(messages.call({"whatsapp", "c1", first->next}));
  EXPECT_EQ(second->messages.size(), 5);
  EXPECT_EQ(second->next, std::nullopt);
  // A channel code is one path segment, percent-encoded.
  ASSERT_TRUE(runTask(messages.call({"web chat", "c2", std::nullopt})).has_value());
  EXPECT_EQ(crm.requests().last().path, "/integrations/web%20chat/messages");
}

TEST_F(CrmInboxTest, AChannelCodeThatIsNoSegmentIsRefusedWithoutARequest) {
  GetCrmConversationMessagesUseCase messages(repository);
  // In a URL path "." and ".." are steps and not names, and an empty segment names nothing, so
  // none of the three can stand for a channel.
  for (const QString& code : {QString(), QStringLiteral("."), QStringLiteral("..")}) {
    const auto result = runTask(messages.call({code, "c1", std::nullopt}));
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(result.error().isExactly<OtherFailure>());
  }
  // The refusal comes before anything is sent, but each of the three is still logged as a failed
  // call.
  EXPECT_EQ(crm.requests().size(), 0);
  EXPECT_EQ(log.filter("error on getMessages ").size(), 3);
  // A slash is different: encoded as %2F it stays inside one segment, so this code is accepted.
  crm.conversations = {Json{{"conversation_id", "c1"}, {"channel", "a/b"}}};
  crm.messages["c1"] = {Json{{"id", 1}}};
  ASSERT_TRUE(runTask(messages.call({"a/b", "c1", std::nullopt})).has_value());
  EXPECT_EQ(crm.requests().last().path, "/integrations/a%2Fb/messages");
}

TEST_F(CrmMeetingsTest, ARangeIsGatheredPageByPageUpToTenPages) {
  // At 200 a page, 450 meetings take three requests: 200, 200 and 50.
  for (int i = 0; i < 450; ++i) crm.meetings << meeting(i + 1, "2025-03-05");
  // A meeting whose start is null or unreadable is left out without failing the range, hence 450 -
  // 2 = 448 below.
  crm.meetings[0] = meeting(1, "2025-03-05", {{"starts_at", nullptr}});
  crm.meetings[1] = meeting(2, "2025-03-05", {{"starts_at", "soon"}});
  GetCrmMeetingsUseCase useCase(repository);
  // The late hour shows that the date alone is sent: 23:30 stays 2025-03-05.
  const QDateTime day(QDate(2025, 3, 5), QTime(23, 30));
  const auto all = runTask(useCase.call({day, day, std::nullopt}));
  ASSERT_TRUE(all.has_value());
  EXPECT_EQ(all->size(), 448);
  const auto requests = crm.requestsTo("meetings");
  ASSERT_EQ(requests.size(), 3);
  // The first request carries no page; the number appears from the second page on.
  EXPECT_EQ(crmQueryOf(requests[0]),
            (QStringList{"date_from=2025-03-05", "date_to=2025-03-05", "per_page=200"}));
  EXPECT_EQ(crmQueryOf(requests[2]),
            (QStringList{"date_from=2025-03-05", "date_to=2025-03-05", "page=3", "per_page=200"}));

  // The fake now offers a next page without end, so the repository's own cap has to stop the loop.
  // Reaching it is a success with one log line, not a failure.
  crm.alwaysNext << "meetings";
  crm.server().clearRequests();
  log.clear();
  ASSERT_TRUE(runTask(useCase.call({day, day, QStringLiteral("u7")})).has_value());
  EXPECT_EQ(crm.requestsTo("meetings").size(), 10);
  EXPECT_EQ(log.filter("getMeetings stopped at its cap of 10 pages").size(), 1);
  EXPECT_EQ(crm.requestsTo("meetings").first().queryValue("owner"), "u7");

  crm.alwaysNext.clear();
  // The newest script answers first: two good pages, then the third fails.
  crm.script("GET", "meetings", StubResponse::json(Json{{"detail", "down"}}, 503));
  // The last argument limits this answer to two uses, after which the 503 scripted before it takes
  // its turn.
  crm.script(
      "GET", "meetings",
      StubResponse::json(Json{{"results", Json::array({meeting(1, "2025-03-05")})}, {"next", 3}}),
      2);
  crm.server().clearRequests();
  const auto failed = runTask(useCase.call({day, day, std::nullopt}));
  // The two pages already gathered are not returned: a failure on a later page fails the whole
  // range.
  EXPECT_EQ(failed.error(), Failure(ServerFailure(Json{{"detail", "down"}}, 503)));
  EXPECT_EQ(crm.requestsTo("meetings").size(), 3);
  EXPECT_TRUE(logged("error on getMeetings "));

  crm.clearScripts();
  const QDateTime old(QDate(999, 1, 2), QTime(0, 0));
  ASSERT_TRUE(runTask(useCase.call({old, old, std::nullopt})).has_value());
  EXPECT_EQ(crm.requestsTo("meetings").last().queryValue("date_from"), "0999-01-02");
}

TEST_F(CrmMeetingsTest, MeetingsConvertTheirPeopleLinksAndDefaults) {
  // The first meeting has an address but is marked as not online, the second is marked online but
  // has an empty address. Neither ends up with a link.
  crm.meetings = {
      meeting(1, "2025-03-05",
              {{"is_online_meeting", false},
               {"online_meeting_url", "https://meet/x"},
               {"status", "canceled"},
               {"attendees", Json::array({Json{{"name", ""}, {"email", "a@x.io"}, {"photo", ""}},
                                          Json{{"name", "Bo"}, {"contact", 4}}})},
               {"participants",
                Json::array({Json{{"user", nullptr}}, Json{{"user", Json{{"id", 7}}}}})},
               {"opportunity", 9}}),
      meeting(2, "2025-03-05",
              {{"is_online_meeting", true},
               {"online_meeting_url", ""},
               {"ends_at", "2025-03-05T10:00:00Z"},
               {"status", "cancelled"},
               {"organizer", Json{{"id", "u1"}, {"email", "o@x.io"}}}})};
  GetCrmOpportunityMeetingsUseCase byOpportunity(repository);
  const auto linked = runTask(byOpportunity.call(9));
  ASSERT_TRUE(linked.has_value());
  // The second meeting has no opportunity, so asking for opportunity 9 returns one.
  ASSERT_EQ(linked->size(), 1);
  const auto& m = linked->first();
  EXPECT_EQ(m.onlineMeetingUrl, std::nullopt);
  EXPECT_TRUE(m.isCanceled());
  // Without an end the meeting ends when it starts.
  EXPECT_EQ(m.endsAt, m.startsAt);
  // An empty name gives way to the email, and an empty photo becomes none.
  EXPECT_EQ(m.attendees[0],
            (CrmMeetingAttendeeEntity{"a@x.io", "a@x.io", std::nullopt, std::nullopt, ""}));
  EXPECT_EQ(m.attendees[1].contactId, 4);
  // The entry whose user is null is dropped, leaving one of two.
  ASSERT_EQ(m.participants.size(), 1);
  // The numeric id 7 is turned into text, and with no email to fall back on the name stays empty.
  EXPECT_EQ(m.participants[0].user, (CrmMeetingUserEntity{"7", "", ""}));
  EXPECT_EQ(crmQueryOf(crm.requestsTo("meetings").last()),
            (QStringList{"opportunity=9", "per_page=100"}));

  const QDateTime day(QDate(2025, 3, 5), QTime(12, 0));
  const auto range = runTask(GetCrmMeetingsUseCase(repository).call({day, day, std::nullopt}));
  const auto& second = range->at(1);
  // "cancelled" with two l's is not the status that marks a meeting as canceled; the first
  // meeting's "canceled" is.
  EXPECT_FALSE(second.isCanceled());
  EXPECT_EQ(second.onlineMeetingUrl, std::nullopt);
  // As with attendees, the email stands in for a missing name.
  EXPECT_EQ(second.organizer, (CrmMeetingUserEntity{"u1", "o@x.io", "o@x.io"}));
  EXPECT_EQ(second.endsAt, QDateTime(QDate(2025, 3, 5), QTime(10, 0), Qt::UTC).toLocalTime());

  // There are 120 meetings and a next page on offer, yet the company list makes a single request
  // and returns its 100.
  for (int i = 0; i < 120; ++i) crm.companyMeetings[3] << meeting(i + 1, "2025-03-05");
  crm.alwaysNext << "companies/3/meetings";
  const auto company = runTask(repository->getCompanyMeetings(3));
  EXPECT_EQ(company->size(), 100);
  EXPECT_EQ(crm.requestsTo("companies/3/meetings").size(), 1);
  // A null id fails the whole list, unlike an unreadable start in the range above, which costs one
  // meeting.
  crm.contactMeetings[4] = {meeting(1, "2025-03-05", {{"id", nullptr}})};
  EXPECT_TRUE(runTask(repository->getContactMeetings(4)).error().isExactly<OtherFailure>());
  EXPECT_TRUE(logged("error on getContactMeetings "));
}

TEST(CrmMeetingValues, AttendeeOrderMattersAndEqualMeetingsHashAlike) {
  const Json a{{"id", 1},
               {"starts_at", "2025-03-05T09:00:00Z"},
               {"attendees", Json::array({Json{{"name", "A"}}, Json{{"name", "B"}}})}};
  // The same two attendees in the other order make a different meeting, so the list is compared by
  // position.
  Json swapped = a;
  swapped["attendees"] = Json::array({Json{{"name", "B"}}, Json{{"name", "A"}}});
  const auto first = *CrmMeetingApiDto::fromJson(a).toEntity();
  EXPECT_EQ(first, *CrmMeetingApiDto::fromJson(a).toEntity());
  // Equal values must have equal hashes, or lookups in hashed containers would miss them.
  EXPECT_EQ(first.hash(), CrmMeetingApiDto::fromJson(a).toEntity()->hash());
  EXPECT_NE(first, *CrmMeetingApiDto::fromJson(swapped).toEntity());
  EXPECT_TRUE(first.toString().startsWith("CrmMeetingEntity(id: 1, title: , "));
  // Fields that were not set are printed as null, not as empty text.
  EXPECT_EQ(CrmMeetingUserApiDto{}.toString(),
            "CrmMeetingUserApiDto(id: null, name: null, email: null)");
}
