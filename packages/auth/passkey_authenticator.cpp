/*
 * Turns the service's passkey challenge into a platform request, writes the platform's answer as
 * JSON and holds the one authenticator the program shares.
 */
#include "auth/passkey_authenticator.h"

#include "common/json.h"

PasskeyAuthenticationRequest PasskeyAuthenticationRequest::from(const PasskeyResponseEntity& c) {
  PasskeyAuthenticationRequest r;
  // An absent identifier or challenge becomes an empty string, while the two optional fields below
  // keep absent apart from empty.
  r.relyingPartyId = c.relyingPartyId.value_or(QString());
  r.challenge = c.challenge.value_or(QString());
  r.userVerification = c.userVerification;
  r.allowCredentials = c.allowCredentials;
  return r;
}

QString PasskeyAssertion::toJson() const {
  nlohmann::ordered_json response;
  response["clientDataJSON"] = toStd(clientDataJSON);
  response["authenticatorData"] = toStd(authenticatorData);
  response["signature"] = toStd(signature);
  if (!userHandle.isEmpty()) response["userHandle"] = toStd(userHandle);
  nlohmann::ordered_json credential;
  credential["id"] = toStd(id);
  credential["rawId"] = toStd(rawId);
  credential["type"] = "public-key";
  credential["response"] = response;
  credential["clientExtensionResults"] = nlohmann::ordered_json::object();
  return fromStd(credential.dump());
}

// Returned by reference, so assigning to it replaces the authenticator for later callers.
std::shared_ptr<PasskeyAuthenticator>& PasskeyAuthenticator::current() {
  static std::shared_ptr<PasskeyAuthenticator> authenticator =
      std::make_shared<UnavailablePasskeyAuthenticator>();
  return authenticator;
}

QCoro::Task<PasskeyAssertion> UnavailablePasskeyAuthenticator::authenticate(
    PasskeyAuthenticationRequest) {
  throw PasskeyError(PasskeyError::Kind::unavailable, "no passkey authenticator on this platform");
  // Never reached, but it makes the function a coroutine: the exception is kept in the task and
  // appears when the caller awaits it.
  co_return PasskeyAssertion{};
}
