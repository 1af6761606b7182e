#pragma once
// Transfer objects of the sign-in service's answers, each described once by its wire table
// (common/wire.h); an integer key accepts any JSON number, truncated. A reader throws ApiReadError
// when a required key is missing or a value has the wrong type. Its text reaches the person as a
// failed sign-in's message, so it keeps the sign-in's wording ("AccessTokenApiDto: \"access\" is
// missing") rather than the table reader's.
#include "common/json.h"
#include "common/value_type.h"
#include "common/wire.h"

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
  TARVO_WIRE_VALUE(AccessTokenApiDto, "AccessTokenApiDto", (access, "access"), (refresh, "refresh"),
                   (organizationId, "organization_id", wire::truncated))
};

struct OtpRequestApiDto {
  std::optional<QString> maskedDestination;
  std::optional<qint64> waitingTime;
  QString otpAccessToken;
  bool sent = false;
  TARVO_WIRE_VALUE(OtpRequestApiDto, "OtpRequestApiDto", (maskedDestination, "masked_destination"),
                   (waitingTime, "wait", wire::truncated), (otpAccessToken, "otp_access_token"),
                   (sent, "sent"))
};

struct SocialProviderApiDto {
  QString provider;
  std::optional<QString> authUrl;
  std::optional<QString> state;
  TARVO_WIRE_VALUE(SocialProviderApiDto, "SocialProviderApiDto", (provider, "provider"),
                   (authUrl, "auth_url"), (state, "state"))
};

struct PasskeyResponseApiDto {
  std::optional<QString> challenge;
  std::optional<QString> challengeId;
  std::optional<QString> relyingPartyId;
  std::optional<QString> userVerification;
  std::optional<QStringList> allowCredentials;
  TARVO_WIRE_VALUE(PasskeyResponseApiDto, "PasskeyResponseApiDto", (challenge, "challenge"),
                   (challengeId, "challenge_id"), (relyingPartyId, "rpId"),
                   (userVerification, "userVerification"), (allowCredentials, "allowCredentials"))
};

// The QR sign-in's answers. Their parts are taken when usable: a value of another type reads as
// none, and the repository says which part a session cannot do without.
struct QrLoginSessionApiDto {
  std::optional<QString> sessionId, webToken, qrPayload;
  std::optional<qint64> expiresIn, pollInterval;
  TARVO_WIRE_VALUE(QrLoginSessionApiDto, "QrLoginSessionApiDto",
                   (sessionId, "session_id", wire::lenient), (webToken, "web_token", wire::lenient),
                   (qrPayload, "qr_payload", wire::lenient),
                   (expiresIn, "expires_in", wire::lenient),
                   (pollInterval, "poll_interval", wire::lenient))
};

struct QrLoginWaitApiDto {
  std::optional<QString> status, access, refresh;
  std::optional<qint64> organizationId;
  TARVO_WIRE_VALUE(QrLoginWaitApiDto, "QrLoginWaitApiDto", (status, "status", wire::lenient),
                   (access, "access", wire::lenient), (refresh, "refresh", wire::lenient),
                   (organizationId, "organization_id", wire::lenient))
};
