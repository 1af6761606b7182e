#pragma once
// Transfer objects of the core service's account answers, each described once by its wire table
// (common/wire.h). Readers throw JsonTypeError (a std::runtime_error) naming the field for a
// missing or mistyped required value; writers give the same keys in the same order.
#include "account_data/store/store_schema.h"
#include "account_domain/entities/application_entity.h"
#include "account_domain/entities/current_user_entity.h"
#include "account_domain/entities/organization_entities.h"
#include "account_domain/entities/passkey_register_entity.h"
#include "common/json.h"
#include "common/value_type.h"
#include "common/wire.h"

struct PhotoApiDto {
  qint64 id = 0;
  QString file;
  TARVO_WIRE_VALUE(PhotoApiDto, "photo", (id, "id", wire::truncated), (file, "file"))
};

// Rules of the account's tables that the common ones lack.
namespace account_wire {
// The member's "photo": an object with its "id" and "file", a bare identifier (no file) or null;
// any other form is an error.
std::optional<PhotoApiDto> readPhoto(JsonFields& f, const char* key);
}  // namespace account_wire

struct OrganizationApiDto {
  qint64 id = 0;
  QString name;
  QString domainName;
  std::optional<PhotoApiDto> logo;
  std::optional<PhotoApiDto> photo;
  TARVO_WIRE_VALUE(OrganizationApiDto, "organization", (id, "id", wire::truncated), (name, "name"),
                   (domainName, "domain_name"), (logo, "logo"), (photo, "photo"))
  OrganizationEntity toEntity() const;
};

struct CurrentUserApiDto {
  qint64 id = 0;
  std::optional<QString> ssoId;
  std::optional<QString> firstName;
  std::optional<QString> lastName;
  QString email;
  std::optional<QString> phone;
  std::optional<PhotoApiDto> photo;
  std::optional<QString> position;
  TARVO_WIRE_VALUE(CurrentUserApiDto, "user", (id, "id", wire::truncated), (ssoId, "sso_id"),
                   (firstName, "first_name"), (lastName, "last_name"), (email, "email"),
                   (phone, "phone"), (photo, "photo", wire::reading(account_wire::readPhoto)),
                   (position, "position"))
  // The member record; `organizationPhoto` is the file of the answer organisation's photo.
  account_store::CurrentUserBox toBox(const std::optional<QString>& organizationPhoto) const;
};

struct ApplicationInstanceTypeApiDto {
  QString type;
  TARVO_WIRE_VALUE(ApplicationInstanceTypeApiDto, "instance_type", (type, "type"))
};

struct ApplicationApiDto {
  qint64 id = 0;
  QString name;
  ApplicationInstanceTypeApiDto type;
  QString token;
  bool showOnMobile = true;
  TARVO_WIRE_VALUE(ApplicationApiDto, "application", (id, "id", wire::truncated), (name, "name"),
                   (type, "instance_type"), (token, "token"),
                   (showOnMobile, "show_on_mobile", wire::orDefault(true)))
  account_store::ApplicationBox toBox(const std::optional<QString>& organizationDomain) const;
};

struct CurrentUserResponseApiDtoDto {
  CurrentUserApiDto user;
  QList<ApplicationApiDto> apps;
  std::optional<OrganizationApiDto> organization;
  TARVO_WIRE_VALUE(CurrentUserResponseApiDtoDto, "profile", (user, "user"),
                   (apps, "pinned_applications"), (organization, "organization"))
};

// The stored member as the domain sees it.
CurrentUserEntity dbToEntity(const account_store::CurrentUserBox& box);
// A stored application; its token comes from where tokens are kept, not from the record.
ApplicationEntity applicationBoxToEntity(const account_store::ApplicationBox& box,
                                         const QString& token);

// Passkey registration. Written by hand: its fields are the domain entity's, which has no table.
struct PasskeyRegisterApiDto {
  PasskeyRegisterEntity options;  // every field optional; read and written with the same keys
  static PasskeyRegisterApiDto fromJson(const Json& json);
  Json toJson() const;
};

struct VerifyRegisterResponseApiDto {
  qint64 id = 0;
  std::optional<QString> name;
  TARVO_WIRE_VALUE(VerifyRegisterResponseApiDto, "passkey verification",
                   (id, "id", wire::truncated), (name, "name"))
};

// Organisations lookup, sign-in methods and the CRM integration.
struct OrganizationResponseApiDto {
  std::optional<qint64> count;
  QList<OrganizationApiDto> results;
  TARVO_WIRE(OrganizationResponseApiDto, "organizations page", (count, "count", wire::truncated),
             (results, "results", wire::orEmpty))
};

struct AuthMethodApiDto {
  QString method;
  bool enabled = false;
  TARVO_WIRE_VALUE(AuthMethodApiDto, "auth_methods", (method, "method"),
                   (enabled, "enabled", wire::orDefault(false)))
};

struct OrganizationInfoApiDto {
  QList<AuthMethodApiDto> authMethods;
  TARVO_WIRE(OrganizationInfoApiDto, "organization info", (authMethods, "auth_methods"))
};

struct MobileAppDto {
  std::optional<QString> versionName;
  std::optional<qint64> versionCode;
  std::optional<qint64> size;
  std::optional<QString> downloadUrl;
  TARVO_WIRE_VALUE(MobileAppDto, "mobile_app", (versionName, "version_name"),
                   (versionCode, "version_code", wire::truncated), (size, "size", wire::truncated),
                   (downloadUrl, "download_url"))
};

struct IntegrationConfigDto {
  std::optional<qint64> id;
  bool isActive = false;
  std::optional<QString> pipelineKind;
  std::optional<MobileAppDto> mobileApp;
  TARVO_WIRE_VALUE(IntegrationConfigDto, "integration", (id, "id", wire::truncated),
                   (isActive, "is_active", wire::orDefault(false)), (pipelineKind, "pipeline_kind"),
                   (mobileApp, "mobile_app"))
  CrmIntegrationEntity toEntity() const;
};
