#include "account_data/remote/account_dtos.h"
#include "account_data/remote/dto_json.h"

#include "common/logger.h"

#include <stdexcept>

using namespace accountjson;

namespace {

template <class T, class F>
QList<T> readList(const Json& value, const char* what, F read) {
  if (!value.is_array())
    throw std::runtime_error(std::string(what) + ": " + jsonTypeName(value).toStdString() +
                             ", not an array");
  QList<T> out;
  for (const auto& item : value) out.append(read(item));
  return out;
}

std::optional<PhotoApiDto> optPhoto(const Json& value) {
  if (value.is_null()) return std::nullopt;
  return PhotoApiDto::fromJson(value);
}

}  // namespace

void requireObject(const Json& json, const char* what) {
  if (!json.is_object())
    throw std::runtime_error(std::string(what) + ": " + jsonTypeName(json).toStdString() +
                             ", not an object");
}

PhotoApiDto PhotoApiDto::fromJson(const Json& json) {
  requireObject(json, "photo");
  JsonFields f(json, QStringLiteral("photo"));
  PhotoApiDto dto{f.truncatedInteger("id"), f.string("file")};
  check(f);
  return dto;
}

Json PhotoApiDto::toJson() const { return Json{{"id", id}, {"file", toStd(file)}}; }

std::optional<PhotoApiDto> photoDynamicFromJson(const Json& value) {
  consoleLog(QStringLiteral("photoDynamicFromJson ") + (value.is_object() ? "true" : "false"));
  if (value.is_object()) return PhotoApiDto::fromJson(value);
  if (value.is_null()) return std::nullopt;
  if (value.is_number_integer() || value.is_number_unsigned())
    return PhotoApiDto{value.get<qint64>(), QString()};
  throw std::runtime_error("photo: " + jsonTypeName(value).toStdString() +
                           ", not an object, an integer or null");
}

OrganizationApiDto OrganizationApiDto::fromJson(const Json& json) {
  requireObject(json, "organization");
  JsonFields f(json, QStringLiteral("organization"));
  OrganizationApiDto dto;
  dto.id = f.truncatedInteger("id");
  dto.name = f.string("name");
  dto.domainName = f.string("domain_name");
  check(f);
  dto.logo = optPhoto(f.value("logo"));
  dto.photo = optPhoto(f.value("photo"));
  return dto;
}

Json OrganizationApiDto::toJson() const {
  return Json{{"id", id},
              {"name", toStd(name)},
              {"domain_name", toStd(domainName)},
              {"logo", logo ? logo->toJson() : Json(nullptr)},
              {"photo", photo ? photo->toJson() : Json(nullptr)}};
}

OrganizationEntity OrganizationApiDto::toEntity() const {
  return OrganizationEntity{id, name, domainName,
                            logo ? std::optional<QString>(logo->file) : std::nullopt};
}

CurrentUserApiDto CurrentUserApiDto::fromJson(const Json& json) {
  requireObject(json, "user");
  JsonFields f(json, QStringLiteral("user"));
  CurrentUserApiDto dto;
  dto.id = f.truncatedInteger("id");
  dto.ssoId = f.optString("sso_id");
  dto.firstName = f.optString("first_name");
  dto.lastName = f.optString("last_name");
  dto.email = f.string("email");
  dto.phone = f.optString("phone");
  dto.position = f.optString("position");
  check(f);
  dto.photo = photoDynamicFromJson(json.contains("photo") ? json.at("photo") : Json(nullptr));
  return dto;
}

Json CurrentUserApiDto::toJson() const {
  return Json{{"id", id},
              {"sso_id", text(ssoId)},
              {"first_name", text(firstName)},
              {"last_name", text(lastName)},
              {"email", toStd(email)},
              {"phone", text(phone)},
              {"photo", photo ? photo->toJson() : Json(nullptr)},
              {"position", text(position)}};
}

account_store::CurrentUserBox CurrentUserApiDto::toBox(
    const std::optional<QString>& organizationPhoto) const {
  account_store::CurrentUserBox box;
  box.currentUserId = id;
  box.ssoId = ssoId;
  box.firstName = firstName.value_or(QString());
  box.lastName = lastName.value_or(QString());
  box.email = email;
  box.phone = phone.value_or(QString());
  if (photo) {
    box.photoPath = photo->file;
    box.photoId = photo->id;
  }
  box.logoUrl = organizationPhoto;
  box.jobTitle = position;
  return box;
}

ApplicationApiDto ApplicationApiDto::fromJson(const Json& json) {
  requireObject(json, "application");
  JsonFields f(json, QStringLiteral("application"));
  ApplicationApiDto dto;
  dto.id = f.truncatedInteger("id");
  dto.name = f.string("name");
  dto.token = f.string("token");
  dto.showOnMobile = f.optBoolean("show_on_mobile").value_or(true);
  check(f);
  const Json& instance = f.value("instance_type");
  requireObject(instance, "instance_type");
  JsonFields t(instance, QStringLiteral("instance_type"));
  dto.type.type = t.string("type");
  check(t);
  return dto;
}

Json ApplicationApiDto::toJson() const {
  return Json{{"id", id},
              {"name", toStd(name)},
              {"instance_type", Json{{"type", toStd(type.type)}}},
              {"token", toStd(token)},
              {"show_on_mobile", showOnMobile}};
}

account_store::ApplicationBox ApplicationApiDto::toBox(
    const std::optional<QString>& organizationDomain) const {
  account_store::ApplicationBox box;
  box.appId = id;
  box.name = name;
  box.type = type.type;
  // The application token is a credential: it is kept in the keyring, never in the store file.
  box.token = QString();
  box.organizationDomain = organizationDomain;
  box.hiddenOnMobile = !showOnMobile;
  return box;
}

CurrentUserResponseApiDtoDto CurrentUserResponseApiDtoDto::fromJson(const Json& json) {
  requireObject(json, "profile");
  CurrentUserResponseApiDtoDto dto;
  if (!json.contains("user")) throw std::runtime_error("profile: user missing");
  dto.user = CurrentUserApiDto::fromJson(json.at("user"));
  if (!json.contains("pinned_applications"))
    throw std::runtime_error("profile: pinned_applications missing");
  dto.apps =
      readList<ApplicationApiDto>(json.at("pinned_applications"), "pinned_applications",
                                  [](const Json& j) { return ApplicationApiDto::fromJson(j); });
  if (json.contains("organization") && !json.at("organization").is_null())
    dto.organization = OrganizationApiDto::fromJson(json.at("organization"));
  return dto;
}

Json CurrentUserResponseApiDtoDto::toJson() const {
  Json apps = Json::array();
  for (const auto& a : this->apps) apps.push_back(a.toJson());
  return Json{{"user", user.toJson()},
              {"pinned_applications", apps},
              {"organization", organization ? organization->toJson() : Json(nullptr)}};
}

CurrentUserEntity dbToEntity(const account_store::CurrentUserBox& box) {
  CurrentUserEntity e;
  e.id = box.currentUserId;
  e.ssoId = box.ssoId;
  e.firstName = box.firstName;
  e.lastName = box.lastName;
  e.email = box.email;
  e.phone = box.phone;
  e.photo = account_domain::AttachmentEntity{
      box.photoId, QString(),
      box.photoPath && !box.photoPath->isEmpty() ? box.photoPath : std::nullopt, std::nullopt};
  e.logoUrl = box.logoUrl;
  e.jobTitle = box.jobTitle;
  return e;
}

ApplicationEntity applicationBoxToEntity(const account_store::ApplicationBox& box,
                                         const QString& token) {
  return ApplicationEntity{box.appId, box.name, token, applicationTypeFromName(box.type),
                           !box.hiddenOnMobile};
}

PasskeyRegisterApiDto PasskeyRegisterApiDto::fromJson(const Json& json) {
  requireObject(json, "passkey options");
  JsonFields f(json, QStringLiteral("passkey options"));
  PasskeyRegisterEntity o;
  if (const Json& rp = f.value("rp"); !rp.is_null()) {
    requireObject(rp, "rp");
    JsonFields r(rp, QStringLiteral("rp"));
    o.rp = RelyingPartyEntity{r.optString("name"), r.optString("id")};
    check(r);
  }
  if (const Json& user = f.value("user"); !user.is_null()) {
    requireObject(user, "user");
    JsonFields u(user, QStringLiteral("user"));
    o.user = PasskeyUserEntity{u.optString("id"), u.optString("name"), u.optString("displayName")};
    check(u);
  }
  o.challenge = f.optString("challenge");
  if (const Json& params = f.value("pubKeyCredParams"); !params.is_null()) {
    o.pubKeyCredParams =
        readList<PublicKeyParamEntity>(params, "pubKeyCredParams", [](const Json& j) {
          requireObject(j, "pubKeyCredParams");
          JsonFields p(j, QStringLiteral("pubKeyCredParams"));
          PublicKeyParamEntity e{p.optString("type"), p.optTruncatedInteger("alg")};
          check(p);
          return e;
        });
  }
  o.timeout = f.optTruncatedInteger("timeout");
  if (const Json& excluded = f.value("excludeCredentials"); !excluded.is_null())
    o.excludeCredentials =
        readList<Json>(excluded, "excludeCredentials", [](const Json& j) { return j; });
  if (const Json& sel = f.value("authenticatorSelection"); !sel.is_null()) {
    requireObject(sel, "authenticatorSelection");
    JsonFields s(sel, QStringLiteral("authenticatorSelection"));
    o.authenticatorSelection =
        AuthenticatorSelectionEntity{s.optString("residentKey"), s.optBoolean("requireResidentKey"),
                                     s.optString("userVerification")};
    check(s);
  }
  o.attestation = f.optString("attestation");
  check(f);
  return PasskeyRegisterApiDto{o};
}

Json PasskeyRegisterApiDto::toJson() const {
  const auto& o = options;
  Json params = nullptr;
  if (o.pubKeyCredParams) {
    params = Json::array();
    for (const auto& p : *o.pubKeyCredParams)
      params.push_back(Json{{"type", text(p.type)}, {"alg", integer(p.alg)}});
  }
  Json excluded = nullptr;
  if (o.excludeCredentials) {
    excluded = Json::array();
    for (const auto& e : *o.excludeCredentials) excluded.push_back(e);
  }
  return Json{
      {"rp", o.rp ? Json{{"name", text(o.rp->name)}, {"id", text(o.rp->id)}} : Json(nullptr)},
      {"user", o.user ? Json{{"id", text(o.user->id)},
                             {"name", text(o.user->name)},
                             {"displayName", text(o.user->displayName)}}
                      : Json(nullptr)},
      {"challenge", text(o.challenge)},
      {"pubKeyCredParams", params},
      {"timeout", integer(o.timeout)},
      {"excludeCredentials", excluded},
      {"authenticatorSelection",
       o.authenticatorSelection
           ? Json{{"residentKey", text(o.authenticatorSelection->residentKey)},
                  {"requireResidentKey", o.authenticatorSelection->requireResidentKey
                                             ? Json(*o.authenticatorSelection->requireResidentKey)
                                             : Json(nullptr)},
                  {"userVerification", text(o.authenticatorSelection->userVerification)}}
           : Json(nullptr)},
      {"attestation", text(o.attestation)}};
}

VerifyRegisterResponseApiDto VerifyRegisterResponseApiDto::fromJson(const Json& json) {
  requireObject(json, "passkey verification");
  JsonFields f(json, QStringLiteral("passkey verification"));
  VerifyRegisterResponseApiDto dto{f.truncatedInteger("id"), f.optString("name")};
  check(f);
  return dto;
}

OrganizationResponseApiDto OrganizationResponseApiDto::fromJson(const Json& json) {
  requireObject(json, "organizations page");
  JsonFields f(json, QStringLiteral("organizations page"));
  OrganizationResponseApiDto dto;
  dto.count = f.optTruncatedInteger("count");
  check(f);
  if (const Json& results = f.value("results"); !results.is_null())
    dto.results = readList<OrganizationApiDto>(
        results, "results", [](const Json& j) { return OrganizationApiDto::fromJson(j); });
  return dto;
}

OrganizationInfoApiDto OrganizationInfoApiDto::fromJson(const Json& json) {
  requireObject(json, "organization info");
  if (!json.contains("auth_methods"))
    throw std::runtime_error("organization info: auth_methods missing");
  OrganizationInfoApiDto dto;
  dto.authMethods =
      readList<AuthMethodApiDto>(json.at("auth_methods"), "auth_methods", [](const Json& j) {
        requireObject(j, "auth_methods");
        JsonFields f(j, QStringLiteral("auth_methods"));
        AuthMethodApiDto m{f.string("method"), f.optBoolean("enabled").value_or(false)};
        check(f);
        return m;
      });
  return dto;
}

IntegrationConfigDto IntegrationConfigDto::fromJson(const Json& json) {
  requireObject(json, "integration");
  JsonFields f(json, QStringLiteral("integration"));
  IntegrationConfigDto dto;
  dto.id = f.optTruncatedInteger("id");
  dto.isActive = f.optBoolean("is_active").value_or(false);
  dto.pipelineKind = f.optString("pipeline_kind");
  check(f);
  if (const Json& app = f.value("mobile_app"); !app.is_null()) {
    requireObject(app, "mobile_app");
    JsonFields m(app, QStringLiteral("mobile_app"));
    dto.mobileApp = MobileAppDto{m.optString("version_name"), m.optTruncatedInteger("version_code"),
                                 m.optTruncatedInteger("size"), m.optString("download_url")};
    check(m);
  }
  return dto;
}

CrmIntegrationEntity IntegrationConfigDto::toEntity() const {
  return CrmIntegrationEntity{isActive, mobileApp ? mobileApp->versionName : std::nullopt,
                              mobileApp ? mobileApp->downloadUrl : std::nullopt};
}
