#pragma once
// Organisations (workspaces), their sign-in methods, the CRM call-recorder integration and the
// sign-in method of an account session.
#include "common/value_type.h"

#include <QList>
#include <QString>
#include <optional>

struct OrganizationEntity {
  qint64 id = 0;
  QString name;
  QString domainName;
  std::optional<QString> imageUrl;
  TARVO_VALUE(OrganizationEntity, id, name, domainName, imageUrl)
};

struct AuthMethodEntity {
  QString authName;
  bool enabled = false;
  TARVO_VALUE(AuthMethodEntity, authName, enabled)
};

struct CrmIntegrationEntity {
  bool isActive = false;
  std::optional<QString> version;
  std::optional<QString> downloadUrl;
  TARVO_VALUE(CrmIntegrationEntity, isActive, version, downloadUrl)
};

// The organisation the app works in: its domain name and identifier, each may be absent.
struct CurrentOrganization {
  std::optional<QString> domainName;
  std::optional<qint64> organizationId;
  TARVO_VALUE(CurrentOrganization, domainName, organizationId)
};

// How an account session signed in.
enum class SessionAuthMethodType { qrLogin, password, google, passkey, unknown };

const QList<SessionAuthMethodType>& allSessionAuthMethodTypes();
// The text the service sends ("qr_login").
QString sessionAuthMethodText(SessionAuthMethodType type);
// The translation key of the label ("auth_method_qr_login").
QString sessionAuthMethodLabelKey(SessionAuthMethodType type);
// The first kind whose text equals the given text exactly; `unknown` otherwise.
SessionAuthMethodType sessionAuthMethodFromString(const std::optional<QString>& text);
QString enumText(SessionAuthMethodType type);
