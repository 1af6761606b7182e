// Realtime events turned into chat values by the parse operations.
#include "chat_fixture.h"

#include "conversation_domain/usecases/conversation_usecases.h"

namespace {

// The repository used by the tests is inherited from ChatFixture.
class ChatRealtime : public ChatFixture {};

// Wraps the data in the envelope the parsers expect: the name decides which of them accepts it,
// and data holds the fields.
Json event(const char* name, Json data) { return Json{{"event", name}, {"data", std::move(data)}}; }

TEST_F(ChatRealtime, MessagesFromTheirEvents) {
  ParseRealtimeMessageUseCase parseNew(repository);
  ParseEditedMessageUseCase parseEdited(repository);
  const Json message{{"id", "m1"}, {"conversation_id", "c1"}, {"seq", 3}, {"body", "hi"}};
  const auto m = parseNew.call(event("message.new", message));
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->conversationId, "c1");
  EXPECT_EQ(m->text, "hi");
  EXPECT_TRUE(parseNew.call(message).has_value());  // a bare message without "event"
  // A live message needs its seq, although a message on a page can be read without one.
  Json noSeq = message;
  noSeq.erase("seq");
  EXPECT_FALSE(parseNew.call(event("message.new", noSeq)).has_value());
  // The message itself is good, so the event name alone causes the refusal.
  EXPECT_FALSE(parseNew.call(event("message.edited", message)).has_value());
  // The parser looks past places that hold no usable message: "message" is a number and "data" is
  // an empty object, so the one in "payload" is found.
  const Json edited{
      {"event", "message.edited"}, {"message", 5}, {"data", Json::object()}, {"payload", message}};
  EXPECT_EQ(parseEdited.call(edited)->id, "m1");
  LogCapture log;
  Json bad = message;
  // A wrong type makes the transfer object throw. Here the failure is logged and an empty result
  // returned, so one bad event does not reach the caller as an exception.
  bad["body"] = 5;
  EXPECT_FALSE(parseNew.call(event("message.new", bad)).has_value());
  EXPECT_TRUE(log.contains("realtime message parse failed: "));
}

TEST_F(ChatRealtime, RecordsFromTheirEvents) {
  auto pin = repository->parseMessagePinned(
      event("message.pinned", {{"conversation_id", "c"}, {"message_id", "m"}}));
  ASSERT_TRUE(pin.has_value());
  // An event without pin details still means pinned, and gives an empty pin. The unpinned event
  // below goes through the same parser and gives a record whose pin has no value.
  EXPECT_EQ(pin->pin, MessagePinEntity{});
  EXPECT_FALSE(repository
                   ->parseMessagePinned(
                       event("message.unpinned", {{"conversation_id", "c"}, {"message_id", "m"}}))
                   ->pin);
  auto poll = repository->parsePollChanged(
      event("message.poll", {{"conversation_id", "c"},
                             {"message_id", "m"},
                             {"poll", {{"question", "Q"}, {"my_votes", nullptr}}}}));
  ASSERT_TRUE(poll.has_value());
  // The flag tells whether the key was sent at all, and a null value counts as sent.
  EXPECT_TRUE(poll->hasMyVotes);
  EXPECT_EQ(poll->poll.question, "Q");
  auto reaction = repository->parseReactionChanged(
      event("reaction.changed",
            {{"conversation_id", "c"},
             {"message_id", "m"},
             {"emoji", "👍"},
             {"count", 2},
             {"added", true},
             {"user", {{"sso_id", "u1"}, {"display_name", "  "}, {"first_name", " Ann "}}}}));
  ASSERT_TRUE(reaction.has_value());
  // The blank display name is passed over and the first name is trimmed.
  EXPECT_EQ(reaction->userName, "Ann");
  // Differs from the event above in two ways: the count is text, and the user is empty.
  EXPECT_FALSE(
      repository->parseReactionChanged(event("reaction.changed", {{"conversation_id", "c"},
                                                                  {"message_id", "m"},
                                                                  {"emoji", "👍"},
                                                                  {"count", "2"},
                                                                  {"added", true},
                                                                  {"user", Json::object()}})));
  auto attachment = repository->parseUpdatedAttachment(
      event("attachment.updated", {{"message_id", "m"},
                                   {"attachment_id", "a1"},
                                   {"status", "ready"},
                                   {"content_type", "image/png"}}));
  ASSERT_TRUE(attachment.has_value());
  // The fields lie flat in the event, and attachment_id becomes the id of the attachment.
  EXPECT_EQ(attachment->attachment.id, "a1");
  EXPECT_EQ(attachment->attachment.status, "ready");
  auto presence =
      repository->parsePresenceChanged(event("presence.changed", {{"sso_id", "u"},
                                                                  {"online", true},
                                                                  {"level", "busy"},
                                                                  {"version", 3},
                                                                  {"last_seen_at", nullptr}}));
  ASSERT_TRUE(presence.has_value());
  // The unknown level "busy" gives way to the online flag, which yields active.
  EXPECT_EQ(presence->level, PresenceLevel::active);
  // A null last_seen_at is a statement that there is no time. The flag keeps it apart from an
  // event that does not mention the field.
  EXPECT_TRUE(presence->hasLastSeen);
  EXPECT_FALSE(presence->lastSeenAt.has_value());
  // Text such as "yes" is not taken for a boolean, so the event is dropped.
  EXPECT_FALSE(repository->parsePresenceInCall(
      event("presence.in_call", {{"sso_id", "u"}, {"in_call", "yes"}})));
  auto status = repository->parseUserStatus(
      event("user.status", {{"sso_id", "u"}, {"status", {{"emoji", "x"}, {"text", " "}}}}));
  EXPECT_EQ(status->status, (MemberStatusEntity{"x", "", std::nullopt}));
  auto delta = repository->parseAgentDelta(
      event("agent.delta", {{"run_id", "r"}, {"seq", "12"}, {"events", {{{"type", "token"}}, 5}}}));
  ASSERT_NE(delta, nullptr);
  // The seq may be numeric text, and an entry that is no object is left out without losing the
  // others.
  EXPECT_EQ(delta->seq, 12);
  EXPECT_EQ(delta->events.size(), 1);
  // An empty list is a valid answer and differs from no result, which is what an object in place
  // of the list gives.
  EXPECT_EQ(repository->parseReadAll(event("read.all", {{"conversations", Json::array()}})),
            QList<ReadAllItem>{});
  EXPECT_FALSE(repository->parseReadAll(event("read.all", {{"conversations", Json::object()}})));
  const Json unread = event("unread.changed", {{"conversation_id", "c"}});
  EXPECT_EQ(repository->parseUnreadChanged(unread), "c");
  EXPECT_FALSE(repository->parseIncomingMessage(unread));
  auto added = repository->parseAddedConversation(
      event("conversation.added", {{"id", "c9"}, {"kind", "dm"}}));
  EXPECT_EQ(added->kind, ConversationKind::dm);
  // Without an id there is no conversation, and the caller gets an empty result, not an exception.
  EXPECT_FALSE(repository->parseAddedConversation(event("conversation.added", {{"kind", "dm"}})));
  // Events of other areas yield nothing anywhere.
  const Json call = event("call.started", {{"id", "x"}, {"conversation_id", "c"}, {"seq", 1}});
  EXPECT_FALSE(repository->parseRealtimeMessage(call));
  EXPECT_FALSE(repository->parseDeletedMessage(call));
  EXPECT_FALSE(repository->parseTypingEvent(call));
}

}  // namespace
