#pragma once
// The office endpoints of the chat service, one request each on the office client. An HTTP error
// throws ApiRequestError, an answer that does not read throws JsonTypeError. Identifiers go into
// paths as single percent-encoded segments (an id that cannot be one is refused).
#include "common/domain_resources/api_call.h"
#include "office_data/office_dtos.h"

#include <memory>

class OfficeApiService {
public:
  explicit OfficeApiService(std::shared_ptr<HttpClient> client) : caller_(std::move(client)) {}

  QCoro::Task<OfficeMeApiDto> getMe();
  QCoro::Task<OfficeListApiDto> getOffices();
  QCoro::Task<OfficeDetailApiDto> getOffice(QString officeId);
  QCoro::Task<OfficePresenceApiDto> getPresence(QString officeId);
  QCoro::Task<OfficeKnockListApiDto> getKnocks(QString officeId);
  // The decoded answer, unread: a seated answer or a call session.
  QCoro::Task<Json> joinRoom(QString roomId, Json body);
  QCoro::Task<OfficeKnockApiDto> knock(QString roomId, Json body);
  QCoro::Task<void> cancelKnock(QString roomId, QString knockId);
  QCoro::Task<void> admitKnock(QString roomId, QString knockId);
  QCoro::Task<void> declineKnock(QString roomId, QString knockId);

private:
  ServiceCaller caller_;
};
