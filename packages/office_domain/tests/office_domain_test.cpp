/*
 * Checks the office entities and use cases on hand-built values, with no network and no real data
 * side. person and lobbyWith build the snapshots that the equality, hash and text tests compare.
 * RecordingRepository turns forwarded calls into lines of text, and the last test runs the use
 * cases through runTask and compares the whole log, so order counts as well as arguments.
 */
#include "office_domain/entities/office_entities.h"
#include "office_domain/usecases/office_usecases.h"

#include <gtest/gtest.h>

#include "support/async.h"

namespace {

OfficePersonEntity person(const char* id, bool idle = false) {
  return OfficePersonEntity{QString::fromLatin1(id), QStringLiteral("Ana"), std::nullopt, idle};
}

// The flag reaches only the person in the room; the one at the desk keeps the default false. Two
// lobbies built with different flags therefore differ in a single, deeply nested field.
OfficeLobbyEntity lobbyWith(bool idle) {
  OfficeRoomEntity room{QStringLiteral("r1"),
                        QStringLiteral("Lounge"),
                        OfficeRoomKind::meeting,
                        6,
                        QList{person("a", idle)},
                        std::nullopt,
                        std::nullopt,
                        std::nullopt,
                        QList<QString>{}};
  OfficeFloorEntity floor{QStringLiteral("f1"), QStringLiteral("General"),
                          QList{OfficeDeskEntity{person("a"), true}}};
  return OfficeLobbyEntity{QStringLiteral("f1"),
                           QStringLiteral("o1"),
                           QStringLiteral("HQ"),
                           {},
                           QStringLiteral("General"),
                           QList{room},
                           {},
                           QList{floor}};
}

// Records what the use cases forward.
class RecordingRepository : public OfficeRepository {
public:
  QCoro::Task<Either<OfficeLobbyEntity>> getLobby(std::optional<QString> floorId,
                                                  std::optional<QString> officeId) override {
    // An absent floor or office is logged as a dash, which lets the log tell a value not passed
    // from one that was.
    calls << QStringLiteral("getLobby floor=%1 office=%2")
                 .arg(floorId.value_or("-"), officeId.value_or("-"));
    co_return lobbyWith(false);
  }
  QCoro::Task<Either<OfficeRoomJoinEntity>> joinRoom(QString roomId, bool video) override {
    calls << QStringLiteral("join %1 %2").arg(roomId).arg(video);
    co_return OfficeRoomJoinEntity{};
  }
  QCoro::Task<Either<OfficeKnockEntity>> knock(QString roomId) override {
    calls << "knock " + roomId;
    co_return OfficeKnockEntity{QStringLiteral("k1"), roomId, OfficeKnockState::waiting, {}};
  }
  QCoro::Task<Either<void>> cancelKnock(QString knockId, QString roomId) override {
    calls << "cancel " + knockId + ' ' + roomId;
    co_return Either<void>{};
  }
  QCoro::Task<Either<OfficeLobbyEntity>> answerKnock(bool admit, std::optional<QString> knockId,
                                                     QString roomId) override {
    // The two-argument arg fills %2 and %3 in one pass, so a percent sign inside a knock id would
    // not be taken for a place marker. The flag is written as 1 or 0.
    calls << QStringLiteral("answer %1 %2 %3").arg(admit).arg(knockId.value_or("-"), roomId);
    co_return lobbyWith(false);
  }
  std::optional<OfficeKnockEventEntity> parseKnockEvent(const Json&) const override {
    // Leaves no line in the log: the method is const and cannot append to calls.
    return std::nullopt;
  }
  void reset() override { calls << QStringLiteral("reset"); }
  QStringList calls;
};

}  // namespace

// Two of the three desks hold a person and only the first has its live flag set, hence 2 and 1. A
// floor without desks must give 0 for both.
TEST(OfficeFloor, CountsDesksWithPeopleAndDesksInLiveCalls) {
  const OfficeFloorEntity floor{QStringLiteral("f"), QStringLiteral("F"),
                                QList{OfficeDeskEntity{person("a"), true},
                                      OfficeDeskEntity{person("b"), false}, OfficeDeskEntity{}}};
  EXPECT_EQ(floor.online(), 2);
  EXPECT_EQ(floor.liveRooms(), 1);
  EXPECT_EQ((OfficeFloorEntity{}).online(), 0);
  EXPECT_EQ((OfficeFloorEntity{}).liveRooms(), 0);
}

// lobbyWith builds new objects on each call, so equality has to hold by value through the nested
// lists. Different hashes are expected for this one pair only; unequal values may collide in
// general.
TEST(OfficeLobby, EqualSnapshotsHashAlikeAndOneIdleFlagTellsThemApart) {
  EXPECT_EQ(lobbyWith(false), lobbyWith(false));
  EXPECT_EQ(lobbyWith(false).hash(), lobbyWith(false).hash());
  EXPECT_NE(lobbyWith(false), lobbyWith(true));
  EXPECT_NE(lobbyWith(false).hash(), lobbyWith(true).hash());
}

TEST(OfficeLobby, RoomTextFormNamesTheKindAndTheAbsentAgent) {
  const QString text = lobbyWith(false).rooms.first().toString();
  EXPECT_TRUE(text.startsWith("OfficeRoomEntity(id: r1")) << text.toStdString();
  EXPECT_TRUE(text.contains("kind: OfficeRoomKind.meeting")) << text.toStdString();
  EXPECT_TRUE(text.contains("agent: null")) << text.toStdString();
}

// Absent and unreadable are kept apart for knock states: nullopt gives waiting, while an empty
// string gives unknown like other unrecognised words. An unrecognised room kind comes back as
// nullopt instead.
TEST(OfficeEnums, KnockStatesAndRoomKindsReadByName) {
  EXPECT_EQ(officeKnockStateFrom(QStringLiteral("admitted")), OfficeKnockState::admitted);
  EXPECT_EQ(officeKnockStateFrom(QStringLiteral("expired")), OfficeKnockState::expired);
  // A state this program cannot name is not taken for a knock that still waits.
  EXPECT_EQ(officeKnockStateFrom(QStringLiteral("gone")), OfficeKnockState::unknown);
  EXPECT_EQ(officeKnockStateFrom(QStringLiteral("")), OfficeKnockState::unknown);
  EXPECT_EQ(officeKnockStateFrom(std::nullopt), OfficeKnockState::waiting);
  EXPECT_EQ(officeRoomKindFrom(QStringLiteral("stage")), OfficeRoomKind::stage);
  EXPECT_EQ(officeRoomKindFrom(QStringLiteral("private_office")), std::nullopt);
  EXPECT_EQ(enumText(OfficeStatus::inOffice), QStringLiteral("OfficeStatus.inOffice"));
}

// One repository is shared by the use cases, so its log shows their calls in the order made here.
TEST(OfficeUseCases, ForwardTheirArgumentsToTheRepository) {
  auto repository = std::make_shared<RecordingRepository>();
  GetOfficeLobbyUseCase lobby(repository);
  ASSERT_TRUE(runTask(lobby.call()).has_value());
  ASSERT_TRUE(runTask(lobby.call(QStringLiteral("f2"))).has_value());
  ASSERT_TRUE(runTask(lobby.ofOffice(QStringLiteral("o2"))).has_value());
  lobby.reset();
  ASSERT_TRUE(runTask(JoinRoomUseCase(repository).call({QStringLiteral("r1"), true})));
  ASSERT_TRUE(runTask(KnockUseCase(repository).call(QStringLiteral("r2"))));
  ASSERT_TRUE(
      runTask(CancelKnockUseCase(repository)
                  .call(OfficeKnockEntity{QStringLiteral("k9"), QStringLiteral("r2"), {}, {}})));
  AnswerKnockUseCase answer(repository);
  // Without a knock id the repository receives nullopt, logged as "answer 1 - r3"; the refusal
  // with an id becomes "answer 0 k4 r3".
  ASSERT_TRUE(runTask(answer.call({QStringLiteral("r3"), true, std::nullopt})));
  ASSERT_TRUE(runTask(answer.call({QStringLiteral("r3"), false, QStringLiteral("k4")})));
  EXPECT_EQ(repository->calls,
            (QStringList{"getLobby floor=- office=-", "getLobby floor=f2 office=-",
                         "getLobby floor=- office=o2", "reset", "join r1 1", "knock r2",
                         "cancel k9 r2", "answer 1 - r3", "answer 0 k4 r3"}));
}
