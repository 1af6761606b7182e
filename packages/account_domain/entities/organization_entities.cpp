/*
 * Maps session sign-in methods to the service's text and back, and builds label keys and enum
 * texts. The service text is the base: the label key adds a prefix to it, and the lookup compares
 * against it, so changing one text changes all three results.
 */
#include "account_domain/entities/organization_entities.h"

const QList<SessionAuthMethodType>& allSessionAuthMethodTypes() {
  static const QList<SessionAuthMethodType> all{
      SessionAuthMethodType::qrLogin, SessionAuthMethodType::password,
      SessionAuthMethodType::google, SessionAuthMethodType::passkey,
      SessionAuthMethodType::unknown};
  return all;
}

QString sessionAuthMethodText(SessionAuthMethodType type) {
  switch (type) {
    case SessionAuthMethodType::qrLogin:
      return QStringLiteral("qr_login");
    case SessionAuthMethodType::password:
      return QStringLiteral("password");
    case SessionAuthMethodType::google:
      return QStringLiteral("google");
    case SessionAuthMethodType::passkey:
      return QStringLiteral("passkey");
    case SessionAuthMethodType::unknown:
      break;
  }
  return QStringLiteral("unknown");
}

QString sessionAuthMethodLabelKey(SessionAuthMethodType type) {
  return QStringLiteral("auth_method_") + sessionAuthMethodText(type);
}

SessionAuthMethodType sessionAuthMethodFromString(const std::optional<QString>& text) {
  if (!text) return SessionAuthMethodType::unknown;
  // Compares service texts, not enum names: "qr_login" gives qrLogin, while "qrLogin" gives
  // unknown.
  for (auto type : allSessionAuthMethodTypes())
    if (sessionAuthMethodText(type) == *text) return type;
  return SessionAuthMethodType::unknown;
}

QString enumText(SessionAuthMethodType type) {
  // Indexed by the enum's number, so the names must keep the enum's order and count: passkey is 3
  // and picks the fourth entry.
  static const char* names[] = {"qrLogin", "password", "google", "passkey", "unknown"};
  return QStringLiteral("SessionAuthMethodType.") + QLatin1String(names[int(type)]);
}
