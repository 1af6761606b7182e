// The meeting rows as tables: which drawing a system event gets, the notes card's clock, meta line,
// show-all rule and action items, and the invitation card's answers line and when line.
#include "conversation/components/meeting_cards.h"
#include "conversation/rows/chat_rows.h"
#include "localization/translations.h"

#include <gtest/gtest.h>

#include "conversation/tests/english_texts.h"

#include "support/printers.h"

namespace {

using MeetingRules = EnglishTexts;

// A meeting can reach a message in two ways: as an entity on the message itself, set by
// withMeeting, or as a "meeting_id" in the event's payload. The tests combine them freely.
MessageEntity systemMessage(SystemEventType type, Json payload, bool withMeeting = false) {
  MessageEntity m;
  m.id = QStringLiteral("m1");
  m.kind = MessageKind::system;
  m.systemEvent = SystemEventEntity{type, std::move(payload)};
  if (withMeeting) m.meeting = MeetingEntity{};
  return m;
}

// Only a scheduled meeting looks at the meeting data. A carried entity wins over an id, an id
// alone gives the scheduled shape, and with neither the row falls back to text.
TEST(SystemEventRows, ChooseTheirDrawingByKindMeetingAndMeetingId) {
  using S = SystemEventRow::Shape;
  struct Case {
    const char* label;
    MessageEntity message;
    SystemEventRow::Choice choice;
  };
  // Also given to the renamed and unknown events, to show that an id in the payload changes
  // nothing for other kinds.
  const Json withId{{"meeting_id", "mt-7"}};
  // A choice holds the shape and the meeting id, and the id is filled only for the scheduled
  // shape. The number 42 becomes the text "42", while an empty id counts as no id.
  const QList<Case> cases{
      {"joined", systemMessage(SystemEventType::memberJoined, Json::object()), {S::text, {}}},
      {"renamed", systemMessage(SystemEventType::conversationRenamed, withId), {S::text, {}}},
      {"unknown", systemMessage(SystemEventType::unknown, withId), {S::text, {}}},
      {"call", systemMessage(SystemEventType::call, Json::object()), {S::call, {}}},
      {"meeting carried, id too",
       systemMessage(SystemEventType::meetingScheduled, withId, true),
       {S::invitation, {}}},
      {"meeting id only",
       systemMessage(SystemEventType::meetingScheduled, withId),
       {S::scheduled, "mt-7"}},
      {"numeric id",
       systemMessage(SystemEventType::meetingScheduled, Json{{"meeting_id", 42}}),
       {S::scheduled, "42"}},
      {"empty id",
       systemMessage(SystemEventType::meetingScheduled, Json{{"meeting_id", ""}}),
       {S::text, {}}},
      {"no id", systemMessage(SystemEventType::meetingScheduled, Json::object()), {S::text, {}}},
      {"no event", MessageEntity{}, {S::text, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(SystemEventRow::choose(c.message), c.choice);
  }
}

TEST(SystemEventRows, CarryTheCallTimeAndTheMeetingToTheList) {
  MessageEntity call = systemMessage(SystemEventType::call, Json::object());
  // Built in local time, stored as UTC and expected back as local, so 09:05 comes out in whatever
  // time zone the test runs.
  const QDateTime local(QDate(2025, 3, 5), QTime(9, 5));
  call.sentAt = local.toUTC();
  // value(0) gives a default row when the list is empty, so a message that makes no row fails the
  // checks below instead of reading past the end.
  const ChatRow callRow = ChatRows::fromMessage(call, {}).value(0);
  EXPECT_EQ(callRow.metadata.value("system_shape").toString(), "call");
  EXPECT_EQ(callRow.metadata.value("call_time").toString(), "09:05");
  // Without a sending time the key is left out altogether, not set to an empty text.
  call.sentAt.reset();
  EXPECT_FALSE(ChatRows::fromMessage(call, {}).value(0).metadata.contains("call_time"));

  const ChatRow link =
      ChatRows::fromMessage(
          systemMessage(SystemEventType::meetingScheduled, Json{{"meeting_id", "mt-7"}}), {})
          .value(0);
  EXPECT_EQ(link.metadata.value("meeting_id").toString(), "mt-7");
  const ChatRow card =
      ChatRows::fromMessage(systemMessage(SystemEventType::meetingScheduled, Json::object(), true),
                            {})
          .value(0);
  EXPECT_EQ(card.metadata.value("system_shape").toString(), "invitation");
  // The meeting travels in the row's metadata as a typed MeetingEntity and not as a map of fields,
  // so the type is checked as well as the presence.
  EXPECT_EQ(card.metadata.value("meeting").metaType(), QMetaType::fromType<MeetingEntity>());
}

// Minutes are padded to two digits only behind an hour: 3725 seconds read 1:02:05, while 90 read
// 1:30. From 60 minutes on they carry over, so 75 minutes are 1:15:00.
TEST(MeetingNotesClock, WritesHoursOnlyWhenThereAreAny) {
  const QList<std::pair<qint64, const char*>> cases{{45 * 60 + 5, "45:05"},
                                                    {3600 + 2 * 60 + 5, "1:02:05"},
                                                    {59, "0:59"},
                                                    {90, "1:30"},
                                                    {0, "0:00"},
                                                    {75 * 60, "1:15:00"},
                                                    {10 * 3600, "10:00:00"}};
  for (const auto& [seconds, text] : cases)
    EXPECT_EQ(MeetingNotesCard::clock(Duration::fromSeconds(seconds)), text) << seconds;
}

TEST_F(MeetingRules, TheNotesCardsMetaLineShowAllAndActionItems) {
  MeetingNotesEntity notes;
  // Nobody counted and no duration set: both parts drop out, and no separator or "0 people" is
  // left behind.
  notes.people = 0;
  EXPECT_EQ(MeetingNotesCard::metaLine(notes), "");
  notes.people = 3;
  notes.duration = Duration::fromSeconds(600);
  EXPECT_EQ(MeetingNotesCard::metaLine(notes), "10:00 · 3 people");

  // The limit lies between 160 and 161 characters: an overview of exactly 160 still fits without
  // the show-all control.
  notes.overview = QString(160, QLatin1Char('a'));
  EXPECT_FALSE(MeetingNotesCard::expandable(notes));
  notes.overview += QLatin1Char('a');
  EXPECT_TRUE(MeetingNotesCard::expandable(notes));
  // Notes still being written show no overview and no show-all control.
  notes.status = QStringLiteral("processing");
  // The overview still has its 161 characters, so only the status can be what turns the show-all
  // control off.
  const QVariantMap preparing = MeetingNotesCard::view(notes);
  EXPECT_TRUE(preparing.value("preparing").toBool());
  EXPECT_FALSE(preparing.value("expandable").toBool());

  struct Case {
    std::optional<QString> owner, due;
    const char* trailing;
  };
  // The separator appears only between two present parts, so an owner or a due day alone stands
  // bare.
  const QList<Case> cases{{"Ana", {}, "Ana"},
                          {{}, "Friday", "Friday"},
                          {"Ana", "Friday", "Ana · Friday"},
                          {{}, {}, ""}};
  for (const Case& c : cases)
    EXPECT_EQ(MeetingNotesCard::trailing({QStringLiteral("Ship"), c.owner, c.due}), c.trailing);
}

// Both the key and the stored type have to match. Another entity under another key, a plain map
// under the right key and an empty map all yield nothing.
TEST(MeetingNotesRows, AreFoundOnlyUnderTheirOwnKey) {
  EXPECT_TRUE(MeetingNotesCard::notesOf(
      {{ChatRowKeys::meetingNotes, QVariant::fromValue(MeetingNotesEntity{})}}));
  EXPECT_FALSE(MeetingNotesCard::notesOf({{ChatRowKeys::poll, QVariant::fromValue(PollEntity{})}}));
  EXPECT_FALSE(MeetingNotesCard::notesOf({{ChatRowKeys::meetingNotes, QVariantMap{{"a", 1}}}}));
  EXPECT_FALSE(MeetingNotesCard::notesOf({}));
}

// The id doubles as the display name, and the answer is kept as the raw text the entity stores,
// not as a CalendarRsvp.
MeetingInvitationEntity invited(const QString& id, const QString& response) {
  MeetingInvitationEntity invitation;
  MeetingUserEntity user;
  user.ssoId = id;
  user.displayName = id;
  invitation.user = user;
  invitation.response = response;
  return invitation;
}

TEST_F(MeetingRules, TheAnswersLineCountsTheMembersOwnAnswerAsShown) {
  MeetingEntity meeting;
  MeetingUserEntity creator;
  creator.ssoId = QStringLiteral("boss");
  // The creator is also among the invitations, with an accepted answer, but does not count as a
  // guest. That leaves a and b going, and c and the member without an answer.
  meeting.createdBy = creator;
  meeting.invitations = {invited("boss", "accepted"), invited("a", "accepted"),
                         invited("b", "accepted"), invited("c", "none"), invited("me", "none")};
  const std::optional<QString> me = QStringLiteral("me");
  EXPECT_EQ(MeetingInvitationCard::answersLine(meeting, me, std::nullopt), "2 going · 2 no answer");
  // The last argument is the member's answer as currently shown, and it replaces the stored "none"
  // in the count. Accepting therefore moves one from "no answer" to "going" (3 and 1) instead of
  // adding a fifth guest.
  EXPECT_EQ(MeetingInvitationCard::answersLine(meeting, me, CalendarRsvp::accepted),
            "3 going · 1 no answer");
  EXPECT_EQ(MeetingInvitationCard::answersLine(meeting, me, CalendarRsvp::declined),
            "2 going · 1 not going · 1 no answer");
  EXPECT_EQ(MeetingInvitationCard::avatars(meeting).size(), 3);
  // The answer written into the member's own invitation only.
  const QDateTime at(QDate(2025, 3, 5), QTime(10, 0));
  // The result is a separate meeting, in which the member's invitation, at index 4, gets both the
  // answer and its time. Index 3 had the same "none" and has to keep it.
  const MeetingEntity after =
      MeetingInvitationCard::answered(meeting, "me", CalendarRsvp::tentative, at);
  EXPECT_EQ(after.invitations[4].response, "tentative");
  EXPECT_EQ(after.invitations[4].respondedAt, at);
  EXPECT_EQ(after.invitations[3].response, "none");
  // Reads the stored text back as a CalendarRsvp, closing the circle with answered().
  EXPECT_EQ(MeetingInvitationCard::answerOf(after, me), CalendarRsvp::tentative);
  // Only the creator invited: no guests, no line.
  meeting.invitations = {invited("boss", "accepted")};
  EXPECT_EQ(MeetingInvitationCard::answersLine(meeting, me, std::nullopt), "");
  EXPECT_TRUE(MeetingInvitationCard::avatars(meeting).isEmpty());
}

TEST_F(MeetingRules, TheWhenLineNamesTheDayAndBothTimes) {
  CalendarEntryViewItem entry;
  entry.startsAt = QDateTime(QDate(2025, 3, 5), QTime(10, 0));
  entry.endsAt = QDateTime(QDate(2025, 3, 5), QTime(11, 30));
  EXPECT_EQ(MeetingInvitationCard::whenText(entry), "Wed 05.03 · 10:00-11:30");
  // Without an end the line stops after the start time, with no dash left over.
  entry.endsAt.reset();
  EXPECT_EQ(MeetingInvitationCard::whenText(entry), "Wed 05.03 · 10:00");
}

}  // namespace
