#pragma once
// Transfer objects of the sign-in service's answers. A reader throws ApiReadError when a required
// key is missing or a value has the wrong type; an integer key accepts any JSON number, truncated.
// They keep their own reader rather than a wire table (common/wire.h): sign-in failures carry its
// ApiReadError texts, which the table's reader words otherwise.
#include "common/json.h"
#include "common/value_type.h"

#include <QStringList>
#include <stdexcept>

class ApiReadError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct AccessTokenApiDto {
  QString access;
  std::optional<QString> refresh;
  std::optional<qint64> organizationId;
  TARVO_VALUE(AccessTokenApiDto, access, refresh, organizationId)

  static AccessTokenApiDto fromJson(const Json& json);
  Json toJson() const;
};

struct OtpRequestApiDto {
  std::optional<QString> maskedDestination;
  std::optional<qint64> waitingTime;
  QString otpAccessToken;
  bool sent = false;
  TARVO_VALUE(OtpRequestApiDto, maskedDestination, waitingTime, otpAccessToken, sent)

  static OtpRequestApiDto fromJson(const Json& json);
  Json toJson() const;
};

struct SocialProviderApiDto {
  QString provider;
  std::optional<QString> authUrl;
  std::optional<QString> state;
  TARVO_VALUE(SocialProviderApiDto, provider, authUrl, state)

  static SocialProviderApiDto fromJson(const Json& json);
  Json toJson() const;
};

struct PasskeyResponseApiDto {
  std::optional<QString> challenge;
  std::optional<QString> challengeId;
  std::optional<QString> relyingPartyId;
  std::optional<QString> userVerification;
  std::optional<QStringList> allowCredentials;
  TARVO_VALUE(PasskeyResponseApiDto, challenge, challengeId, relyingPartyId, userVerification,
              allowCredentials)

  static PasskeyResponseApiDto fromJson(const Json& json);
  Json toJson() const;
};
