/*
 * Turns connection types into the service's words and debug text, and picks the name to show for a
 * contact.
 */
#include "relationship_domain/entities/contact_entities.h"

namespace networking {

QString connectionTypeWireName(ConnectionType type) {
  switch (type) {
    case ConnectionType::lead:
      return QStringLiteral("lead");
    case ConnectionType::opportunity:
      return QStringLiteral("opportunity");
    case ConnectionType::contact:
      // Leaves the switch for the shared return, which also covers values outside the enum.
      break;
  }
  return QStringLiteral("contact");
}

QString enumText(ConnectionType type) {
  return QStringLiteral("ConnectionType.") + connectionTypeWireName(type);
}

QString displayFullName(const std::optional<QString>& fullName, const QString& firstName,
                        const QString& lastName) {
  // A set but empty full name also falls back to both names.
  if (fullName && !fullName->isEmpty()) return *fullName;
  return firstName + ' ' + lastName;
}

}  // namespace networking
