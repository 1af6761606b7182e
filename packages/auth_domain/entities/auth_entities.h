#pragma once
// The sign-in domain's values: the tokens of a sign-in, a one-time-code request, a social
// provider's start, a passkey challenge and the desktop QR sign-in's session and result.
#include "common/value_type.h"

#include <QStringList>
#include <chrono>
#include <optional>

struct AccessTokenEntity {
  QString accessToken;
  std::optional<QString> refreshToken;
  QString saasToken;  // always the empty text in what this system builds
  std::optional<qint64> organizationId;
  TARVO_VALUE(AccessTokenEntity, accessToken, refreshToken, saasToken, organizationId)
};

struct OtpRequestEntity {
  bool sent = false;
  std::optional<QString> maskedDestination;
  std::optional<qint64> waitingTime;
  QString otpAccessToken;
  TARVO_VALUE(OtpRequestEntity, sent, maskedDestination, waitingTime, otpAccessToken)
};

struct SocialProviderEntity {
  QString provider;
  std::optional<QString> authUrl;
  std::optional<QString> state;
  TARVO_VALUE(SocialProviderEntity, provider, authUrl, state)
};

struct PasskeyResponseEntity {
  std::optional<QString> challenge;
  std::optional<QString> challengeId;
  std::optional<QStringList> allowCredentials;
  std::optional<QString> relyingPartyId;
  std::optional<QString> userVerification;
  TARVO_VALUE(PasskeyResponseEntity, challenge, challengeId, allowCredentials, relyingPartyId,
              userVerification)
};

// The states of a desktop QR sign-in.
enum class QrLoginStatus { pending, scanned, approved, denied, canceled, expired };

// The member's name ("approved"); `qrLoginStatusFrom` reads it back.
QString qrLoginStatusName(QrLoginStatus status);
// "QrLoginStatus.approved".
QString enumText(QrLoginStatus status);
// The member whose name equals the text exactly; any other text, and none, give pending.
QrLoginStatus qrLoginStatusFrom(const std::optional<QString>& text);

// Plain values (no generated equality).
struct QrLoginSessionEntity {
  QString sessionId;
  QString webToken;
  QString qrPayload;
  std::chrono::seconds expiresIn{120};
  std::chrono::seconds pollInterval{2};
};

// The tokens an approved QR sign-in hands out; kept only until the sign-in is accepted.
struct QrLoginGrant {
  QString access;
  QString refresh;
};

struct QrLoginResultEntity {
  QrLoginStatus status = QrLoginStatus::pending;
  std::optional<qint64> organizationId;
  std::optional<QString> organizationDomain;
  // Set on an approval that carried tokens, until `completeQrLogin` stores them.
  std::optional<QrLoginGrant> grant;
};

// The sign-in methods an organisation can allow, in this order.
enum class AuthMethodType { otp, form, google, apple, microsoft, passkey };

// The method name the organisation service uses ("email_otp", "password", "google", "apple",
// "entraid", "passkey").
QString authMethodName(AuthMethodType type);
// "AuthMethodType.otp".
QString enumText(AuthMethodType type);
// Every member, in order.
QList<AuthMethodType> allAuthMethodTypes();
