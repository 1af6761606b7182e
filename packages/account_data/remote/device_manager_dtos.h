#pragma once
// Transfer objects of the member's sessions and of the approving side of a QR sign-in. Every key
// is optional; a value of the wrong JSON type makes the reading throw.
#include "account_data/remote/account_dtos.h"
#include "account_domain/entities/account_session_entities.h"
#include "common/json.h"
#include "common/value_type.h"

struct AccountSessionApiDto {
  std::optional<QString> id;
  std::optional<QString> deviceName;
  std::optional<QString> userAgent;
  std::optional<QString> ipAddress;
  std::optional<QString> city;
  std::optional<QString> countryCode;
  std::optional<QString> createdAt;
  std::optional<QString> lastUsedAt;
  std::optional<QString> expiresAt;
  std::optional<bool> isCurrent;
  std::optional<QString> trustedDeviceId;
  std::optional<OrganizationApiDto> organization;
  std::optional<QString> kind;
  std::optional<ApplicationApiDto> application;
  std::optional<QString> authMethod;
  TARVO_VALUE(AccountSessionApiDto, id, deviceName, userAgent, ipAddress, city, countryCode,
              createdAt, lastUsedAt, expiresAt, isCurrent, trustedDeviceId, organization, kind,
              application, authMethod)
  static AccountSessionApiDto fromJson(const Json& json);
  Json toJson() const;
  account_store::AccountSessionBox toBox() const;
};

struct ResponseAccountSessionDto {
  std::optional<QList<AccountSessionApiDto>> results;
  static ResponseAccountSessionDto fromJson(const Json& json);
};

struct WebDeviceApiDto {
  std::optional<QString> deviceName;
  std::optional<QString> ipAddress;
  std::optional<QString> city;
  std::optional<QString> countryCode;
  std::optional<QString> userAgentSummary;
  TARVO_VALUE(WebDeviceApiDto, deviceName, ipAddress, city, countryCode, userAgentSummary)
};

struct ScanQrAuthResponseApiDto {
  std::optional<QString> status;
  std::optional<WebDeviceApiDto> webDevice;
  std::optional<QString> organizationName;
  std::optional<QString> expiresAt;
  TARVO_VALUE(ScanQrAuthResponseApiDto, status, webDevice, organizationName, expiresAt)
  static ScanQrAuthResponseApiDto fromJson(const Json& json);
  ScanQrAuthResultEntity toEntity() const;
};

AccountSessionEntity sessionBoxToEntity(const account_store::AccountSessionBox& box);

// Transfer object of the support-message templates asset.
struct TemplateApiDto {
  std::optional<qint64> idTemplate;
  std::optional<QString> titleKey;
  std::optional<QString> templateType;
  std::optional<QString> subject;
  std::optional<QString> body;
  TARVO_VALUE(TemplateApiDto, idTemplate, titleKey, templateType, subject, body)
  static TemplateApiDto fromJson(const Json& json);
  Json toJson() const;
};
