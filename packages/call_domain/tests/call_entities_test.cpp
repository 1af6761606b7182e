/*
 * Pins down the enum texts, the rules of the call entities, the reading of a failure's code and
 * the one use case that chooses between two operations. Small builders make users and calls with
 * just the fields a test cares about, and table-driven cases cover the edges. For the use case a
 * recording repository replaces the chat service, and runTask hands the coroutine's result to the
 * plain test body.
 */
#include "call_domain/entities/call_entities.h"
#include "call_domain/usecases/call_usecases.h"

#include <gtest/gtest.h>

#include "support/async.h"

namespace {

// Name parts left out are null strings, so user("u") is a person with no name at all.
CallUserEntity user(QString sso, QString first = {}, QString last = {}, QString display = {}) {
  return CallUserEntity{std::move(sso), std::move(first), std::move(last), std::move(display),
                        std::nullopt};
}

// The id is fixed, so two calls built with the same status are equal until a test changes one of
// them.
CallEntity callWith(std::optional<CallStatus> status) {
  CallEntity c;
  c.id = QStringLiteral("c1");
  c.status = status;
  return c;
}

}  // namespace

// Matching is case-sensitive, so "Ringing" gives none, as do an empty and an absent text. The
// template argument picks the set of texts: "active" is a call status but no participant state.
TEST(CallEnums, FromValueIsExactAndGivesNoneForUnknownTexts) {
  EXPECT_EQ(fromValue<CallStatus>(QStringLiteral("declined")), CallStatus::declined);
  EXPECT_EQ(fromValue<CallStatus>(QStringLiteral("ringing")), CallStatus::ringing);
  EXPECT_EQ(fromValue<CallStatus>(QStringLiteral("Ringing")), std::nullopt);
  EXPECT_EQ(fromValue<CallStatus>(QString()), std::nullopt);
  EXPECT_EQ(fromValue<CallStatus>(std::nullopt), std::nullopt);
  EXPECT_EQ(fromValue<CallMode>(QStringLiteral("huddle")), CallMode::huddle);
  EXPECT_EQ(fromValue<CallParticipantState>(QStringLiteral("busy")), CallParticipantState::busy);
  EXPECT_EQ(fromValue<CallParticipantState>(QStringLiteral("active")), std::nullopt);
}

// If two constants shared one text, fromValue could give back just one of them and the other's
// round trip would fail here.
TEST(CallEnums, EveryConstantRoundTripsThroughItsWireText) {
  for (auto s : {CallStatus::ringing, CallStatus::active, CallStatus::ended, CallStatus::missed,
                 CallStatus::declined})
    EXPECT_EQ(fromValue<CallStatus>(value(s)), s);
  for (auto s :
       {CallParticipantState::ringing, CallParticipantState::busy, CallParticipantState::joined,
        CallParticipantState::left, CallParticipantState::declined, CallParticipantState::missed})
    EXPECT_EQ(fromValue<CallParticipantState>(value(s)), s);
  // enumText is the printed form with the type's name in front, unlike the bare wire text
  // "ringing".
  EXPECT_EQ(enumText(CallStatus::ringing), QStringLiteral("CallStatus.ringing"));
  EXPECT_EQ(enumText(CallMode::ring), QStringLiteral("CallMode.ring"));
}

// A call without a status counts as not live, so an unknown state is treated like an ended one.
TEST(CallEntityRules, OnlyRingingAndActiveCallsAreLive) {
  const std::pair<std::optional<CallStatus>, bool> cases[] = {
      {std::nullopt, false},      {CallStatus::ringing, true}, {CallStatus::active, true},
      {CallStatus::ended, false}, {CallStatus::missed, false}, {CallStatus::declined, false}};
  for (const auto& [status, live] : cases) EXPECT_EQ(callWith(status).isLive(), live);
}

// u1 has two rows, left and then joined; the lookup stops at the first and reports left. Ids
// compare by exact case, so "U1" finds nobody.
TEST(CallEntityRules, ParticipantFindsTheFirstRowOfThatPerson) {
  CallEntity c = callWith(CallStatus::active);
  c.participants = QList<CallParticipantEntity>{
      {user("u1"), CallParticipantState::left, std::nullopt, std::nullopt},
      {user("u1"), CallParticipantState::joined, std::nullopt, std::nullopt},
      {user("u2"), CallParticipantState::busy, std::nullopt, std::nullopt}};
  // ASSERT ends the test here if nothing is found, before the next line dereferences an empty
  // optional.
  ASSERT_TRUE(c.participant("u1"));
  EXPECT_EQ(c.participant("u1")->state, CallParticipantState::left);
  EXPECT_EQ(c.participant("u2")->state, CallParticipantState::busy);
  EXPECT_FALSE(c.participant("U1"));
}

// With one part missing no stray space may remain: "Ann" without a last name gives "Ann", not "Ann
// ". A display name replaces both parts, and no parts at all give an empty text.
TEST(CallEntityRules, ANameIsTheDisplayNameElseFirstAndLastNameTrimmed) {
  EXPECT_EQ(user("u", "Ann").name(), QStringLiteral("Ann"));
  EXPECT_EQ(user("u", "", "Lee").name(), QStringLiteral("Lee"));
  EXPECT_EQ(user("u", "Ann", "Lee").name(), QStringLiteral("Ann Lee"));
  EXPECT_EQ(user("u", "Ann", "Lee", "Annie").name(), QStringLiteral("Annie"));
  EXPECT_EQ(user("u").name(), QString());
}

// One notice is changed step by step, so the order of the steps matters. A "dm" takes the caller's
// name even though "Team" is set, a group takes "Team", a group without a name falls back to the
// caller, and with the caller gone too the title is empty.
TEST(CallEntityRules, ARingingNoticeIsTitledByItsGroupOrItsCaller) {
  CallRingingEntity r;
  r.caller = user("u", "Ann", "Lee");
  r.conversationName = QStringLiteral("Team");
  r.conversationKind = QStringLiteral("dm");
  EXPECT_TRUE(r.isDirect());
  EXPECT_EQ(r.title(), QStringLiteral("Ann Lee"));
  r.conversationKind = QStringLiteral("group");
  EXPECT_EQ(r.title(), QStringLiteral("Team"));
  r.conversationName.clear();
  EXPECT_EQ(r.title(), QStringLiteral("Ann Lee"));
  r.caller.reset();
  EXPECT_EQ(r.title(), QString());
}

// Equal values must also hash alike, or they would be lost as keys in hashed containers.
TEST(CallEntityRules, ValuesCompareFieldByFieldAndPrintInOrder) {
  CallEntity a = callWith(CallStatus::active);
  CallEntity b = callWith(CallStatus::active);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.hash(), b.hash());
  // One added participant against an empty list is enough to make the two calls differ.
  b.participants = QList<CallParticipantEntity>{{user("u1"), std::nullopt, {}, {}}};
  EXPECT_NE(a, b);
  // Checking the start and a fragment fixes the field order and format without tying the test to
  // the whole text.
  EXPECT_TRUE(user("u1").toString().startsWith(QStringLiteral("CallUserEntity(ssoId: u1, ")));
  EXPECT_TRUE(a.toString().contains(QStringLiteral("status: CallStatus.active")));
}

// The token sits in two places, its own field and the query of the address, so printing has to cut
// the query as well as leave out the field.
TEST(CallEntityRules, TheRoomAccessPrintsItsAddressWithoutTokenOrKey) {
  const CallLiveKitEntity access(QStringLiteral("wss://rooms.example/rtc?access_token=tok123"),
                                 QStringLiteral("tok123"), QStringLiteral("key456"));
  EXPECT_EQ(access.toString(), QStringLiteral("CallLiveKitEntity(url: wss://rooms.example/rtc)"));
  // The session prints the access nested inside it, so the same secrets are looked for at that
  // level too.
  const CallSessionEntity session(callWith(CallStatus::active), access);
  EXPECT_FALSE(session.toString().contains(QStringLiteral("tok123")));
  EXPECT_FALSE(session.toString().contains(QStringLiteral("key456")));
}

// A numeric code is turned into text, 7 into "7". An array body, a null code, a missing code and a
// failure without a body all give none. CallAlreadyActiveFailure carries a body as well, and its
// code is read in the same way.
TEST(CallFailureCode, ReadsTheCodeOfAServerFailureBodyOnly) {
  const std::pair<Failure, std::optional<QString>> cases[] = {
      {ServerFailure(Json{{"code", "guest_not_in_lobby"}}, 400),
       QStringLiteral("guest_not_in_lobby")},
      {ServerFailure(Json{{"code", 7}}, 400), QStringLiteral("7")},
      {ServerFailure(Json::array({"code"}), 400), std::nullopt},
      {ServerFailure(Json{{"code", nullptr}}, 400), std::nullopt},
      {ServerFailure(Json{{"detail", "x"}}, 400), std::nullopt},
      {OtherFailure(QStringLiteral("boom")), std::nullopt},
      {CallAlreadyActiveFailure(callWith(CallStatus::active), Json{{"code", "call_already_active"}},
                                409),
       QStringLiteral("call_already_active")}};
  // The failure's own text is added to the message, since a loop over a table would not otherwise
  // show which row failed.
  for (const auto& [failure, code] : cases)
    EXPECT_EQ(callFailureCode(failure), code) << failure.toString().toStdString();
}

namespace {
// Records which operation a use case reached with what.
class RecordingCallRepository : public CallRepository {
public:
  // The two lobby answers append here, in the order they were called; the other operations leave
  // no trace.
  QStringList calls;
  QCoro::Task<Either<CallSessionEntity>> startCall(QString, bool) override {
    // Left is the failure side of Either. No test here relies on this operation, so a fixed
    // failure will do.
    co_return left(OtherFailure("x"));
  }
  QCoro::Task<Either<CallSessionEntity>> joinCall(QString, std::optional<QString>, bool) override {
    co_return left(OtherFailure("x"));
  }
  QCoro::Task<Either<void>> leaveCall(QString) override { co_return Either<void>{}; }
  QCoro::Task<Either<void>> declineCall(QString, std::optional<QString>) override {
    co_return Either<void>{};
  }
  QCoro::Task<Either<CallInviteEntity>> inviteToCall(QString, QStringList) override {
    co_return left(OtherFailure("x"));
  }
  QCoro::Task<Either<void>> setTranscription(QString, bool) override { co_return Either<void>{}; }
  QCoro::Task<Either<CallsPageEntity>> getCalls(std::optional<QString>, bool) override {
    co_return CallsPageEntity{};
  }
  QCoro::Task<Either<QList<LobbyGuestEntity>>> getMeetingLobby(QString) override {
    co_return QList<LobbyGuestEntity>{};
  }
  QCoro::Task<Either<QList<LobbyGuestEntity>>> admitLobbyGuest(QString m, QString g) override {
    calls << "admit " + m + ' ' + g;
    co_return QList<LobbyGuestEntity>{};
  }
  QCoro::Task<Either<QList<LobbyGuestEntity>>> declineLobbyGuest(QString m, QString g) override {
    calls << "decline " + m + ' ' + g;
    // The guest g2 differs from the one declined, which lets the test see that this very list came
    // back through the use case.
    co_return QList<LobbyGuestEntity>{LobbyGuestEntity{"g2", "Bo", std::nullopt}};
  }
  std::optional<CallRingingEntity> parseCallRinging(const Json&) const override { return {}; }
  std::optional<CallEntity> parseCallUpdated(const Json&) const override { return {}; }
  std::optional<MeetingLobbyEntity> parseMeetingLobby(const Json&) const override { return {}; }
};
}  // namespace

// Both answers go through one use case object, so the test also shows that nothing is carried over
// from the first call to the second.
TEST(CallUseCases, AnsweringALobbyGuestAdmitsOrDeclines) {
  auto repository = std::make_shared<RecordingCallRepository>();
  AnswerLobbyGuestUseCase answer(repository);
  const auto declined = runTask(answer.call({"m1", "g1", false}));
  ASSERT_TRUE(declined.has_value());
  ASSERT_EQ(declined->size(), 1);
  EXPECT_EQ(declined->first().id, QStringLiteral("g2"));
  runTask(answer.call({"m1", "g3", true}));
  // Comparing the whole list proves that each answer reached exactly one operation, with the
  // meeting id ahead of the guest id.
  EXPECT_EQ(repository->calls, (QStringList{"decline m1 g1", "admit m1 g3"}));
}
