/*
 * Checks how MessageDisplay turns a message into the text of the chat, the line of the list
 * preview and the sender's label. The fixture swaps the shared translation table for one whose
 * texts reveal the chosen key and its arguments, and puts the old table back after each test.
 * Small builders make a bare message from "other", named Ana Maria; a test then sets the fields
 * its rule looks at and reads the result as user "me".
 */
#include "conversation/extensions/message_display.h"
#include "localization/translations.h"

#include <gtest/gtest.h>

#include "support/printers.h"

namespace {

// Every key reads as itself with its arguments in brackets, so a test sees which key and which
// arguments a rule chose.
class DisplayTexts : public ::testing::Test {
protected:
  // The new table starts empty, so only the keys listed here have a text. Each has two
  // placeholders, and one that gets no argument stays as "{}": "system_you_added_user(Ion
  // Pop)({})" therefore shows that exactly one name was passed. A rule that uses another key needs
  // that key added to the list.
  void SetUp() override {
    saved = Translations::instance().table();
    Json table = Json::object();
    for (const char* key : {"message_deleted",
                            "media",
                            "voice",
                            "document",
                            "agent_chat_waiting_preview",
                            "notes",
                            "poll",
                            "attachment",
                            "you_key",
                            "system_you_joined",
                            "system_member_joined",
                            "system_you_added",
                            "system_you_added_user",
                            "system_member_added_you",
                            "system_member_added_user",
                            "system_member_added",
                            "system_call_duration",
                            "system_video_call_duration",
                            "system_call_ended",
                            "system_call_no_answer",
                            "system_call_missed",
                            "system_video_call_missed",
                            "system_call_declined",
                            "system_you_started_call",
                            "system_call_started",
                            "system_you_updated",
                            "system_conversation_updated",
                            "system_conversation_renamed",
                            "system_you_scheduled_meeting",
                            "system_meeting_scheduled"})
      table[key] = std::string(key) + "({})({})";
    // This text has no brackets because it is put inside a sentence, where the mention test
    // expects plain "@all".
    table["all_key"] = "all";
    Translations::instance().setTable(table);
  }
  // Translations is one instance for the whole process, so a table left behind would change the
  // texts that later tests read.
  void TearDown() override { Translations::instance().setTable(saved); }
  Json saved;
};

MessageEntity message(QString text = {}) {
  MessageEntity m;
  m.id = "m1";
  m.senderId = "other";
  m.senderName = "Ana Maria";
  m.text = std::move(text);
  return m;
}

// The event keeps the sender of the bare message, which matters for its wording: an actor missing
// from the payload's users is named by that sender, Ana Maria.
MessageEntity event(SystemEventType type, Json payload) {
  MessageEntity m = message();
  m.systemEvent = SystemEventEntity{type, std::move(payload)};
  return m;
}

AttachmentEntity attachment(const char* contentType) {
  AttachmentEntity a;
  a.id = "a1";
  a.contentType = QString::fromLatin1(contentType);
  return a;
}

// A user token is replaced only if its id is in mentionedUsers, so the unknown "<@u9>" stays as
// written. The token for everyone is matched whatever its case.
TEST_F(DisplayTexts, MentionsBecomeNames) {
  MessageEntity m = message("hi <@u1> and <!ALL>, <@u9>");
  m.mentionedUsers.insert("u1", "Ana");
  EXPECT_EQ(MessageDisplay::displayText(m, "me"), "hi @Ana and @all, <@u9>");
}

// The order of the rules matters: the first message is deleted, a system event and a poll at once,
// and deletion wins. The chat text and the preview can differ for one message, as the audio
// attachment shows: "voice" in the chat, "attachment" in the preview.
TEST_F(DisplayTexts, FirstRuleThatAppliesGivesTheText) {
  MessageEntity deleted = event(SystemEventType::memberJoined, Json::object());
  deleted.deletedAt = QDateTime::currentDateTime();
  deleted.kind = MessageKind::poll;
  EXPECT_EQ(MessageDisplay::displayText(deleted, "me"), "message_deleted({})({})");
  EXPECT_EQ(MessageDisplay::previewText(deleted, "me"), "message_deleted({})({})");

  MessageEntity voice = message();
  voice.attachments = {attachment("audio/m4a")};
  EXPECT_EQ(MessageDisplay::displayText(voice, "me"), "voice({})({})");
  EXPECT_EQ(MessageDisplay::previewText(voice, "me"), "attachment({})({})");

  MessageEntity file = message();
  file.kind = MessageKind::file;
  EXPECT_EQ(MessageDisplay::displayText(file, "me"), "document({})({})");

  MessageEntity poll = message();
  poll.kind = MessageKind::poll;
  // A question of blanks counts as missing, so the preview falls back to the translated word
  // behind the poll sign.
  poll.poll = PollEntity{}.copyWith(&PollEntity::question, QStringLiteral("   "));
  EXPECT_EQ(MessageDisplay::previewText(poll, "me"), "📊 poll({})({})");

  // With no text of its own, the message shows the forwarded one, trimmed. The chat text keeps the
  // Markdown signs, while the preview drops them.
  MessageEntity forwarded = message();
  forwarded.forwarded = ForwardedMessageEntity{}.copyWith(&ForwardedMessageEntity::text,
                                                          QStringLiteral("  **was** here "));
  EXPECT_EQ(MessageDisplay::displayText(forwarded, "me"), "**was** here");
  EXPECT_EQ(MessageDisplay::previewText(forwarded, "me"), "was here");
}

// Leading blanks are skipped before the first word is taken; splitting at the first space would
// give an empty name here. One's own messages are recognised by sender id, not by name. A system
// event gets no label at all, which is nullopt and not an empty string.
TEST_F(DisplayTexts, PreviewSenderIsTheFirstWordOrYou) {
  MessageEntity spaced = message("x");
  spaced.senderName = "  Ana   Maria ";
  EXPECT_EQ(MessageDisplay::previewSender(spaced, "me"), "Ana");
  MessageEntity mine = message("x");
  mine.senderId = "me";
  EXPECT_EQ(MessageDisplay::previewSender(mine, "me"), "you_key({})({})");
  EXPECT_EQ(MessageDisplay::previewSender(event(SystemEventType::call, Json::object()), "me"),
            std::nullopt);
}

// Ids decide the form: "me" as actor or target selects a "you" text, even though the users map has
// a name for it. The unknown target "x9" leads to the text without a name, and the unknown actor
// "a1" is named by the message's sender.
TEST_F(DisplayTexts, MemberEventsNameWhoDidWhatToWhom) {
  const Json users = {{"t1", {{"first_name", "Ion"}, {"last_name", "Pop"}}},
                      {"me", {{"display_name", "Me"}}}};
  struct Case {
    Json payload;
    const char* text;
  } cases[] = {
      {{{"actor_sso", "me"}, {"target_sso", "x9"}, {"users", users}}, "system_you_added({})({})"},
      {{{"actor_sso", "me"}, {"target_sso", "t1"}, {"users", users}},
       "system_you_added_user(Ion Pop)({})"},
      {{{"actor_sso", "a1"}, {"target_sso", "me"}, {"users", users}},
       "system_member_added_you(Ana Maria)({})"},
      {{{"actor_sso", "a1"}, {"target_sso", "t1"}, {"users", users}},
       "system_member_added_user(Ana Maria)(Ion Pop)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MessageDisplay::displayText(event(SystemEventType::memberAdded, c.payload), "me"),
              c.text);
}

// Durations come as numbers or numeric strings: 3725 seconds is 1 hour, 2 minutes and 5 seconds,
// so "1:02:05", and "65" gives "1:05". One that is absent or unreadable, such as "soon", leads to
// the plain "ended" text. A missed call reads as "no answer" for the one who placed it. Without a
// status the event tells that a call started, and a caller with only an e-mail is named by it.
TEST_F(DisplayTexts, CallsReadTheirStatusAndDuration) {
  struct Case {
    Json payload;
    const char* text;
  } cases[] = {
      {{{"status", "ended"}, {"duration", 3725}}, "system_call_duration(1:02:05)({})"},
      {{{"status", "ended"}, {"duration", "65"}, {"video", "1"}},
       "system_video_call_duration(1:05)({})"},
      {{{"status", "ended"}}, "system_call_ended({})({})"},
      {{{"status", "ended"}, {"duration", "soon"}}, "system_call_ended({})({})"},
      {{{"status", "missed"}, {"by_sso", "me"}}, "system_call_no_answer({})({})"},
      {{{"status", "missed"}, {"by_sso", "a1"}}, "system_call_missed({})({})"},
      {{{"status", "missed"}, {"by_sso", "a1"}, {"video", 1}}, "system_video_call_missed({})({})"},
      {{{"status", "declined"}}, "system_call_declined({})({})"},
      {{{"by_sso", "me"}}, "system_you_started_call({})({})"},
      {{{"by_sso", "a1"}, {"users", {{"a1", {{"email", "a@x"}}}}}}, "system_call_started(a@x)({})"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MessageDisplay::displayText(event(SystemEventType::call, c.payload), "me"), c.text)
        << c.payload.dump();
  // The hours part appears only from 3600 seconds on. Seconds have two digits throughout, minutes
  // only behind an hour.
  EXPECT_EQ(MessageDisplay::callDuration(59), "0:59");
  EXPECT_EQ(MessageDisplay::callDuration(3600), "1:00:00");
}

// An event of an unknown type still says something: readable text is shown as it is, while coded
// text such as "a|b" gives way to a general "updated" line worded by the actor in the payload.
TEST_F(DisplayTexts, UnknownEventsShowTheirTextUnlessItIsCoded) {
  MessageEntity plain = event(SystemEventType::unknown, Json::object());
  plain.text = "Something happened";
  EXPECT_EQ(MessageDisplay::displayText(plain, "me"), "Something happened");
  MessageEntity coded = event(SystemEventType::unknown, {{"actor_sso", "me"}});
  coded.text = "a|b";
  EXPECT_EQ(MessageDisplay::displayText(coded, "me"), "system_you_updated({})({})");
}

}  // namespace
