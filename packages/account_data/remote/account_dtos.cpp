/*
 * Turns the account answers of the core service from JSON into transfer objects, and those into
 * store records and domain entities. A server value is read through its wire table or, for passkey
 * options, by the hand-written reader; toBox then gives the record to store, and dbToEntity or
 * applicationBoxToEntity gives the domain value when the record is read back. Organisations and
 * the CRM configuration skip the store and go straight to entities through toEntity. The helpers
 * at the top serve the passkey code, where a failed check throws, so a half-read object is never
 * returned.
 */
#include "account_data/remote/account_dtos.h"

#include "common/logger.h"

#include <stdexcept>

namespace {

// The passkey reader fails as a whole at a missing or mistyped field.
void check(const JsonFields& f) {
  // Field errors are held in the JsonFields object, so this must run after the last read from it;
  // an error recorded later would go unnoticed.
  if (!f.ok()) throw std::runtime_error(f.error().toStdString());
}

// Absent values are written as JSON null.
Json text(const std::optional<QString>& v) { return v ? Json(toStd(*v)) : Json(nullptr); }
// Zero is a present value and is written as 0; only an absent one becomes null.
Json integer(const std::optional<qint64>& v) { return v ? Json(*v) : Json(nullptr); }

// Applies one reader to each element and keeps their order. If the reader throws for an element,
// the whole list is lost, not just that element.
template <class T, class F>
QList<T> readList(const Json& value, const char* what, F read) {
  // The name in front tells which field of a nested answer had the wrong form, since the exception
  // carries nothing but this text.
  if (!value.is_array())
    throw std::runtime_error(std::string(what) + ": " + jsonTypeName(value).toStdString() +
                             ", not an array");
  QList<T> out;
  for (const auto& item : value) out.append(read(item));
  return out;
}

// Called before a JsonFields is built on the value, so a wrong form is reported by the type found
// and not as a series of missing fields.
void requireObject(const Json& json, const char* what) {
  if (!json.is_object())
    throw std::runtime_error(std::string(what) + ": " + jsonTypeName(json).toStdString() +
                             ", not an object");
}

}  // namespace

// One line for each type of the header that has a wire table. PasskeyRegisterApiDto is not among
// them, because its fromJson and toJson are written out below.
TARVO_WIRE_IO(PhotoApiDto)
TARVO_WIRE_IO(OrganizationApiDto)
TARVO_WIRE_IO(CurrentUserApiDto)
TARVO_WIRE_IO(ApplicationInstanceTypeApiDto)
TARVO_WIRE_IO(ApplicationApiDto)
TARVO_WIRE_IO(CurrentUserResponseApiDtoDto)
TARVO_WIRE_IO(VerifyRegisterResponseApiDto)
TARVO_WIRE_IO(OrganizationResponseApiDto)
TARVO_WIRE_IO(AuthMethodApiDto)
TARVO_WIRE_IO(OrganizationInfoApiDto)
TARVO_WIRE_IO(MobileAppDto)
TARVO_WIRE_IO(IntegrationConfigDto)

namespace account_wire {

// Used by the member's "photo" only; the organisation's logo and photo name no special reader in
// their table. An object with id 7 and file "a.png" gives {7, "a.png"}, while a bare 42 gives {42,
// ""}.
std::optional<PhotoApiDto> readPhoto(JsonFields& f, const char* key) {
  consoleLog(QStringLiteral("photoDynamicFromJson ") +
             (f.value(key).is_object() ? QStringLiteral("true") : QStringLiteral("false")));
  const auto photo = wire::readPhoto(
      f, key, {.addressKey = "file", .text = false, .identifier = true, .strict = true});
  // No photo at all is told apart from a photo without a file: the first gives nullopt here, the
  // second an object whose file is empty.
  if (!photo) return std::nullopt;
  return PhotoApiDto{photo->id.value_or(0), photo->address.value_or(QString())};
}

}  // namespace account_wire

// The entity takes the file of the logo. The organisation's photo is not carried over; it reaches
// the member's record through CurrentUserApiDto::toBox instead.
OrganizationEntity OrganizationApiDto::toEntity() const {
  return OrganizationEntity{id, name, domainName,
                            logo ? std::optional<QString>(logo->file) : std::nullopt};
}

// Absent names and phone become empty strings in the record, while ssoId and position stay
// optional, so a reader of the record can't tell a missing phone from an empty one.
account_store::CurrentUserBox CurrentUserApiDto::toBox(
    const std::optional<QString>& organizationPhoto) const {
  account_store::CurrentUserBox box;
  box.currentUserId = id;
  box.ssoId = ssoId;
  box.firstName = firstName.value_or(QString());
  box.lastName = lastName.value_or(QString());
  box.email = email;
  box.phone = phone.value_or(QString());
  // Without a photo both photo fields keep the record's defaults. A photo sent as a bare
  // identifier stores an empty path, which dbToEntity later turns into no path.
  if (photo) {
    box.photoPath = photo->file;
    box.photoId = photo->id;
  }
  box.logoUrl = organizationPhoto;
  box.jobTitle = position;
  return box;
}

// The record leaves here without its token. A caller that wants the token kept must set it on the
// box afterwards, as getProfileFromApi does.
account_store::ApplicationBox ApplicationApiDto::toBox(
    const std::optional<QString>& organizationDomain) const {
  account_store::ApplicationBox box;
  box.appId = id;
  box.name = name;
  box.type = type.type;
  // The application token is a credential: it is kept in the keyring, never in the store file.
  box.token = QString();
  box.organizationDomain = organizationDomain;
  // The record holds the opposite of the wire flag. A missing show_on_mobile reads as true and is
  // stored as hiddenOnMobile = false; applicationBoxToEntity turns it round again, so both places
  // must change together.
  box.hiddenOnMobile = !showOnMobile;
  return box;
}

// Rebuilds the domain member from the stored record alone, without a request.
CurrentUserEntity dbToEntity(const account_store::CurrentUserBox& box) {
  CurrentUserEntity e;
  e.id = box.currentUserId;
  e.ssoId = box.ssoId;
  e.firstName = box.firstName;
  e.lastName = box.lastName;
  e.email = box.email;
  e.phone = box.phone;
  // The attachment is set even for a member without a photo, so its presence proves nothing; look
  // at the path inside. An empty stored path is given as absent.
  e.photo = account_domain::AttachmentEntity{
      box.photoId, QString(),
      box.photoPath && !box.photoPath->isEmpty() ? box.photoPath : std::nullopt, std::nullopt};
  e.logoUrl = box.logoUrl;
  e.jobTitle = box.jobTitle;
  return e;
}

// The token is a separate argument so that the caller decides where it comes from; box.token is
// not looked at here.
ApplicationEntity applicationBoxToEntity(const account_store::ApplicationBox& box,
                                         const QString& token) {
  return ApplicationEntity{box.appId, box.name, token, applicationTypeFromName(box.type),
                           !box.hiddenOnMobile};
}

// Reads each nested part with its own JsonFields and checks it on the spot, so an error is raised
// by the part it belongs to. A part that is null stays absent in the entity.
PasskeyRegisterApiDto PasskeyRegisterApiDto::fromJson(const Json& json) {
  requireObject(json, "passkey options");
  JsonFields f(json, QStringLiteral("passkey options"));
  PasskeyRegisterEntity o;
  // The const reference avoids copying the part, and its scope ends with the if, so the same
  // pattern can be repeated for the next key.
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
  // Null leaves the list absent, while [] gives a list that is present and empty. toJson keeps the
  // two apart.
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
  // The entries are kept as raw JSON with no check of their form, so toJson can give them back
  // unchanged.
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
  // Comes last because it covers the fields read directly from the outer object: challenge,
  // timeout and attestation.
  check(f);
  return PasskeyRegisterApiDto{o};
}

// Writes each key even when its value is absent, as null, so the result has the same set of keys
// whatever the options hold.
Json PasskeyRegisterApiDto::toJson() const {
  const auto& o = options;
  // Starts as null and becomes an array only if the list is present: an absent list gives null, an
  // empty one gives [].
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

// Only the active flag and the app's version name and download address go on to the domain.
// Without a mobile_app both of those are absent, also when the integration is active.
CrmIntegrationEntity IntegrationConfigDto::toEntity() const {
  return CrmIntegrationEntity{isActive, mobileApp ? mobileApp->versionName : std::nullopt,
                              mobileApp ? mobileApp->downloadUrl : std::nullopt};
}
