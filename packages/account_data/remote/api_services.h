#pragma once
// The core and CRM service clients of the account core. Each method sends one request on the
// client it was built with and answers the decoded transfer object; an HTTP error throws
// ApiRequestError, an unreadable answer std::runtime_error.
#include "account_data/remote/account_dtos.h"
#include "account_data/remote/device_manager_dtos.h"
#include "common/domain_resources/api_call.h"

#include <memory>

class SuperApiServiceBase {
public:
  explicit SuperApiServiceBase(std::shared_ptr<HttpClient> client) : caller_(std::move(client)) {}
  const std::shared_ptr<HttpClient>& client() const { return caller_.client(); }

protected:
  QCoro::Task<HttpResponse> send(QByteArray method, QString path,
                                 std::optional<Json> body = std::nullopt,
                                 QList<std::pair<QString, QString>> query = {},
                                 std::optional<QString> applicationToken = std::nullopt);
  ServiceCaller caller_;
};

// The member's requests (the core service with the access token).
class CurrentUserApiService : public SuperApiServiceBase {
public:
  using SuperApiServiceBase::SuperApiServiceBase;
  QCoro::Task<CurrentUserResponseApiDtoDto> getProfile(Json body);
  QCoro::Task<CurrentUserApiDto> updateProfile(qint64 userId, Json body);
  QCoro::Task<void> changePassword(Json body);
  QCoro::Task<void> userLogout();
};

// The member's platform requests: passkey registration.
class MainCurrentUserApiService : public SuperApiServiceBase {
public:
  using SuperApiServiceBase::SuperApiServiceBase;
  QCoro::Task<PasskeyRegisterApiDto> startRegisterPassKeyAuth(Json body);
  QCoro::Task<VerifyRegisterResponseApiDto> verifyRegisterPassKeyAuth(Json body);
};

// Organisations by e-mail and an organisation's sign-in methods (no access token).
class OrganizationsApiService : public SuperApiServiceBase {
public:
  using SuperApiServiceBase::SuperApiServiceBase;
  QCoro::Task<OrganizationResponseApiDto> getOrganizationsByEmail(Json body, qint64 page);
  QCoro::Task<OrganizationInfoApiDto> getAuthMethods(QString domainName);
};

// The CRM's call-recorder integration.
class OrganizationSettingsApiService : public SuperApiServiceBase {
public:
  using SuperApiServiceBase::SuperApiServiceBase;
  QCoro::Task<IntegrationConfigDto> validateCrmIntegration(std::optional<QString> applicationToken);
};

// The member's sessions and the approving side of a QR sign-in.
class DeviceManagerApiService : public SuperApiServiceBase {
public:
  using SuperApiServiceBase::SuperApiServiceBase;
  QCoro::Task<ResponseAccountSessionDto> getSessions();
  // Throws std::invalid_argument, before any request, for an identifier that cannot name a session.
  QCoro::Task<void> revokeSession(QString id);
  QCoro::Task<void> revokeAllSessions();
  QCoro::Task<ScanQrAuthResponseApiDto> scanQrAuth(Json body);
  QCoro::Task<void> approveQrAuth(Json body);
  QCoro::Task<void> denyQrAuth(Json body);
};
