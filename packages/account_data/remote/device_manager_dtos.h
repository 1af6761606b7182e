/*
 * Describes how session lists, QR-scan answers and message templates are read from JSON and passed
 * on. A session goes through toBox into the store and comes back to the domain through
 * sessionBoxToEntity, whereas a scan answer becomes its entity directly. Optional members keep a
 * missing key apart from an empty value until one of these conversions decides what it means.
 */
#pragma once
// Transfer objects of the member's sessions and of the approving side of a QR sign-in. Every key
// is optional; a value of the wrong JSON type makes the reading throw. Each is described once by
// its wire table (common/wire.h).
#include "account_data/remote/account_dtos.h"
#include "account_domain/entities/account_session_entities.h"
#include "common/json.h"
#include "common/value_type.h"
#include "common/wire.h"

// Holds more than is stored; toBox picks the part the session record has room for.
struct AccountSessionApiDto {
  std::optional<QString> id;
  std::optional<QString> deviceName;
  std::optional<QString> userAgent;
  std::optional<QString> ipAddress;
  std::optional<QString> city;
  std::optional<QString> countryCode;
  // The three times stay text as received; nothing in this object parses or compares them.
  std::optional<QString> createdAt;
  std::optional<QString> lastUsedAt;
  std::optional<QString> expiresAt;
  // Three states here: true, false and not given. toBox folds the last into false.
  std::optional<bool> isCurrent;
  std::optional<QString> trustedDeviceId;
  std::optional<OrganizationApiDto> organization;
  std::optional<QString> kind;
  std::optional<ApplicationApiDto> application;
  std::optional<QString> authMethod;
  // Pairs each member with its JSON key; a new member that is missing from this table would not be
  // read or written.
  TARVO_WIRE_VALUE(AccountSessionApiDto, "session", (id, "id"), (deviceName, "device_name"),
                   (userAgent, "user_agent"), (ipAddress, "ip_address"), (city, "city"),
                   (countryCode, "country_code"), (createdAt, "created_at"),
                   (lastUsedAt, "last_used_at"), (expiresAt, "expires_at"),
                   (isCurrent, "is_current"), (trustedDeviceId, "trusted_device_id"),
                   (organization, "organization"), (kind, "kind"), (application, "application"),
                   (authMethod, "auth_method"))
  account_store::AccountSessionBox toBox() const;
};

struct ResponseAccountSessionDto {
  // An absent list and an empty one mean different things to syncActiveSessions: the first leaves
  // the stored sessions alone, the second is passed on as an empty set.
  std::optional<QList<AccountSessionApiDto>> results;
  TARVO_WIRE(ResponseAccountSessionDto, "sessions", (results, "results"))
};

struct WebDeviceApiDto {
  std::optional<QString> deviceName;
  std::optional<QString> ipAddress;
  std::optional<QString> city;
  std::optional<QString> countryCode;
  std::optional<QString> userAgentSummary;
  TARVO_WIRE_VALUE(WebDeviceApiDto, "web_device", (deviceName, "device_name"),
                   (ipAddress, "ip_address"), (city, "city"), (countryCode, "country_code"),
                   (userAgentSummary, "user_agent_summary"))
};

// The device is optional as a whole, and so is each field within it, so both levels need a test
// before use.
struct ScanQrAuthResponseApiDto {
  std::optional<QString> status;
  std::optional<WebDeviceApiDto> webDevice;
  std::optional<QString> organizationName;
  std::optional<QString> expiresAt;
  TARVO_WIRE_VALUE(ScanQrAuthResponseApiDto, "qr scan", (status, "status"),
                   (webDevice, "web_device"), (organizationName, "organization_name"),
                   (expiresAt, "expires_at"))
  ScanQrAuthResultEntity toEntity() const;
};

// Takes the stored record, not the transfer object, so the domain sees sessions as the store holds
// them.
AccountSessionEntity sessionBoxToEntity(const account_store::AccountSessionBox& box);

// Transfer object of the support-message templates asset.
struct TemplateApiDto {
  // Three members differ in name from their keys: idTemplate is read from "id", titleKey from
  // "title" and templateType from "type".
  std::optional<qint64> idTemplate;
  std::optional<QString> titleKey;
  std::optional<QString> templateType;
  std::optional<QString> subject;
  std::optional<QString> body;
  TARVO_WIRE_VALUE(TemplateApiDto, "template", (idTemplate, "id", wire::truncated),
                   (titleKey, "title"), (templateType, "type"), (subject, "subject"),
                   (body, "body"))
};
