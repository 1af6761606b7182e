#pragma once
// The office's contract with its data side. Every asynchronous operation gives a Failure or the
// value; `parseKnockEvent` and `reset` are synchronous and never fail.
#include "common/domain_resources/core/failure.h"
#include "common/json.h"
#include "office_domain/entities/office_entities.h"

#include <qcoro/qcorotask.h>

class OfficeRepository {
public:
  virtual ~OfficeRepository() = default;
  // Without a floor the floor is chosen automatically; an office switches the loaded office.
  virtual QCoro::Task<Either<OfficeLobbyEntity>> getLobby(std::optional<QString> floorId,
                                                          std::optional<QString> officeId) = 0;
  virtual QCoro::Task<Either<OfficeRoomJoinEntity>> joinRoom(QString roomId, bool video) = 0;
  virtual QCoro::Task<Either<OfficeKnockEntity>> knock(QString roomId) = 0;
  virtual QCoro::Task<Either<void>> cancelKnock(QString knockId, QString roomId) = 0;
  // Without a knock id the waiting knock the last load found on the room is answered; the lobby
  // is loaded again afterwards in every case.
  virtual QCoro::Task<Either<OfficeLobbyEntity>> answerKnock(bool admit,
                                                             std::optional<QString> knockId,
                                                             QString roomId) = 0;
  // A realtime payload ({"event", "data"}) read as a knock event; none for anything else.
  virtual std::optional<OfficeKnockEventEntity> parseKnockEvent(const Json& payload) const = 0;
  // Forgets the member, the offices, the chosen office and floor and the pending knocks.
  virtual void reset() = 0;
};
