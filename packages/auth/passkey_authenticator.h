#pragma once
// The platform passkey service behind a small interface. This platform has no authenticator:
// its form reports "unavailable" at once, and the sign-in page says so.
#include "auth_domain/entities/auth_entities.h"

#include <qcoro/qcorotask.h>
#include <QStringList>
#include <memory>
#include <stdexcept>

struct PasskeyAuthenticationRequest {
  QString relyingPartyId;
  QString challenge;
  QString mediation = QStringLiteral("required");
  bool preferImmediatelyAvailableCredentials = false;
  std::optional<QString> userVerification;
  std::optional<QStringList> allowCredentials;  // identifiers; type empty, no transports

  static PasskeyAuthenticationRequest from(const PasskeyResponseEntity& challenge);
};

struct PasskeyAssertion {
  QString id;
  QString rawId;
  QString clientDataJSON;
  QString authenticatorData;
  QString signature;
  QString userHandle;
  // The Web Authentication credential as one JSON text: "id", "rawId", "type", "response"
  // ("clientDataJSON", "authenticatorData", "signature", "userHandle" only when not empty),
  // "clientExtensionResults", in this order.
  QString toJson() const;
};

// Why the platform step gave no assertion.
class PasskeyError : public std::runtime_error {
public:
  enum class Kind { unavailable, cancelled, noCredential, refused };
  PasskeyError(Kind kind, const std::string& what) : std::runtime_error(what), kind(kind) {}
  Kind kind;
};

class PasskeyAuthenticator {
public:
  virtual ~PasskeyAuthenticator() = default;
  virtual bool isAvailable() const = 0;
  // The assertion, or throws PasskeyError.
  virtual QCoro::Task<PasskeyAssertion> authenticate(PasskeyAuthenticationRequest request) = 0;

  // What the sign-in page uses; tests put their own.
  static std::shared_ptr<PasskeyAuthenticator>& current();
};

class UnavailablePasskeyAuthenticator : public PasskeyAuthenticator {
public:
  bool isAvailable() const override { return false; }
  QCoro::Task<PasskeyAssertion> authenticate(PasskeyAuthenticationRequest request) override;
};
