/*
 * Translates the QR sign-in states and the sign-in methods to text, and QR states back from it.
 * One table serves both directions for the states, so writing and parsing cannot drift apart. The
 * methods have two separate texts, a service name and a debug-style name.
 */
#include "auth_domain/entities/auth_entities.h"

namespace {
// A new state needs a row here. Without one its name comes out as "pending", and its text is read
// as pending too.
constexpr std::pair<const char*, QrLoginStatus> kQrStatuses[] = {
    {"pending", QrLoginStatus::pending},   {"scanned", QrLoginStatus::scanned},
    {"approved", QrLoginStatus::approved}, {"denied", QrLoginStatus::denied},
    {"canceled", QrLoginStatus::canceled}, {"expired", QrLoginStatus::expired},
};
}  // namespace

QString qrLoginStatusName(QrLoginStatus status) {
  for (const auto& [name, value] : kQrStatuses)
    if (value == status) return QLatin1String(name);
  return QStringLiteral("pending");
}

QString enumText(QrLoginStatus status) {
  return QStringLiteral("QrLoginStatus.") + qrLoginStatusName(status);
}

QrLoginStatus qrLoginStatusFrom(const std::optional<QString>& text) {
  if (!text) return QrLoginStatus::pending;
  for (const auto& [name, value] : kQrStatuses)
    if (*text == QLatin1String(name)) return value;
  return QrLoginStatus::pending;
}

// Service names are spelled out because they can differ from the enumerators, as `form` gives
// "password".
QString authMethodName(AuthMethodType type) {
  switch (type) {
    case AuthMethodType::otp:
      return QStringLiteral("email_otp");
    case AuthMethodType::form:
      return QStringLiteral("password");
    case AuthMethodType::google:
      return QStringLiteral("google");
    case AuthMethodType::apple:
      return QStringLiteral("apple");
    case AuthMethodType::microsoft:
      return QStringLiteral("entraid");
    case AuthMethodType::passkey:
      return QStringLiteral("passkey");
  }
  // Reached only by a value outside the enumerators, which gives a null text.
  return {};
}

QString enumText(AuthMethodType type) {
  switch (type) {
    case AuthMethodType::otp:
      return QStringLiteral("AuthMethodType.otp");
    case AuthMethodType::form:
      return QStringLiteral("AuthMethodType.form");
    case AuthMethodType::google:
      return QStringLiteral("AuthMethodType.google");
    case AuthMethodType::apple:
      return QStringLiteral("AuthMethodType.apple");
    case AuthMethodType::microsoft:
      return QStringLiteral("AuthMethodType.microsoft");
    case AuthMethodType::passkey:
      return QStringLiteral("AuthMethodType.passkey");
  }
  return {};
}

// Kept by hand: a new method must be added here too, in declaration order.
QList<AuthMethodType> allAuthMethodTypes() {
  return {AuthMethodType::otp,   AuthMethodType::form,      AuthMethodType::google,
          AuthMethodType::apple, AuthMethodType::microsoft, AuthMethodType::passkey};
}
