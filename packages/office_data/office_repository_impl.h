#pragma once
// The office repository over the chat service's office endpoints. It keeps, between loads, the
// member's id, the workspace's offices, the chosen office and floor and the waiting knock found on
// each private office at the last load (so the member's door card can answer without an id).
// Every failure is logged once: "office api error <path> <status>" for what the service or the
// network refused (ServerFailure, status 0 without an answer), "office error <text>" otherwise.
#include "common/stream.h"
#include "office_data/office_api_service.h"
#include "office_domain/repositories/office_repository.h"

#include <QHash>

class OfficeRepositoryImpl : public OfficeRepository {
public:
  // A waiting incoming knock: its id and the room it is on, by room id.
  using PendingKnocks = QHash<QString, std::pair<QString, QString>>;

  // What it keeps is the member's: every member end forgets it (`reset`).
  OfficeRepositoryImpl(std::shared_ptr<OfficeApiService> api,
                       std::shared_ptr<PendingKnocks> pending = std::make_shared<PendingKnocks>());

  QCoro::Task<Either<OfficeLobbyEntity>> getLobby(std::optional<QString> floorId,
                                                  std::optional<QString> officeId) override;
  QCoro::Task<Either<OfficeRoomJoinEntity>> joinRoom(QString roomId, bool video) override;
  QCoro::Task<Either<OfficeKnockEntity>> knock(QString roomId) override;
  QCoro::Task<Either<void>> cancelKnock(QString knockId, QString roomId) override;
  QCoro::Task<Either<OfficeLobbyEntity>> answerKnock(bool admit, std::optional<QString> knockId,
                                                     QString roomId) override;
  std::optional<OfficeKnockEventEntity> parseKnockEvent(const Json& payload) const override;
  void reset() override;

  const PendingKnocks& pendingKnocks() const { return *pending_; }

private:
  QCoro::Task<OfficeLobbyEntity> loadLobby();
  QCoro::Task<OfficeLobbyEntity> answerAndReload(std::optional<std::pair<QString, QString>> pair,
                                                 bool admit);

  std::shared_ptr<OfficeApiService> api_;
  std::shared_ptr<PendingKnocks> pending_;
  std::optional<QString> memberId_;
  std::optional<QList<OfficeApiDto>> offices_;
  quint64 resets_ = 0;  // resets so far: a read a reset overtook keeps nothing
  std::optional<QString> officeId_;
  std::optional<QString> floorId_;
  Subscription memberEnd_;
};

// The knock rule: the state by name (waiting when absent or unknown), the knocker when the user
// names a single-sign-on id.
OfficeKnockEntity officeKnockFrom(const OfficeKnockApiDto& dto);

// The snapshot of one floor of an office, built from the three answers of a load (the knocks may
// be empty). Fills `pending` with the waiting incoming knock of each private office.
OfficeLobbyEntity mapOfficeLobby(const QString& memberId, const OfficeDetailApiDto& detail,
                                 const OfficePresenceApiDto& presence,
                                 const QList<OfficeKnockApiDto>& knocks,
                                 const std::optional<QString>& floorId,
                                 OfficeRepositoryImpl::PendingKnocks& pending);
