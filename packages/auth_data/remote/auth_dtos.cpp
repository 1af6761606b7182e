#include "auth_data/remote/auth_dtos.h"

namespace {

// Reads fields of one answer; any problem ends the read with ApiReadError naming the field.
class Reader {
public:
  Reader(const Json& json, const char* type) : json_(json), type_(type) {
    if (!json.is_object())
      throw ApiReadError(std::string(type) + ": expected an object, found " +
                         jsonTypeName(json).toStdString());
  }

  std::optional<QString> optString(const char* key) const {
    const Json* v = find(key);
    if (!v) return std::nullopt;
    if (!v->is_string()) fail(key, "a string", *v);
    return fromStd(v->get<std::string>());
  }
  QString string(const char* key) const {
    auto v = optString(key);
    if (!v) missing(key);
    return *v;
  }
  std::optional<qint64> optInteger(const char* key) const {
    const Json* v = find(key);
    if (!v) return std::nullopt;
    if (v->is_number_integer()) return v->get<qint64>();
    if (v->is_number_float()) return static_cast<qint64>(v->get<double>());
    fail(key, "a number", *v);
  }
  bool boolean(const char* key) const {
    const Json* v = find(key);
    if (!v) missing(key);
    if (!v->is_boolean()) fail(key, "a boolean", *v);
    return v->get<bool>();
  }
  std::optional<QStringList> optStringList(const char* key) const {
    const Json* v = find(key);
    if (!v) return std::nullopt;
    if (!v->is_array()) fail(key, "a list", *v);
    QStringList out;
    for (const Json& item : *v) {
      if (!item.is_string()) fail(key, "a list of strings", item);
      out << fromStd(item.get<std::string>());
    }
    return out;
  }

private:
  const Json* find(const char* key) const {
    auto it = json_.find(key);
    if (it == json_.end() || it->is_null()) return nullptr;
    return &*it;
  }
  [[noreturn]] void missing(const char* key) const {
    throw ApiReadError(std::string(type_) + ": \"" + key + "\" is missing");
  }
  [[noreturn]] void fail(const char* key, const char* expected, const Json& found) const {
    throw ApiReadError(std::string(type_) + ": \"" + key + "\" should be " + expected + ", found " +
                       jsonTypeName(found).toStdString());
  }

  const Json& json_;
  const char* type_;
};

Json optional(const std::optional<QString>& v) { return v ? Json(toStd(*v)) : Json(nullptr); }
Json optional(const std::optional<qint64>& v) { return v ? Json(*v) : Json(nullptr); }

}  // namespace

AccessTokenApiDto AccessTokenApiDto::fromJson(const Json& json) {
  Reader r(json, "AccessTokenApiDto");
  return {r.string("access"), r.optString("refresh"), r.optInteger("organization_id")};
}
Json AccessTokenApiDto::toJson() const {
  return Json{{"access", toStd(access)},
              {"refresh", optional(refresh)},
              {"organization_id", optional(organizationId)}};
}

OtpRequestApiDto OtpRequestApiDto::fromJson(const Json& json) {
  Reader r(json, "OtpRequestApiDto");
  OtpRequestApiDto dto;
  dto.maskedDestination = r.optString("masked_destination");
  dto.waitingTime = r.optInteger("wait");
  dto.otpAccessToken = r.string("otp_access_token");
  dto.sent = r.boolean("sent");
  return dto;
}
Json OtpRequestApiDto::toJson() const {
  return Json{{"masked_destination", optional(maskedDestination)},
              {"wait", optional(waitingTime)},
              {"otp_access_token", toStd(otpAccessToken)},
              {"sent", sent}};
}

SocialProviderApiDto SocialProviderApiDto::fromJson(const Json& json) {
  Reader r(json, "SocialProviderApiDto");
  return {r.string("provider"), r.optString("auth_url"), r.optString("state")};
}
Json SocialProviderApiDto::toJson() const {
  return Json{
      {"provider", toStd(provider)}, {"auth_url", optional(authUrl)}, {"state", optional(state)}};
}

PasskeyResponseApiDto PasskeyResponseApiDto::fromJson(const Json& json) {
  Reader r(json, "PasskeyResponseApiDto");
  PasskeyResponseApiDto dto;
  dto.challenge = r.optString("challenge");
  dto.challengeId = r.optString("challenge_id");
  dto.relyingPartyId = r.optString("rpId");
  dto.userVerification = r.optString("userVerification");
  dto.allowCredentials = r.optStringList("allowCredentials");
  return dto;
}
Json PasskeyResponseApiDto::toJson() const {
  Json credentials = nullptr;
  if (allowCredentials) {
    credentials = Json::array();
    for (const auto& c : *allowCredentials) credentials.push_back(toStd(c));
  }
  return Json{{"challenge", optional(challenge)},
              {"challenge_id", optional(challengeId)},
              {"rpId", optional(relyingPartyId)},
              {"userVerification", optional(userVerification)},
              {"allowCredentials", credentials}};
}
