// Each decoding step on the example events of the chat's realtime channel.
#include "realtime/realtime_event_decoding.h"
#include "support/async.h"

#include <gtest/gtest.h>

using namespace realtime_events;

namespace {

// Builds the envelope the decoding steps read: the name under "event", the body under "data".
// Tests that need another carrier key, such as "payload" or "message", write the object out by
// hand.
Json event(const char* name, Json data) { return Json{{"event", name}, {"data", std::move(data)}}; }

// The complete message that decodes as it stands. It is shared and const, so a test copies it and
// breaks one key in the copy, which ties a failure to that key.
const Json message = {{"id", "m1"}, {"conversation_id", "c1"}, {"seq", 7}, {"body", "hi"}};

TEST(RealtimeDecoding, NewMessageByTheMessageRule) {
  EXPECT_EQ(realtimeMessage(event("message.new", message)), MessageSource{message});
  Json noSeq = message;
  noSeq.erase("seq");
  EXPECT_EQ(realtimeMessage(event("message.new", noSeq)), std::nullopt);
  Json nullSeq = message;
  nullSeq["seq"] = nullptr;  // the key counts, not its value
  EXPECT_EQ(realtimeMessage(event("message.new", nullSeq)), MessageSource{nullSeq});
  EXPECT_EQ(realtimeMessage(message), MessageSource{message});  // a bare message object
  // The event name is checked as well as the shape: the same body that decodes as "message.new"
  // yields nothing here, because edits belong to editedMessage.
  EXPECT_EQ(realtimeMessage(event("message.edited", message)), std::nullopt);
  // "id" is held to a stricter rule than "seq": a null "seq" passed above because its key is
  // there, while a null "id" rejects the whole message.
  Json nullId = message;
  nullId["id"] = nullptr;
  EXPECT_EQ(realtimeMessage(event("message.new", nullId)), std::nullopt);
  // The message may also sit under "message" instead of "data", with the same result.
  EXPECT_EQ(realtimeMessage(Json{{"event", "message.new"}, {"message", message}}),
            MessageSource{message});
}

TEST(RealtimeDecoding, EditedMessageUnderPayload) {
  // Three keys could carry the message. "message" holds a string, "data" an object with only an
  // id, and "payload" the full message. A step that took the first object it met would return
  // {"id": "x"} instead.
  const Json body = {{"event", "message.edited"},
                     {"message", "not an object"},
                     {"data", {{"id", "x"}}},
                     {"payload", message}};
  EXPECT_EQ(editedMessage(body), MessageSource{message});
  EXPECT_EQ(editedMessage(message), std::nullopt);  // needs the name
  EXPECT_EQ(editedMessage(event("message.new", message)), std::nullopt);
}

TEST(RealtimeDecoding, DeletedMessage) {
  EXPECT_EQ(deletedMessage(event("message.deleted", {{"id", "m1"}, {"conversation_id", "c1"}})),
            (DeletedMessage{"c1", "m1"}));
  // Only the id is required. The number 12 becomes the text "12", and the absent conversation_id
  // becomes an empty string instead of failing the event.
  EXPECT_EQ(deletedMessage(event("message.deleted", {{"id", 12}})), (DeletedMessage{"", "12"}));
  EXPECT_EQ(deletedMessage(event("message.deleted", {{"id", ""}})), std::nullopt);
  // An array has no keys to look up, so it must end as nullopt and not as an exception from the
  // JSON library.
  EXPECT_EQ(deletedMessage(event("message.deleted", Json::array())), std::nullopt);
}

TEST(RealtimeDecoding, PinnedAndUnpinned) {
  // An unpin is told from a pin by its empty pinSource. The fractional seq is cut, not rounded:
  // 4.9 gives 4.
  auto unpinned = messagePinned(
      event("message.unpinned", {{"conversation_id", "c1"}, {"message_id", "m1"}, {"seq", 4.9}}));
  ASSERT_TRUE(unpinned);
  EXPECT_EQ(unpinned->pinSource, std::nullopt);
  EXPECT_EQ(unpinned->seq, 4);
  // A seq sent as text is not parsed. It is left empty, and the pin still decodes, so a caller has
  // to cope with a pin that has no seq.
  auto pinned = messagePinned(
      event("message.pinned", {{"conversation_id", "c1"}, {"message_id", "m1"}, {"seq", "4"}}));
  ASSERT_TRUE(pinned);
  EXPECT_EQ(pinned->pinSource, Json(true));  // absent "pinned" reads as true
  EXPECT_EQ(pinned->seq, std::nullopt);
  // When "pinned" is an object it is handed on whole as pinSource, so details such as who pinned
  // the message survive the decoding.
  const Json pin = {{"pinned_by", {{"display_name", "Ann"}}}};
  EXPECT_EQ(messagePinned(event("message.pinned",
                                {{"conversation_id", "c1"}, {"message_id", "m1"}, {"pinned", pin}}))
                ->pinSource,
            pin);
  EXPECT_EQ(messagePinned(event("message.pinned", {{"conversation_id", "c1"}, {"message_id", ""}})),
            std::nullopt);
}

TEST(RealtimeDecoding, PollChanged) {
  // An empty conversation_id is accepted here, while the last check of this test shows that a
  // missing one is not. hasMyVotes records that the key is present even though its value is null,
  // which keeps "sent as null" apart from "not sent".
  auto poll = pollChanged(
      event("message.poll",
            {{"conversation_id", ""}, {"message_id", "m1"}, {"poll", {{"my_votes", nullptr}}}}));
  ASSERT_TRUE(poll);
  EXPECT_EQ(poll->conversationId, "");
  EXPECT_TRUE(poll->hasMyVotes);
  EXPECT_FALSE(
      pollChanged(event("message.poll",
                        {{"conversation_id", "c"}, {"message_id", "m"}, {"poll", Json::object()}}))
          ->hasMyVotes);
  // "poll" has to be an object. An empty object passed just above, but a string rejects the event.
  EXPECT_EQ(pollChanged(event("message.poll",
                              {{"conversation_id", "c"}, {"message_id", "m"}, {"poll", "x"}})),
            std::nullopt);
  EXPECT_EQ(pollChanged(event("message.poll", {{"message_id", "m"}, {"poll", Json::object()}})),
            std::nullopt);
}

TEST(RealtimeDecoding, ReactionChanged) {
  // The display name is only spaces, so it counts as blank and the first name is used, trimmed: "
  // Ann " gives "Ann".
  const Json data = {
      {"conversation_id", "c1"},
      {"message_id", "m1"},
      {"emoji", "👍"},
      {"count", 2},
      {"added", true},
      {"user", {{"sso_id", "u1"}, {"display_name", "   "}, {"first_name", " Ann "}}}};
  EXPECT_EQ(reactionChanged(event("reaction.changed", data)),
            (ReactionChanged{"c1", "m1", "👍", 2, true, "u1", "Ann"}));
  struct Case {
    const char* key;
    Json value;
  };
  // Each round spoils one field of a fresh copy. Types are strict here: "2" is no count and "true"
  // is no flag. The emoji may not be empty, and the user must be an object, not a bare id.
  for (const Case& c :
       std::vector<Case>{{"count", "2"}, {"added", "true"}, {"emoji", ""}, {"user", "u1"}}) {
    SCOPED_TRACE(c.key);
    Json broken = data;
    broken[c.key] = c.value;
    EXPECT_EQ(reactionChanged(event("reaction.changed", broken)), std::nullopt);
  }
  // An empty user object is still an object, so the reaction decodes with an empty id and name.
  // Callers can't rely on either being filled.
  Json anonymous = data;
  anonymous["user"] = Json::object();
  auto r = reactionChanged(event("reaction.changed", anonymous));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->userId, "");
  EXPECT_EQ(r->userName, "");
}

TEST(RealtimeDecoding, UpdatedAttachment) {
  // The decoded attachment is a JSON object with its id under "id", not "attachment_id", and as
  // text: 5 becomes "5". The status is carried along beside it.
  auto a = updatedAttachment(event(
      "attachment.updated", {{"message_id", "m1"}, {"attachment_id", 5}, {"status", "ready"}}));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->messageId, "m1");
  EXPECT_EQ(a->attachment["id"], "5");
  EXPECT_EQ(a->attachment["status"], "ready");
  // Without an attachment_id there is nothing to update, so a message id alone is not enough.
  EXPECT_EQ(updatedAttachment(event("attachment.updated", {{"message_id", "m1"}})), std::nullopt);
}

TEST(RealtimeDecoding, TypingEvents) {
  // The blank name is the first name this time, so the display name is used and trimmed to "Bo".
  // Together with the reaction test this covers a blank in either field.
  auto started = typingEvent(
      event("typing.started",
            {{"conversation_id", "c1"},
             {"user", {{"sso_id", "u1"}, {"first_name", ""}, {"display_name", " Bo "}}}}));
  ASSERT_TRUE(started);
  EXPECT_EQ(started->name, "Bo");
  EXPECT_EQ(started->userId, "u1");
  EXPECT_TRUE(started->isTyping);
  // No field is required for typing: an empty body still decodes, with an empty conversation id
  // and no user. Only the event name sets isTyping.
  auto stopped = typingEvent(event("typing.stopped", Json::object()));
  ASSERT_TRUE(stopped);
  EXPECT_FALSE(stopped->isTyping);
  EXPECT_EQ(stopped->conversationId, "");
  EXPECT_EQ(stopped->user, std::nullopt);
  // The capture has to exist before the call whose log line it should catch. A first name of the
  // wrong type costs the whole event, but it is logged and returned as nullopt, not thrown to the
  // caller.
  LogCapture log;
  EXPECT_EQ(typingEvent(event("typing.started", {{"user", {{"first_name", 5}}}})), std::nullopt);
  EXPECT_TRUE(log.contains("realtime typing parse failed: "));
}

TEST(RealtimeDecoding, MemberRead) {
  EXPECT_EQ(memberRead(event("member.read",
                             {{"conversation_id", "c1"}, {"sso_id", "u1"}, {"last_read_seq", 9}})),
            (MemberRead{"c1", "u1", 9}));
  // The read position must be a JSON number; "9" is rejected. This differs from agentDelta, which
  // does read a seq sent as text.
  EXPECT_EQ(
      memberRead(event("member.read",
                       {{"conversation_id", "c1"}, {"sso_id", "u1"}, {"last_read_seq", "9"}})),
      std::nullopt);
}

TEST(RealtimeDecoding, AgentDelta) {
  // Entries that are not objects are dropped one by one and the rest keep their order, so these
  // three entries give a list of two.
  const Json events = Json::array({{{"t", 1}}, "skip", {{"t", 2}}});
  auto d = agentDelta(
      event("agent.delta",
            {{"run_id", "r1"}, {"seq", "42"}, {"conversation_id", "c1"}, {"events", events}}));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->seq, 42);
  EXPECT_EQ(d->events, (QList<Json>{{{"t", 1}}, {{"t", 2}}}));
  // A bad seq never costs the delta: "42" gives 42, "4x" and a missing seq give 0, and 3.7 is cut
  // to 3. A seq of 0 can therefore also mean that no usable number came.
  EXPECT_EQ(agentDelta(event("agent.delta", {{"run_id", "r1"}, {"seq", "4x"}}))->seq, 0);
  EXPECT_EQ(agentDelta(event("agent.delta", {{"run_id", "r1"}}))->seq, 0);
  EXPECT_EQ(agentDelta(event("agent.delta", {{"run_id", "r1"}, {"seq", 3.7}}))->seq, 3);
  EXPECT_TRUE(agentDelta(event("agent.delta", {{"run_id", "r1"}}))->events.isEmpty());
  // run_id is the field a delta can't do without; a valid seq does not make up for it.
  EXPECT_EQ(agentDelta(event("agent.delta", {{"seq", 1}})), std::nullopt);
  LogCapture log;
  // The inner braces build the object {"a": 1}, not an array. Missing events mean an empty list,
  // but events of the wrong type reject the delta and leave a log line.
  EXPECT_EQ(agentDelta(event("agent.delta", {{"run_id", "r1"}, {"events", {{"a", 1}}}})),
            std::nullopt);
  EXPECT_TRUE(log.contains("realtime agent delta parse failed"));
}

TEST(RealtimeDecoding, UserStatus) {
  EXPECT_EQ(userStatus(event("user.status", {{"sso_id", "u1"}, {"status", {{"emoji", "x"}}}})),
            (UserStatus{"u1", Json{{"emoji", "x"}}}));
  // A status that is not an object is read as no status, and the event still stands for its user.
  // Only the empty sso_id below rejects it.
  EXPECT_EQ(userStatus(event("user.status", {{"sso_id", "u1"}, {"status", "busy"}})),
            (UserStatus{"u1", std::nullopt}));
  EXPECT_EQ(userStatus(event("user.status", {{"sso_id", ""}})), std::nullopt);
}

TEST(RealtimeDecoding, PresenceInCall) {
  EXPECT_EQ(presenceInCall(
                event("presence.in_call", {{"user_id", "u2"}, {"in_call", true}, {"version", 3}})),
            (PresenceInCall{"u2", true, 3}));
  // A null sso_id counts as absent, so the id is taken from user_id. The version may be missing
  // here and is then left empty, whereas presenceChanged requires one.
  EXPECT_EQ(presenceInCall(event("presence.in_call",
                                 {{"sso_id", nullptr}, {"user_id", "u2"}, {"in_call", false}})),
            (PresenceInCall{"u2", false, std::nullopt}));
  EXPECT_EQ(presenceInCall(event("presence.in_call", {{"sso_id", "u1"}, {"in_call", "true"}})),
            std::nullopt);
}

TEST(RealtimeDecoding, PresenceChanged) {
  // "away" is not passed through: an online user with that level comes out as "active", while
  // "idle" is kept further down. The null last_seen_at sets hasLastSeen but gives no time, which
  // differs from leaving the key out.
  auto p = presenceChanged(event("presence.changed", {{"sso_id", "u1"},
                                                      {"online", true},
                                                      {"version", 2},
                                                      {"level", "away"},
                                                      {"last_seen_at", nullptr}}));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->level, "active");
  EXPECT_TRUE(p->hasLastSeen);
  EXPECT_EQ(p->lastSeenAt, std::nullopt);
  EXPECT_EQ(p->inCall, std::nullopt);
  // Being offline decides the level by itself, with no "level" key in the body. The version 2.5 is
  // cut to 2.
  auto off =
      presenceChanged(event("presence.changed", {{"sso_id", "u1"},
                                                 {"online", false},
                                                 {"version", 2.5},
                                                 {"in_call", true},
                                                 {"last_seen_at", "2026-03-01T10:00:00.250Z"}}));
  ASSERT_TRUE(off);
  EXPECT_EQ(off->level, "offline");
  EXPECT_EQ(off->version, 2);
  EXPECT_EQ(off->inCall, true);
  ASSERT_TRUE(off->lastSeenAt);
  // The instant is compared in UTC so that the check holds in whatever time zone the test runs.
  // The next line then makes sure the value itself was converted to local time.
  EXPECT_EQ(off->lastSeenAt->toUTC(), QDateTime(QDate(2026, 3, 1), QTime(10, 0, 0, 250), Qt::UTC));
  EXPECT_EQ(off->lastSeenAt->timeSpec(), Qt::LocalTime);
  EXPECT_EQ(presenceChanged(
                event("presence.changed",
                      {{"sso_id", "u1"}, {"online", true}, {"version", 1}, {"level", "idle"}}))
                ->level,
            "idle");
  // Without a version the event is dropped, even though the user and the online flag are both
  // valid.
  EXPECT_EQ(presenceChanged(event("presence.changed", {{"sso_id", "u1"}, {"online", true}})),
            std::nullopt);
  EXPECT_FALSE(presenceChanged(
                   event("presence.changed", {{"sso_id", "u1"}, {"online", true}, {"version", 1}}))
                   ->hasLastSeen);
}

TEST(RealtimeDecoding, UnreadIncomingAndReadAll) {
  // One event feeds two steps. incomingMessage needs the message_seq, while unreadChanged needs
  // only the conversation, so the body without a seq still reports the unread change.
  const Json withSeq = event("unread.changed", {{"conversation_id", "c1"}, {"message_seq", 11}});
  EXPECT_EQ(incomingMessage(withSeq), (IncomingMessage{"c1", 11}));
  EXPECT_EQ(unreadChanged(withSeq), QString("c1"));
  const Json withoutSeq = event("unread.changed", {{"conversation_id", "c1"}});
  EXPECT_EQ(incomingMessage(withoutSeq), std::nullopt);
  EXPECT_EQ(unreadChanged(withoutSeq), QString("c1"));
  // "read.moved" also changes the unread state, but it never announces a message, not even when it
  // carries a message_seq.
  EXPECT_EQ(unreadChanged(event("read.moved", {{"conversation_id", "c2"}})), QString("c2"));
  EXPECT_EQ(incomingMessage(event("read.moved", {{"conversation_id", "c2"}, {"message_seq", 1}})),
            std::nullopt);

  // An empty array is a valid answer with no items. It must stay apart from nullopt, which means
  // the event was not understood.
  EXPECT_EQ(readAll(event("read.all", {{"conversations", Json::array()}})), QList<ReadAllItem>{});
  EXPECT_EQ(readAll(event("read.all", {{"conversations", Json::object()}})), std::nullopt);
  // Bad entries are skipped without losing the good ones. The null id, the text "3" and the bare
  // string drop out; the id 4 becomes "4" and 5.5 is cut to 5, so two of the five remain.
  const Json list = Json::array({{{"conversation_id", "c1"}, {"last_read_seq", 3}},
                                 {{"conversation_id", nullptr}, {"last_read_seq", 3}},
                                 {{"conversation_id", "c2"}, {"last_read_seq", "3"}},
                                 "c3",
                                 {{"conversation_id", 4}, {"last_read_seq", 5.5}}});
  EXPECT_EQ(readAll(event("read.all", {{"conversations", list}})),
            (QList<ReadAllItem>{{"c1", 3}, {"4", 5}}));
}

TEST(RealtimeDecoding, AddedConversation) {
  const Json conversation = {{"id", "c9"}, {"kind", "group"}};
  // The conversation is returned as it came, without picking fields, but only under this event
  // name.
  EXPECT_EQ(addedConversation(event("conversation.added", conversation)), conversation);
  EXPECT_EQ(addedConversation(event("conversation.updated", conversation)), std::nullopt);
}

// Events that belong to other features, and the client's presence notices, yield nothing here.
TEST(RealtimeDecoding, OtherEventsYieldNothingFromAnyStep) {
  // Several bodies hold the fields a step looks for, such as run_id for agentDelta or sso_id,
  // online and version for presenceChanged, so only the name check keeps them out. The last two
  // have no event name or a numeric one, which must not throw.
  const std::vector<Json> others = {
      event("call.started", {{"conversation_id", "c1"}, {"message_seq", 1}, {"id", "x"}}),
      event("room.joined", {{"sso_id", "u1"}, {"online", true}, {"version", 1}}),
      event("office.knock", {{"run_id", "r"}}),
      Json{{"type", "presence_join"}, {"user", "u1"}, {"client", "c"}},
      Json{{"event", 5}, {"data", Json::object()}},
  };
  for (const Json& body : others) {
    SCOPED_TRACE(body.dump());
    // Every step runs on every body. A newly added decoding step needs its own line here to be
    // covered.
    EXPECT_FALSE(realtimeMessage(body));
    EXPECT_FALSE(editedMessage(body));
    EXPECT_FALSE(deletedMessage(body));
    EXPECT_FALSE(messagePinned(body));
    EXPECT_FALSE(pollChanged(body));
    EXPECT_FALSE(reactionChanged(body));
    EXPECT_FALSE(updatedAttachment(body));
    EXPECT_FALSE(typingEvent(body));
    EXPECT_FALSE(memberRead(body));
    EXPECT_FALSE(agentDelta(body));
    EXPECT_FALSE(userStatus(body));
    EXPECT_FALSE(presenceInCall(body));
    EXPECT_FALSE(presenceChanged(body));
    EXPECT_FALSE(incomingMessage(body));
    EXPECT_FALSE(unreadChanged(body));
    EXPECT_FALSE(readAll(body));
    EXPECT_FALSE(addedConversation(body));
  }
}

}  // namespace
