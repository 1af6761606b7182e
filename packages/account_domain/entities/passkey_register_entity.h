/*
 * Models the options as nested value records, with PasskeyRegisterEntity at the root holding the
 * relying party, the user, the accepted key types and the authenticator's requirements.
 * CurrentUserRepository answers initRegisterPassKeyAuth with this root.
 */
#pragma once
// The credential creation options of a passkey registration (every field may be absent).
#include "common/json.h"
#include "common/value_type.h"

#include <QList>
#include <QString>
#include <optional>

struct RelyingPartyEntity {
  std::optional<QString> name;
  std::optional<QString> id;
  TARVO_VALUE(RelyingPartyEntity, name, id)
};

struct PasskeyUserEntity {
  std::optional<QString> id;
  std::optional<QString> name;
  std::optional<QString> displayName;
  TARVO_VALUE(PasskeyUserEntity, id, name, displayName)
};

struct PublicKeyParamEntity {
  std::optional<QString> type;
  // A signed number, because WebAuthn names algorithms by COSE identifiers, many of them negative:
  // ES256 is -7.
  std::optional<qint64> alg;
  TARVO_VALUE(PublicKeyParamEntity, type, alg)
};

struct AuthenticatorSelectionEntity {
  std::optional<QString> residentKey;
  // Three states: absent means that no wish was stated, which is not the same as false.
  std::optional<bool> requireResidentKey;
  std::optional<QString> userVerification;
  TARVO_VALUE(AuthenticatorSelectionEntity, residentKey, requireResidentKey, userVerification)
};

struct PasskeyRegisterEntity {
  std::optional<RelyingPartyEntity> rp;
  std::optional<PasskeyUserEntity> user;
  std::optional<QString> challenge;
  // An absent list and an empty one are different values, so check for presence before looping.
  std::optional<QList<PublicKeyParamEntity>> pubKeyCredParams;
  std::optional<qint64> timeout;
  std::optional<QList<Json>> excludeCredentials;  // kept as received
  std::optional<AuthenticatorSelectionEntity> authenticatorSelection;
  std::optional<QString> attestation;
  TARVO_VALUE(PasskeyRegisterEntity, rp, user, challenge, pubKeyCredParams, timeout,
              excludeCredentials, authenticatorSelection, attestation)
};
