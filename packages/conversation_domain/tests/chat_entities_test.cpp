#include "conversation_domain/entities/chat_entities.h"
#include "conversation_domain/usecases/conversation_usecases.h"

#include <gtest/gtest.h>

#include "support/printers.h"

namespace {

UnreadCountsEntity counts(qint64 conversations, qint64 unread, qint64 mentions = 0) {
  return UnreadCountsEntity{conversations, unread, mentions};
}

TEST(UnreadCounts, WithoutStaysWithinZeroAndTheCounter) {
  struct Case {
    UnreadCountsEntity mine, other, expected;
  } cases[] = {
      {counts(4, 10, 2), counts(1, 5, 0), counts(3, 5, 2)},
      {counts(1, 2, 0), counts(3, 5, 1), counts(0, 0, 0)},  // larger meetings give 0
      {counts(0, 0, 0), counts(0, 0, 0), counts(0, 0, 0)},
      {counts(2, 3, 4), counts(-1, -2, 0), counts(2, 3, 4)},  // never above the counter
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.mine.without(c.other), c.expected) << c.mine.toString().toStdString();
  EXPECT_THROW(counts(-1, 0).without(counts(0, 0)), std::invalid_argument);
}

TEST(MemberStatus, ActiveUntilItsExpiryAndLabelLeavesOutEmptyParts) {
  const QDateTime now = QDateTime::currentDateTime();
  EXPECT_TRUE((MemberStatusEntity{"x", "y", std::nullopt}.isActive(now)));
  EXPECT_TRUE((MemberStatusEntity{"x", "y", now.addSecs(60)}.isActive(now)));
  EXPECT_FALSE((MemberStatusEntity{"x", "y", now.addSecs(-60)}.isActive(now)));
  EXPECT_EQ((MemberStatusEntity{"🌴", "Away", {}}.label()), "🌴 Away");
  EXPECT_EQ((MemberStatusEntity{"", "Away", {}}.label()), "Away");
  EXPECT_EQ((MemberStatusEntity{"🌴", "", {}}.label()), "🌴");
  ConversationMemberEntity member;
  member.status = MemberStatusEntity{"x", "gone", now.addSecs(-1)};
  EXPECT_FALSE(member.activeStatus(now).has_value());
  EXPECT_TRUE(member.status.has_value());
}

TEST(Attachment, TypeFollowsTheContentTypeOnly) {
  struct Case {
    std::optional<QString> contentType;
    std::optional<QString> kind;
    AttachmentType type;
    bool image, video;
  } cases[] = {
      {"image/png", {}, AttachmentType::media, true, false},
      {"IMAGE/PNG", {}, AttachmentType::document, false, false},
      {"audio/mp4", {}, AttachmentType::voice, false, false},
      {std::nullopt, {}, AttachmentType::document, false, false},
      {"video/mp4", {}, AttachmentType::media, false, true},
      {"application/octet-stream", "video", AttachmentType::document, false, true},
  };
  for (const auto& c : cases) {
    AttachmentEntity a;
    a.contentType = c.contentType;
    a.kind = c.kind;
    EXPECT_EQ(a.type(), c.type) << c.contentType.value_or("none").toStdString();
    EXPECT_EQ(a.isImage(), c.image);
    EXPECT_EQ(a.isVideo(), c.video);
  }
}

PollEntity poll(QList<qint64> mine, qint64 voters) {
  PollEntity p;
  p.myVotes = std::move(mine);
  p.totalVoters = voters;
  p.options = {PollOptionEntity{3, "A", 2, {}, {}}, PollOptionEntity{4, "B", 1, {}, {}}};
  return p;
}

TEST(Poll, WithMyVotesMovesCountsAndVoters) {
  struct Case {
    QList<qint64> before, after;
    qint64 votes3, votes4, voters;
  } cases[] = {
      {{}, {3}, 3, 1, 3},   // a first vote
      {{3}, {4}, 1, 2, 2},  // moving a vote
      {{3}, {}, 1, 1, 1},   // withdrawing
      {{3}, {3}, 2, 1, 2},  // the same choice
  };
  for (const auto& c : cases) {
    const PollEntity p = poll(c.before, 2).withMyVotes(c.after);
    EXPECT_EQ(p.options[0].votes, c.votes3);
    EXPECT_EQ(p.options[1].votes, c.votes4);
    EXPECT_EQ(p.totalVoters, c.voters);
    EXPECT_EQ(p.myVotes, c.after);
  }
}

TEST(Poll, ClosedByItsCloseTimeOrClosedAt) {
  const QDateTime now = QDateTime::currentDateTime();
  PollEntity p;
  EXPECT_FALSE(p.isClosed(now));
  p.closesAt = now.addSecs(-60);
  EXPECT_TRUE(p.isClosed(now));
  p.closesAt = now.addSecs(600);
  EXPECT_FALSE(p.isClosed(now));
  p.closedAt = now;
  EXPECT_TRUE(p.isClosed(now));
  EXPECT_EQ(poll({}, 0).totalVotes(), 3);
}

TEST(Meeting, DerivedTimesAndGuestInvitations) {
  MeetingEntity m;
  m.startsAt = QDateTime(QDate(2025, 3, 5), QTime(9, 0));
  m.durationMinutes = 45;
  EXPECT_EQ(m.endsAt(), QDateTime(QDate(2025, 3, 5), QTime(9, 45)));
  ASSERT_EQ(m.times().size(), 1);
  EXPECT_EQ(m.times()[0].endsAt, m.endsAt());
  EXPECT_FALSE(m.repeats());
  MeetingUserEntity owner;
  owner.ssoId = "owner";
  MeetingUserEntity guest;
  guest.ssoId = "guest";
  m.invitations = {MeetingInvitationEntity{"1", owner}, MeetingInvitationEntity{"2", guest},
                   MeetingInvitationEntity{"3", std::nullopt, "x@example.org"}};
  EXPECT_EQ(m.guestInvitations().size(), 3);  // no creator: all
  m.createdBy = owner;
  ASSERT_EQ(m.guestInvitations().size(), 2);
  EXPECT_EQ(m.guestInvitations()[0].id, "2");
  EXPECT_EQ(m.invitationOf("guest")->id, "2");
  EXPECT_FALSE(m.invitationOf("nobody").has_value());
}

TEST(Conversation, CanCallUnlessExternalSupportOrArchived) {
  ConversationEntity c;
  EXPECT_TRUE(c.canCall());
  c.kind = ConversationKind::external;
  EXPECT_FALSE(c.canCall());
  c.kind = ConversationKind::group;
  c.archivedAt = QDateTime::currentDateTime();
  EXPECT_FALSE(c.canCall());
  c.archivedAt.reset();
  c.support = ConversationSupportEntity{};
  EXPECT_FALSE(c.canCall());
}

TEST(Enums, FromValueIsExactAndTextFormsNameTheEnum) {
  EXPECT_EQ(conversationKindFromValue(QString("room")), ConversationKind::room);
  EXPECT_FALSE(conversationKindFromValue(QString("DM")).has_value());
  EXPECT_EQ(autoNotesModeFromValue(std::nullopt), AutoNotesMode::never);
  EXPECT_EQ(autoNotesModeFromValue(QString("meetings")), AutoNotesMode::meetings);
  EXPECT_EQ(supportThreadModeFromValue(QString("per_deal")), SupportThreadMode::perDeal);
  EXPECT_EQ(enumText(SupportThreadMode::perDeal), "SupportThreadMode.perDeal");
  EXPECT_EQ(systemEventTypeFromValue("nope"), SystemEventType::unknown);
  EXPECT_EQ(messageKindFromValue(QString("poll")), MessageKind::poll);
  EXPECT_FALSE(messageKindFromValue(QString("Text")).has_value());
  ConversationEntity c;
  c.id = "c1";
  EXPECT_TRUE(c.toString().startsWith("ConversationEntity(id: c1, kind: null"));
  EXPECT_TRUE(c.toString().endsWith(")"));
}

TEST(UserEntity, FullNameTrimsTheWhole) {
  UserEntity u;
  EXPECT_EQ(u.fullName(), "");
  u.lastName = "Ionescu";
  EXPECT_EQ(u.fullName(), "Ionescu");
  u.firstName = "Ana";
  EXPECT_EQ(u.fullName(), "Ana Ionescu");
}

}  // namespace
