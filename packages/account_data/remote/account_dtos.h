#pragma once
// Transfer objects of the core service's account answers. Readers throw std::runtime_error with a
// message naming the field for a missing or mistyped required value; writers use the same keys.
#include "account_data/store/store_schema.h"
#include "account_domain/entities/application_entity.h"
#include "account_domain/entities/current_user_entity.h"
#include "account_domain/entities/organization_entities.h"
#include "account_domain/entities/passkey_register_entity.h"
#include "common/json.h"
#include "common/value_type.h"

struct PhotoApiDto {
  qint64 id = 0;
  QString file;
  TARVO_VALUE(PhotoApiDto, id, file)
  static PhotoApiDto fromJson(const Json& json);
  Json toJson() const;
};

// The member's "photo": an object, a bare identifier (no file) or null; any other form is an error.
std::optional<PhotoApiDto> photoDynamicFromJson(const Json& value);

struct OrganizationApiDto {
  qint64 id = 0;
  QString name;
  QString domainName;
  std::optional<PhotoApiDto> logo;
  std::optional<PhotoApiDto> photo;
  TARVO_VALUE(OrganizationApiDto, id, name, domainName, logo, photo)
  static OrganizationApiDto fromJson(const Json& json);
  Json toJson() const;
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
  TARVO_VALUE(CurrentUserApiDto, id, ssoId, firstName, lastName, email, phone, photo, position)
  static CurrentUserApiDto fromJson(const Json& json);
  Json toJson() const;
  // The member record; `organizationPhoto` is the file of the answer organisation's photo.
  account_store::CurrentUserBox toBox(const std::optional<QString>& organizationPhoto) const;
};

struct ApplicationInstanceTypeApiDto {
  QString type;
  TARVO_VALUE(ApplicationInstanceTypeApiDto, type)
};

struct ApplicationApiDto {
  qint64 id = 0;
  QString name;
  ApplicationInstanceTypeApiDto type;
  QString token;
  bool showOnMobile = true;
  TARVO_VALUE(ApplicationApiDto, id, name, type, token, showOnMobile)
  static ApplicationApiDto fromJson(const Json& json);
  Json toJson() const;
  account_store::ApplicationBox toBox(const std::optional<QString>& organizationDomain) const;
};

struct CurrentUserResponseApiDtoDto {
  CurrentUserApiDto user;
  QList<ApplicationApiDto> apps;
  std::optional<OrganizationApiDto> organization;
  TARVO_VALUE(CurrentUserResponseApiDtoDto, user, apps, organization)
  static CurrentUserResponseApiDtoDto fromJson(const Json& json);
  Json toJson() const;
};

// The stored member as the domain sees it.
CurrentUserEntity dbToEntity(const account_store::CurrentUserBox& box);
// A stored application; its token comes from where tokens are kept, not from the record.
ApplicationEntity applicationBoxToEntity(const account_store::ApplicationBox& box,
                                         const QString& token);

// Passkey registration.
struct PasskeyRegisterApiDto {
  PasskeyRegisterEntity options;  // every field optional; read and written with the same keys
  static PasskeyRegisterApiDto fromJson(const Json& json);
  Json toJson() const;
};

struct VerifyRegisterResponseApiDto {
  qint64 id = 0;
  std::optional<QString> name;
  TARVO_VALUE(VerifyRegisterResponseApiDto, id, name)
  static VerifyRegisterResponseApiDto fromJson(const Json& json);
};

// Organisations lookup, sign-in methods and the CRM integration.
struct OrganizationResponseApiDto {
  std::optional<qint64> count;
  QList<OrganizationApiDto> results;
  static OrganizationResponseApiDto fromJson(const Json& json);
};

struct AuthMethodApiDto {
  QString method;
  bool enabled = false;
  TARVO_VALUE(AuthMethodApiDto, method, enabled)
};

struct OrganizationInfoApiDto {
  QList<AuthMethodApiDto> authMethods;
  static OrganizationInfoApiDto fromJson(const Json& json);
};

struct MobileAppDto {
  std::optional<QString> versionName;
  std::optional<qint64> versionCode;
  std::optional<qint64> size;
  std::optional<QString> downloadUrl;
  TARVO_VALUE(MobileAppDto, versionName, versionCode, size, downloadUrl)
};

struct IntegrationConfigDto {
  std::optional<qint64> id;
  bool isActive = false;
  std::optional<QString> pipelineKind;
  std::optional<MobileAppDto> mobileApp;
  TARVO_VALUE(IntegrationConfigDto, id, isActive, pipelineKind, mobileApp)
  static IntegrationConfigDto fromJson(const Json& json);
  CrmIntegrationEntity toEntity() const;
};

// Reads a required JSON object or throws.
void requireObject(const Json& json, const char* what);
