// The chat's JSON read into transfer objects and entities, and written back.
#include "chat_fixture.h"

#include "common/logger.h"

namespace {

Json parse(const char* text) { return Json::parse(text); }

// A transfer object written, encoded, decoded and read again equals the one read first, and its
// entity is the same.
template <class Dto, class... A>
void expectRoundTrip(const Json& input, A... args) {
  // The raw input is not compared with the output, because reading may normalise it: 41.9 comes
  // back as 41. What has to hold is that one pass through the reader settles the value, so a
  // second pass changes nothing.
  const Dto first = Dto::fromJson(input);
  const Json written = first.toJson();
  const Dto again = Dto::fromJson(Json::parse(written.dump()));
  EXPECT_EQ(again, first) << written.dump();
  // This also catches a key that toJson writes but the equality operator of the transfer object
  // does not look at.
  EXPECT_EQ(again.toJson(), written);
  // Some transfer objects have no entity, and some need the conversation id to build one. The
  // requires test drops the entity check when toEntity cannot be called with the given arguments,
  // so a caller has to pass the right ones for entities to be compared.
  if constexpr (requires { first.toEntity(args...); }) {
    EXPECT_EQ(again.toEntity(args...), first.toEntity(args...));
  }
}

// Shared by the full read below and by the flat-cache check in RoundTrips. Several values are odd
// on purpose: a fractional last_seq, padded and blank texts in agent and status, a null agent_id
// beside an agent, a member without a user, and a last_message without a conversation_id.
const char* kFullConversation = R"({
  "id": "c1", "kind": "group", "name": "Team", "topic": "Plans", "is_private": true,
  "created_at": "2025-03-01T08:00:00Z", "archived_at": null, "last_message_at": "2025-03-05T10:00:00Z",
  "last_seq": 41.9, "unread_count": 3.0, "unread_mentions": 1, "my_last_read_seq": 38, "my_role": "admin",
  "my_muted": true, "my_muted_until": "2999-01-01T00:00:00Z",
  "last_message": {"id": "m9", "seq": 41, "kind": "text", "body": "hi @ann", "sender_sso_id": "u1",
                   "sender_name": "Bob", "created_at": "2025-03-05T10:00:00Z",
                   "attachments": [{"id": "a1", "filename": "x.png", "content_type": "image/png"}],
                   "mentioned_users": {"u2": {"sso_id": "u2", "first_name": "Ann", "last_name": "Lee"}}},
  "members_preview": [{"user": {"sso_id": "u1", "display_name": "Bob", "photo": {"url": "p.png"}},
                        "role": "member", "last_read_seq": 40,
                        "status": {"emoji": " x ", "text": " Away ", "expires_at": null}},
                       {"role": "guest"}],
  "member_count": 5, "presence": {"online": false, "level": "idle", "in_call": true, "version": 4},
  "is_meeting": false, "photo": {"url": "small.png", "large_url": "large.png"},
  "agent_id": null, "agent": {"id": "  ag1  ", "name": " Helper ", "avatar_url": " "},
  "thread_mode": "per_deal", "line": "line-7", "provider": {"display_name": "Acme", "avatar_url": "acme.png"}
})";

TEST(ConversationModel, AFullConversationReadsAndRoundTrips) {
  const auto dto = ConversationApiDto::fromJson(parse(kFullConversation));
  const ConversationEntity e = dto.toEntity();
  EXPECT_EQ(e.kind, ConversationKind::group);
  // Counters may arrive as JSON fractions and lose the fractional part: 41.9 gives 41, not 42, and
  // 3.0 gives 3.
  EXPECT_EQ(e.lastSeq, 41);
  EXPECT_EQ(e.unreadCount, 3);
  EXPECT_TRUE(e.isMuted);
  // The end of the mute lies far ahead because an expired one would clear isMuted. QDateTime
  // compares moments, so the check does not depend on the time zone of the machine.
  EXPECT_EQ(e.mutedUntil, QDateTime(QDate(2999, 1, 1), QTime(0, 0), Qt::UTC).toLocalTime());
  EXPECT_EQ(e.photoUrl, "small.png");
  EXPECT_EQ(e.photoLargeUrl, "large.png");
  EXPECT_EQ(e.presenceLevel, PresenceLevel::idle);
  EXPECT_EQ(e.isInCall, true);
  // Inside the agent, texts are trimmed and a blank avatar address becomes no value, so "  ag1  "
  // turns into "ag1" and " " into nullopt.
  EXPECT_EQ(e.agent, (ConversationAgentEntity{"ag1", "Helper", std::nullopt}));
  // With agent_id null, the id is taken from the agent object, and here it keeps its spaces,
  // unlike the id inside the agent entity above.
  EXPECT_EQ(e.agentId, "  ag1  ");
  ASSERT_TRUE(e.support.has_value());
  // A line given as plain text fills the second value and leaves the third empty. The RoundTrips
  // test uses the other form, an object with id, key and name.
  EXPECT_EQ(*e.support, (ConversationSupportEntity{SupportThreadMode::perDeal, "line-7", "", "Acme",
                                                   "acme.png"}));
  ASSERT_EQ(e.membersPreview.size(), 2);
  EXPECT_EQ(e.membersPreview[0].photoUrl, "p.png");
  EXPECT_EQ(e.membersPreview[0].status, (MemberStatusEntity{"x", "Away", std::nullopt}));
  EXPECT_EQ(e.membersPreview[1].ssoId, "");  // a member without a person
  ASSERT_TRUE(e.lastMessage.has_value());
  // The nested message names no conversation, so it takes the id of the one that holds it.
  EXPECT_EQ(e.lastMessage->conversationId, "c1");
  EXPECT_EQ(e.lastMessage->senderName, "Bob");
  // Without a display name, the mention gets first and last name joined by a space.
  EXPECT_EQ(e.lastMessage->mentionedUsers, (NameMap{{"u2", "Ann Lee"}}));
  EXPECT_FALSE(e.canCall());
  expectRoundTrip<ConversationApiDto>(parse(kFullConversation));
  // The written text carries every key in the cache's order.
  QStringList keys;
  // The JSON is kept in a named value because items() refers to the object it is called on, and a
  // temporary would be gone while the loop runs.
  const Json written = dto.toJson();
  for (const auto& [k, v] : written.items()) keys << fromStd(k);
  // Null fields such as archived_at are written too. The input has no photo_large_url: it was read
  // from photo.large_url and is written as a key of its own. The order is not alphabetical, so
  // Json has to keep the order of insertion.
  EXPECT_EQ(keys.join(','),
            "id,kind,name,topic,is_private,created_at,archived_at,last_message_at,last_seq,"
            "last_message,unread_count,unread_mentions,my_last_read_seq,my_role,my_muted,"
            "my_muted_until,members_preview,member_count,presence,is_meeting,photo,"
            "photo_large_url,agent_id,agent,thread_mode,line,provider");
}

TEST(ConversationModel, OnlyAnIdGivesTheDefaults) {
  const ConversationEntity e =
      ConversationApiDto::fromJson(parse(R"({"id": "c1", "kind": "weird"})")).toEntity();
  // The expected value is a default entity with just the id set. An unknown kind such as "weird"
  // therefore has to land on the entity's default kind, and a reader default that differs from the
  // entity's own shows up here.
  ConversationEntity expected;
  expected.id = "c1";
  EXPECT_EQ(e, expected);
  EXPECT_TRUE(e.canCall());
}

TEST(ConversationModel, DerivedFieldsByCase) {
  // Taken from the clock, one minute back, so the mute is over whenever the test runs.
  const QString past = QDateTime::currentDateTimeUtc().addSecs(-60).toString(Qt::ISODate);
  // Each case gives an id plus the few keys that drive one derived value, and checks that value
  // alone. The lambdas take the entity by auto& and are held in std::function, so cases with
  // several checks fit the same table.
  struct Case {
    const char* name;
    Json json;
    std::function<void(const ConversationEntity&)> check;
  } cases[] = {
      {"muted without end", Json{{"id", "c"}, {"my_muted", true}},
       [](auto& e) {
         // A mute without an end time lasts until it is switched off.
         EXPECT_TRUE(e.isMuted);
         EXPECT_FALSE(e.mutedUntil);
       }},
      {"mute expired", Json{{"id", "c"}, {"my_muted", true}, {"my_muted_until", toStd(past)}},
       [](auto& e) {
         // Once the end has passed, the flag and the time are both cleared, although my_muted is
         // still true in the JSON.
         EXPECT_FALSE(e.isMuted);
         EXPECT_FALSE(e.mutedUntil);
       }},
      {"not muted with a future time",
       Json{{"id", "c"}, {"my_muted", false}, {"my_muted_until", "2999-01-01T00:00:00Z"}},
       [](auto& e) { EXPECT_FALSE(e.isMuted); }},
      {"photo text", Json{{"id", "c"}, {"photo", "p"}},
       [](auto& e) {
         // A photo may be a plain address instead of an object, and then it serves for both sizes.
         EXPECT_EQ(e.photoUrl, "p");
         // The large photo falls back to the small one. The next case takes the same path: an
         // empty photo_large_url counts as given, so large_url "l" is not consulted, and the empty
         // value then yields to "s".
         EXPECT_EQ(e.photoLargeUrl, "p");
       }},
      {"empty large photo does not fall back to large_url",
       Json{{"id", "c"}, {"photo_large_url", ""}, {"photo", {{"url", "s"}, {"large_url", "l"}}}},
       [](auto& e) { EXPECT_EQ(e.photoLargeUrl, "s"); }},
      {"empty photo text", Json{{"id", "c"}, {"photo", ""}},
       [](auto& e) {
         // An empty address means no photo, not a photo with an empty address.
         EXPECT_FALSE(e.photoUrl);
         EXPECT_FALSE(e.photoLargeUrl);
       }},
      {"online only", Json{{"id", "c"}, {"presence", {{"online", true}}}},
       [](auto& e) {
         // When the level is missing, it is derived from the online flag: true gives active. The
         // next case has an unknown level and no flag to fall back on, so no level results.
         EXPECT_EQ(e.isOnline, true);
         EXPECT_EQ(e.presenceLevel, PresenceLevel::active);
       }},
      {"unknown level without online", Json{{"id", "c"}, {"presence", {{"level", "busy"}}}},
       [](auto& e) { EXPECT_FALSE(e.presenceLevel); }},
      {"blank agent id", Json{{"id", "c"}, {"agent", {{"id", "  "}}}},
       [](auto& e) {
         // An id of spaces makes no agent, yet agentId still carries the raw text.
         EXPECT_FALSE(e.agent);
         EXPECT_EQ(e.agentId, "  ");
       }},
      {"thread mode alone", Json{{"id", "c"}, {"thread_mode", "per_deal"}},
       [](auto& e) {
         // One support key is enough to create the support part. The line has no value then, and
         // the texts beside it are empty.
         EXPECT_EQ(e.support,
                   (ConversationSupportEntity{SupportThreadMode::perDeal, {}, "", "", {}}));
       }},
      {"a line of another type gives none", Json{{"id", "c"}, {"line", 5}},
       [](auto& e) { EXPECT_FALSE(e.support); }},
  };
  for (const auto& c : cases) {
    // Names the case in a failure message, which would otherwise point just at a line inside a
    // lambda.
    SCOPED_TRACE(c.name);
    c.check(ConversationApiDto::fromJson(c.json).toEntity());
  }
}

TEST(ConversationModel, WrongTypesFailTheRead) {
  // The first text lacks the required id and the second has it as a number. The others have a good
  // id and one field of the wrong type, so that field must cause the failure. Numeric text such as
  // "4" is refused for last_seq, and one bad member fails the whole conversation.
  const char* bad[] = {R"({"kind": "dm"})",
                       R"({"id": 5})",
                       R"({"id": "c", "name": 3})",
                       R"({"id": "c", "last_seq": "4"})",
                       R"({"id": "c", "presence": []})",
                       R"({"id": "c", "members_preview": {}})",
                       R"({"id": "c", "members_preview": [1]})"};
  for (const char* text : bad)
    EXPECT_THROW(ConversationApiDto::fromJson(parse(text)), JsonTypeError) << text;
}

TEST(ConversationModel, UnreadSummaryArithmetic) {
  // Meetings are counted inside the totals and inside the group kind, and the conversion takes
  // them out of both.
  const auto summary = UnreadSummaryApiDto::fromJson(parse(R"({
    "total_unread": 10, "unread_conversations": 4,
    "by_kind": {"group": {"total_unread": 6, "unread_conversations": 3}, "dm": {"total_unread": 4},
                "galaxy": {"total_unread": 9}},
    "meetings": {"total_unread": 5, "unread_conversations": 1}})"))
                           .toEntity();
  // The counts stand as conversations, then messages: 4 - 1 = 3 conversations and 10 - 5 = 5
  // messages remain once meetings are taken out.
  EXPECT_EQ(summary.total, (UnreadCountsEntity{3, 5, 0}));
  // The unknown kind "galaxy" is left out, although its 9 messages do not make the read fail.
  ASSERT_EQ(summary.byKind.size(), 2);
  EXPECT_EQ(summary.byKind.entries()[0].first, ConversationKind::group);
  // Group loses the meetings as well: 3 - 1 = 2 conversations and 6 - 5 = 1 message. The dm counts
  // below stay as sent, with 0 for the missing conversation counter.
  EXPECT_EQ(*summary.byKind.find(ConversationKind::group), (UnreadCountsEntity{2, 1, 0}));
  EXPECT_EQ(*summary.byKind.find(ConversationKind::dm), (UnreadCountsEntity{0, 4, 0}));
  EXPECT_EQ(summary.meetings, (UnreadCountsEntity{1, 5, 0}));
  // Meetings larger than the totals give 0; a negative counter cannot be read.
  const auto small = UnreadSummaryApiDto::fromJson(
                         parse(R"({"total_unread": 2, "meetings": {"total_unread": 9}})"))
                         .toEntity();
  // 2 - 9 would be negative, so the subtraction stops at 0.
  EXPECT_EQ(small.total, (UnreadCountsEntity{0, 0, 0}));
  // The expression covers both the read and the conversion, so the test does not fix which of the
  // two rejects -1.
  EXPECT_THROW(UnreadSummaryApiDto::fromJson(parse(R"({"total_unread": -1})")).toEntity(),
               std::invalid_argument);
}

TEST(ConversationModel, APageKeepsItsGoodItemsWhenOneIsBad) {
  // Has to exist before the page is read, or the messages about skipped items would be missed.
  LogCapture log;
  const auto page = ConversationsPageApiDto::fromJson(parse(
      R"({"results": [{"id": "a"}, {"id": 7}, "x", {"id": "b", "name": null}], "next_cursor": ""})"));
  const auto e = page.toEntity();
  // The numeric id and the bare "x" are dropped one by one, while a null name is a normal value. A
  // wrong type that fails a single conversation thus costs a page just that item.
  ASSERT_EQ(e.conversations.size(), 2);
  EXPECT_EQ(e.conversations[1].id, "b");
  // The empty cursor is kept as an empty text here, whereas the shared items page below turns it
  // into no value.
  EXPECT_EQ(e.nextCursor, "");
  EXPECT_EQ(log.count("skipped a conversation that does not read"), 2);
}

// Also spliced into a page in RoundTrips, so it has to stay one plain JSON object. It mixes good
// parts with odd ones: two addresses for one attachment, two replies with the same seq, reactions
// without a count, a pin time of the wrong type and a forwarded mention that is no object.
const char* kMessage = R"({
  "id": "m1", "seq": 7, "sender": {"sso_id": "u1", "first_name": "Bob", "last_name": "Stone", "photo": {"url": "b.png"}},
  "kind": "text", "body": "hello", "subject": null, "created_at": "2025-03-05T10:00:00Z", "edited_at": "2025-03-05T10:05:00Z",
  "attachments": [{"id": "a1", "filename": "v.ogg", "content_type": "audio/ogg", "duration_ms": 1500, "waveform": [0.7, 3.2],
                   "link": {"url": "https://files/a1", "expires_at": "2025-03-06T10:00:00Z"}, "url": "https://plain/a1"}],
  "client_msg_id": "cm-1", "mentioned_users": {"u3": {"sso_id": "u3", "display_name": "   "}},
  "mentions_all": false,
  "thread": {"reply_count": 3, "last_reply_seq": 9, "latest_replies": [{"id": "r7", "seq": 7}, {"id": "r9a", "seq": 9}, {"id": "r9b", "seq": 9}]},
  "reply_to": {"id": "m0", "seq": 6, "sender": {"sso_id": "u2", "display_name": "Ann"}, "body": "q"},
  "reactions": [{"emoji": "👍", "users": [{"sso_id": "u1", "display_name": " ", "first_name": "Bob"}, {"email": "x@y"}]},
                {"emoji": ""}, {"emoji": "🎉"}],
  "payload": {"run_id": 12, "status": "done"},
  "forwarded": {"message_id": "f1", "conversation_kind": "dm", "sender": {"first_name": "Eve", "last_name": "Ray"},
                "mentioned_users": {"u4": {"email": "u4@x"}, "bad": 5}},
  "pinned": {"pinned_by": {"first_name": "Ann"}, "at": 5},
  "poll": null,
  "meeting": {"id": "mt", "starts_at": "2025-03-05T09:00:00Z", "duration_minutes": 30}
})";

TEST(MessageModel, AFullMessageReadsAndRoundTrips) {
  // The message has no conversation_id, so the argument supplies it. A message that names its own
  // conversation keeps that one, as the page test with "c9" shows.
  const MessageEntity m = MessageApiDto::fromJson(parse(kMessage)).toEntity("asked");
  EXPECT_EQ(m.conversationId, "asked");
  EXPECT_EQ(m.senderId, "u1");
  EXPECT_FALSE(m.senderName.has_value());  // no display name: no fallback
  EXPECT_EQ(m.senderPhotoUrl, "b.png");
  EXPECT_EQ(m.kind, MessageKind::text);
  ASSERT_EQ(m.attachments.size(), 1);
  const AttachmentEntity& a = m.attachments[0];
  // The address inside link wins over the plain url of the attachment.
  EXPECT_EQ(a.url, "https://files/a1");
  EXPECT_EQ(a.duration, Duration{1500});
  // Samples are cut to whole numbers, not rounded: 0.7 gives 0 and 3.2 gives 3.
  EXPECT_EQ(a.waveform, (QList<qint64>{0, 3}));
  EXPECT_EQ(a.type(), AttachmentType::voice);
  // A display name of spaces counts as missing. This person has no other name, so the id stands
  // in.
  EXPECT_EQ(m.mentionedUsers, (NameMap{{"u3", "u3"}}));
  EXPECT_EQ(m.replyCount, 3);
  ASSERT_TRUE(m.latestReply.has_value());
  // The latest reply is the one with the highest seq, not the last in the list. r9a and r9b both
  // have 9, and the first of them is kept.
  EXPECT_EQ(m.latestReply->id, "r9a");
  // The id passed to toEntity reaches nested messages too.
  EXPECT_EQ(m.latestReply->conversationId, "asked");
  ASSERT_TRUE(m.replyTo.has_value());
  EXPECT_EQ(m.replyTo->senderName, "Ann");
  EXPECT_FALSE(m.replyTo->sentAt.has_value());
  // Three reactions come in and the one with an empty emoji is dropped.
  ASSERT_EQ(m.reactions.size(), 2);
  // No count is sent, so the number of users is taken. The second user has just an email and
  // counts here, but cannot appear in the map below, which is keyed by sso_id.
  EXPECT_EQ(m.reactions[0].count, 2);
  EXPECT_EQ(m.reactions[0].users, (NameMap{{"u1", "Bob"}}));
  // With neither a count nor users, a reaction still stands for one person.
  EXPECT_EQ(m.reactions[1].count, 1);
  // A numeric run id is handed out as text.
  EXPECT_EQ(m.runId(), "12");
  EXPECT_EQ(m.runStatus(), "done");
  ASSERT_TRUE(m.forwarded.has_value());
  // A forwarded sender without a display name does get first and last name, unlike the sender of
  // the message itself above.
  EXPECT_EQ(m.forwarded->senderName, "Eve Ray");
  EXPECT_EQ(m.forwarded->conversationKind, ConversationKind::dm);
  // The entry "bad" is a number and is passed over without failing the message, while u4 is named
  // by email.
  EXPECT_EQ(m.forwarded->mentionedUsers, (NameMap{{"u4", "u4@x"}}));
  ASSERT_TRUE(m.pin.has_value());
  EXPECT_EQ(m.pin->pinnedByName, "Ann");
  // A pin time that is not text is ignored and the pin itself stays.
  EXPECT_FALSE(m.pin->pinnedAt.has_value());
  ASSERT_TRUE(m.meeting.has_value());
  // No end is sent, so it follows from the length: 30 minutes are 1800 seconds after the start.
  EXPECT_EQ(m.meeting->endsAt(), m.meeting->startsAt.addSecs(1800));
  EXPECT_TRUE(m.toString().startsWith("MessageEntity(id: m1, "));
  expectRoundTrip<MessageApiDto>(parse(kMessage), QString("asked"));
}

TEST(MessageModel, PagesAndThreads) {
  LogCapture log;
  // The second item has no id and the third has a list as its sender, so both are skipped. The
  // last has no seq, which a message on a page may lack.
  const auto page = MessagesPageApiDto::fromJson(parse(
      R"({"results": [{"id": "a", "seq": 2}, {"seq": 3}, {"id": "c", "seq": 4, "sender": []}, {"id": "d"}], "conversation_last_seq": 12.0})"));
  const auto e = page.toEntity("c1");
  ASSERT_EQ(e.messages.size(), 2);  // the bad ones are logged and left out
  EXPECT_EQ(e.messages[1].id, "d");
  EXPECT_FALSE(e.hasMore);
  EXPECT_EQ(e.conversationLastSeq, 12);
  EXPECT_EQ(log.count("skipped a message that does not read"), 2);
  // Replies come out sorted by seq. The ids repeat the seq values to make the order readable, and
  // the reply without a seq counts as 0 and goes first.
  const auto thread =
      ThreadPageApiDto::fromJson(
          parse(
              R"({"post": {"id": "p"}, "results": [{"id": "5", "seq": 5}, {"id": "3", "seq": 3}, {"id": "0"}]})"))
          .toEntity("c1");
  QStringList order;
  for (const auto& r : thread.replies) order << r.id;
  EXPECT_EQ(order.join(','), "0,3,5");
  // A thread needs its post, and results has to be a list. These faults concern the page itself,
  // so they throw instead of being logged and skipped like a bad item.
  EXPECT_THROW(ThreadPageApiDto::fromJson(parse(R"({"results": []})")), JsonTypeError);
  EXPECT_THROW(MessagesPageApiDto::fromJson(parse(R"({"results": {}})")), JsonTypeError);
}

// The texts a page's messages repeat are held once for the page; each message keeps its own
// value.
TEST(MessageModel, APageHoldsTheTextsItsMessagesRepeatOnce) {
  // Messages a and c agree in conversation, sender, name, photo and body, while b shares just the
  // conversation. This gives a repeated value and a differing one for sender and name.
  const char* kPage = R"({"results": [
    {"id": "a", "seq": 1, "conversation_id": "c9", "body": "one",
     "sender": {"sso_id": "u1", "display_name": "Bob", "photo": {"url": "bob.png"}}},
    {"id": "b", "seq": 2, "conversation_id": "c9", "body": "two",
     "sender": {"sso_id": "u2", "display_name": "Ann"}},
    {"id": "c", "seq": 3, "conversation_id": "c9", "body": "one",
     "sender": {"sso_id": "u1", "display_name": "Bob", "photo": {"url": "bob.png"}}}]})";
  const auto page = MessagesPageApiDto::fromJson(parse(kPage)).toEntity("asked");
  const auto thread =
      ThreadPageApiDto::fromJson(
          parse(
              R"({"post": {"id": "p", "seq": 1, "conversation_id": "c9", "sender": {"sso_id": "u1"}},
          "results": [{"id": "r1", "seq": 2, "conversation_id": "c9", "sender": {"sso_id": "u1"}},
                      {"id": "r2", "seq": 3, "conversation_id": "c9", "sender": {"sso_id": "u2"}}]})"))
          .toEntity("asked");
  ASSERT_EQ(page.messages.size(), 3);
  ASSERT_EQ(thread.replies.size(), 2);
  const MessageEntity& a = page.messages[0];
  const MessageEntity& b = page.messages[1];
  const MessageEntity& c = page.messages[2];
  // QString copies share their buffer until one is changed, so copying the fields into this table
  // does not disturb what isSharedWith reports. An empty third text means that the case has no
  // differing value to compare.
  const struct {
    const char* what;
    QString first, again, other;
  } cases[] = {
      {"conversation", a.conversationId, c.conversationId, {}},
      {"sender", a.senderId, c.senderId, b.senderId},
      {"name", a.senderName.value_or(""), c.senderName.value_or(""), b.senderName.value_or("")},
      {"photo", a.senderPhotoUrl.value_or(""), c.senderPhotoUrl.value_or(""), {}},
      {"thread's conversation", thread.post.conversationId, thread.replies[0].conversationId, {}},
      {"thread's sender", thread.post.senderId, thread.replies[0].senderId,
       thread.replies[1].senderId},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.what);
    // value_or turns a missing name or photo into an empty text, and two of those would be equal
    // without proving anything.
    EXPECT_FALSE(t.first.isEmpty());
    EXPECT_EQ(t.first, t.again);
    // Equality alone would also hold for two separate copies of the text. This checks that both
    // point to the same buffer.
    EXPECT_TRUE(t.first.isSharedWith(t.again));
    if (!t.other.isEmpty()) {
      EXPECT_NE(t.other, t.first);
      // Guards against a mix-up in which different texts end up in one buffer.
      EXPECT_FALSE(t.other.isSharedWith(t.first));
    }
  }
  EXPECT_EQ(a.conversationId, "c9");
  EXPECT_EQ(b.senderName, "Ann");
  EXPECT_EQ(c.senderPhotoUrl, "bob.png");
  // b has no photo and must not pick up the one its neighbours share.
  EXPECT_FALSE(b.senderPhotoUrl.has_value());
  EXPECT_EQ(c.text, "one");
}

TEST(MessageModel, NamesAndKinds) {
  // The values are bound by the order in which the struct declares its fields, so reordering them
  // changes what is tested. Blank names are passed over, which leaves the email.
  EXPECT_EQ(personName(MessageSenderApiDto{{}, QString("e@x"), QString(" "), {}, QString("  ")}),
            "e@x");
  // The fallback applies when the person offers nothing to show.
  EXPECT_EQ(personName(MessageSenderApiDto{}, "fallback"), "fallback");
  const auto kindOf = [](const char* k) {
    return MessageApiDto::fromJson(Json{{"id", "m"}, {"kind", k}}).toEntity("c").kind;
  };
  EXPECT_EQ(kindOf("poll"), MessageKind::poll);
  // Kinds are matched with their exact case. An unknown one gives no value here, while an unknown
  // conversation kind falls back to the default.
  EXPECT_FALSE(kindOf("Text").has_value());
  const auto sender = MessageSenderApiDto::fromJson(Json{{"sso_id", "s1"}});
  // All seven keys are written although one is set, so a new field in the sender changes this
  // number.
  EXPECT_EQ(sender.toJson().size(), 7u);
  EXPECT_EQ(MessageSenderApiDto::fromJson(sender.toJson()), sender);
  // The photo of a sender is read leniently: an object with an empty url or a number gives no
  // photo, and plain text is taken as the address.
  EXPECT_EQ(MessageSenderApiDto::fromJson(Json{{"photo", {{"url", ""}}}}).photoUrl, std::nullopt);
  EXPECT_EQ(MessageSenderApiDto::fromJson(Json{{"photo", 5}}).photoUrl, std::nullopt);
  EXPECT_EQ(MessageSenderApiDto::fromJson(Json{{"photo", "a"}}).photoUrl, "a");
}

TEST(AttachmentModel, AddressesAndSharedItems) {
  // The link has an expiry but no address. The two are read separately, so the plain url fills in
  // while the expiry still comes from the link.
  const auto a =
      AttachmentApiDto::fromJson(
          parse(R"({"id": "a", "link": {"expires_at": "2025-03-06T10:00:00Z"}, "url": "plain"})"))
          .toEntity();
  EXPECT_EQ(a.url, "plain");
  EXPECT_TRUE(a.urlExpiresAt.has_value());
  EXPECT_EQ(a.filename, "");
  EXPECT_TRUE(a.waveform.isEmpty());
  EXPECT_FALSE(a.duration.has_value());
  EXPECT_THROW(AttachmentApiDto::fromJson(parse(R"({"id": 5})")), JsonTypeError);
  const auto page =
      SharedItemsPageApiDto::fromJson(
          parse(
              R"({"results": [{"message_id": "m", "sender": {"display_name": "Ann"}}, {"message_id": "n"}], "next_cursor": ""})"))
          .toEntity();
  ASSERT_EQ(page.items.size(), 2);
  // A sender without an id leaves an empty id but keeps the name.
  EXPECT_EQ(page.items[0].senderId, "");
  EXPECT_EQ(page.items[0].senderName, "Ann");
  EXPECT_FALSE(page.items[1].senderName.has_value());
  EXPECT_FALSE(page.nextCursor.has_value());
  expectRoundTrip<SharedItemsPageApiDto>(parse(
      R"({"results": [{"message_id": "m", "seq": 2, "url": "https://x"}], "next_cursor": "n"})"));
  expectRoundTrip<CreateAttachmentApiDto>(
      parse(R"({"attachment_id": "a", "upload_url": "u", "expires_in": 60})"));
  // An attachment_id alone does not make a usable answer, so the read throws.
  EXPECT_THROW(CreateAttachmentApiDto::fromJson(parse(R"({"attachment_id": "a"})")), JsonTypeError);
}

TEST(PollPinSystem, LenientReaders) {
  // Polls go through a reader that takes what it can use and replaces the rest, where the transfer
  // objects above would throw.
  const auto poll = pollFrom(parse(R"({"question": "Q", "anonymous": "true", "total_voters": "12",
      "my_votes": [{"id": 2}, "3", null],
      "options": [5, {"text": "no id"}, {"id": "5", "votes": 2,
                  "voters": ["Plain", {"user": {"sso_id": 42}}, {"display_name": " Ann ", "sso_id": "u1"}]}]})"));
  ASSERT_TRUE(poll.has_value());
  // The text "true" is not taken for a boolean, although the text "12" is accepted as a number.
  EXPECT_FALSE(poll->anonymous);
  EXPECT_EQ(poll->totalVoters, 12);
  // Votes may be objects, numeric texts or null. Null becomes 0 instead of being dropped, so the
  // list keeps its length.
  EXPECT_EQ(poll->myVotes, (QList<qint64>{2, 3, 0}));
  ASSERT_EQ(poll->options.size(), 2);
  // The bare 5 is no option and is dropped. The option without an id stays and gets 1, and the
  // text id "5" becomes a number.
  EXPECT_EQ(poll->options[0].id, 1);
  EXPECT_EQ(poll->options[1].id, 5);
  // Names and ids are collected separately, so the two lists do not run in parallel: "Plain" has
  // no id, the user 42 has no name, and index 0 refers to different people.
  EXPECT_EQ(poll->options[1].voterNames, (QStringList{"Plain", "Ann"}));
  EXPECT_EQ(poll->options[1].voterIds, (QStringList{"42", "u1"}));
  EXPECT_FALSE(pollFrom(std::nullopt).has_value());
  EXPECT_EQ(pollFrom(parse(R"({"total_voters": "many"})"))->totalVoters, 0);

  // False and null mean not pinned. A bare true is a pin without details.
  EXPECT_FALSE(pinFrom(Json(false)).has_value());
  EXPECT_FALSE(pinFrom(Json(nullptr)).has_value());
  EXPECT_EQ(pinFrom(Json(true)), MessagePinEntity{});
  // An empty display name that is present stops the search, so the first name is not used. In the
  // full message above the display name is absent and the first name is.
  EXPECT_FALSE(pinFrom(parse(R"({"pinned_by": {"display_name": "", "first_name": "A"}})"))
                   ->pinnedByName.has_value());
  EXPECT_TRUE(pinFrom(parse(R"({"pinned_at": "2025-03-05T10:00:00Z"})"))->pinnedAt.has_value());

  // The body holds the type first and then key=value parts between bars. A part is split at its
  // first "=", so "u2=x" survives whole, and parts with an empty key or no "=" are dropped.
  const auto added =
      systemEventFrom(std::nullopt, QString("member_added|actor_sso=u1|target_sso=u2=x|=bad|nokey"),
                      QString("system"));
  ASSERT_TRUE(added.has_value());
  EXPECT_EQ(added->type, SystemEventType::memberAdded);
  EXPECT_EQ(added->payload,
            (Json{{"actor_sso", "u1"}, {"target_sso", "u2=x"}, {"type", "member_added"}}));
  EXPECT_EQ(
      systemEventFrom(std::nullopt, QString("dm_converted_to_group"), QString("system"))->payload,
      (Json{{"type", "dm_converted_to_group"}}));
  // A body of the same shape in an ordinary text message is just text.
  EXPECT_FALSE(
      systemEventFrom(std::nullopt, QString("member_added|a=b"), QString("text")).has_value());
  EXPECT_EQ(systemEventFrom(parse(R"({"type": "nope"})"), {}, {})->type, SystemEventType::unknown);
  // A payload is enough to make an event even when the kind is not "system". It names no type, so
  // the type comes from the body.
  const auto merged =
      systemEventFrom(parse(R"({"extra": 1})"), QString("call|video=1"), QString("file"));
  EXPECT_EQ(merged->type, SystemEventType::call);
  // Values from the body stay text, as "1" does, while those from the payload keep their JSON
  // type.
  EXPECT_EQ(merged->payload, (Json{{"video", "1"}, {"extra", 1}, {"type", "call"}}));
}

TEST(MeetingNotes, LenientReader) {
  // An empty payload leaves the body as the source: its first paragraph without "Meeting: " is the
  // title and the second is the overview. A line of spaces separates paragraphs like an empty one,
  // so "Third." stays out of the overview.
  const auto fromBody =
      meetingNotesFrom(Json::object(), QString("Meeting: Weekly sync\n\nWe talked.\n  \nThird."));
  ASSERT_TRUE(fromBody.has_value());
  EXPECT_EQ(fromBody->title, "Weekly sync");
  EXPECT_EQ(fromBody->overview, "We talked.");
  EXPECT_FALSE(fromBody->hasDetails());
  // Notes without a status count as ready.
  EXPECT_TRUE(fromBody->isReady());
  const auto full =
      meetingNotesFrom(parse(R"({"status": "processing", "duration_seconds": 90.9, "people": "4",
      "summary": {"overview": "  ", "tldr": "Short", "decisions": ["One", "  ", {"text": "Two"}, 3],
                  "action_items": [{"title": "Do", "owner_name": 7, "due": "  "}, {"text": 3, "title": "skip"}, {"text": null, "title": "Via title"}],
                  "topics": [{"title": "T", "start_ms": "1500"}, {"title": "U", "start_ms": []}, "x", {"title": ""}]}})"),
                       std::nullopt);
  // The overview is blank, so the tldr takes its place.
  EXPECT_EQ(full->overview, "Short");
  // Decisions may be texts or objects with a text. The blank one and the number are dropped.
  EXPECT_EQ(full->decisions, (QStringList{"One", "Two"}));
  // A missing or null text falls back to the title, but a text of the wrong type does not: the
  // item with 3 is dropped despite its title "skip".
  ASSERT_EQ(full->actionItems.size(), 2);
  EXPECT_EQ(full->actionItems[0], (MeetingActionItemEntity{"Do", "7", std::nullopt}));
  EXPECT_EQ(full->actionItems[1].text, "Via title");
  ASSERT_EQ(full->topics.size(), 2);
  // The start is in milliseconds and may be numeric text. An unusable start costs a topic just its
  // time, while a topic without a title is dropped.
  EXPECT_EQ(full->topics[0].start, Duration{1500});
  EXPECT_FALSE(full->topics[1].start.has_value());
  EXPECT_EQ(full->duration, Duration::fromSeconds(90));
  EXPECT_EQ(full->people, 4);
  EXPECT_FALSE(full->isReady());
  // Without a payload there are no notes, whatever the body says. With an empty one, a single
  // paragraph is enough for a title.
  EXPECT_FALSE(meetingNotesFrom(std::nullopt, QString("Body")).has_value());
  EXPECT_EQ(meetingNotesFrom(Json::object(), QString("Just one"))->title, "Just one");
}

TEST(MeetingModel, ConversionAndOccurrences) {
  // The times carry no zone, so the clock times compared below are the same on any machine.
  const auto m = MeetingApiDto::fromJson(
      parse(R"({"id": "mt", "starts_at": "2025-03-05T09:00:00", "duration_minutes": 45,
      "occurrences": [{"starts_at": "2025-03-05T10:00:00", "ends_at": "2025-03-05T10:30:00"},
                      {"starts_at": "2025-03-05T09:00:00"}, {"ends_at": "2025-03-05T11:00:00"}],
      "invitations": [{"id": "i1"}], "created_by": {"sso_id": "o", "photo": {"url": "p"}}})"));
  const auto e = m.toEntity();
  ASSERT_TRUE(e.has_value());
  // The occurrence without a start is dropped, and the others are sorted by start although the
  // later one is listed first.
  ASSERT_EQ(e->occurrences.size(), 2);
  EXPECT_EQ(e->occurrences[0].startsAt.time(), QTime(9, 0));
  // A missing end is worked out from the length of the meeting: 9:00 plus 45 minutes is 9:45. The
  // other occurrence keeps the end it was sent with.
  EXPECT_EQ(e->occurrences[0].endsAt.time(), QTime(9, 45));
  EXPECT_EQ(e->occurrences[1].endsAt.time(), QTime(10, 30));
  EXPECT_EQ(e->invitations[0].response, "none");
  EXPECT_EQ(e->createdBy->photoUrl, "p");
  EXPECT_EQ(e->repeat, "none");
  expectRoundTrip<MeetingApiDto>(m.toJson());
  // A start that is no date does not fail the read. It is the conversion that gives no meeting.
  EXPECT_FALSE(MeetingApiDto::fromJson(parse(R"({"id": "x", "starts_at": "no date"})"))
                   .toEntity()
                   .has_value());
}

TEST(UserModel, ConversionAndPhotos) {
  const auto page = UsersPageApiDto::fromJson(parse(R"({"count": 12.0, "results": [
      {"id": 1, "first_name": "Ana", "photo": "text", "birth_date": "1990-05-04", "last_login": "2025-03-05T10:00:00+02:00"},
      {"id": 2, "photo": {"title": "no file"}}]})"))
                        .toEntity();
  EXPECT_EQ(page.count, 12);
  ASSERT_EQ(page.users.size(), 2);
  // For a user, a photo given as text is not taken as an address, unlike the photo of a message
  // sender. An object without a file gives none either.
  EXPECT_FALSE(page.users[0].photoUrl.has_value());
  EXPECT_EQ(page.users[0].birthDate->time(), QTime(0, 0));
  // The offset is honoured: 10:00 at +02:00 is 08:00 UTC.
  EXPECT_EQ(page.users[0].lastLogin,
            QDateTime(QDate(2025, 3, 5), QTime(8, 0), Qt::UTC).toLocalTime());
  EXPECT_EQ(page.users[1].fullName(), "");
  // One user without an id fails the whole page, where conversation and message pages skip the bad
  // item.
  EXPECT_THROW(UsersPageApiDto::fromJson(parse(R"({"results": [{"first_name": "x"}]})")),
               JsonTypeError);
  // An empty object reads as an empty page, as the next check shows, so it is the text in "next"
  // that is refused here.
  EXPECT_THROW(UsersPageApiDto::fromJson(parse(R"({"next": "2"})")), JsonTypeError);
  EXPECT_EQ(UsersPageApiDto::fromJson(Json::object()).toEntity(), UsersPageEntity{});
}

}  // namespace

namespace {

TEST(RoundTrips, EveryEnvelopeReadsBackEqual) {
  expectRoundTrip<ConversationsPageApiDto>(Json::parse(
      R"({"results": [{"id": "a", "line": {"id": "l", "key": "k", "name": "n"}}], "next_cursor": "c"})"));
  expectRoundTrip<UnreadSummaryApiDto>(Json::parse(
      R"({"total_unread": 3, "by_kind": {"dm": {"total_unread": 1}, "x": {}}, "meetings": {"unread_conversations": 1}})"));
  // kMessage is a plain pointer, so the pieces are joined through std::string. The conversation id
  // is passed along for the entity comparison.
  expectRoundTrip<MessagesPageApiDto>(
      Json::parse(std::string(R"({"results": [)") + kMessage +
                  R"(], "has_more": true, "conversation_last_seq": 9})"),
      QString("c"));
  expectRoundTrip<ThreadPageApiDto>(
      Json::parse(
          R"({"post": {"id": "p", "seq": 1}, "results": [{"id": "r", "seq": 2, "thread_seq": 1}]})"),
      QString("c"));
  expectRoundTrip<UsersPageApiDto>(Json::parse(
      R"({"count": 1, "results": [{"id": 1, "photo": {"file": "f.png", "id": 2}, "settings": {"theme": "dark"}}]})"));
  expectRoundTrip<ConversationMemberApiDto>(Json::parse(
      R"({"user": {"sso_id": "u", "photo": "p", "is_online": true}, "status": {"text": "t"}})"));
  expectRoundTrip<MessageReactionApiDto>(
      Json::parse(R"({"emoji": "x", "users": [{"sso_id": "u"}]})"));
  // A flat cached text reads back to the same entity as the answer it came from.
  const auto dto = ConversationApiDto::fromJson(Json::parse(kFullConversation));
  // The first entity comes from the nested form, with photo.large_url inside the photo, and the
  // second from the flat form that toJson writes.
  EXPECT_EQ(ConversationApiDto::fromJson(Json::parse(dto.toJson().dump())).toEntity(),
            dto.toEntity());
}

}  // namespace
