#pragma once
#include "common/domain_resources/auth_session.h"
#include "common/value_type.h"

#include <QList>
#include <QString>

// The kinds of application an organisation account can include. Each has its own name and the
// key (`appName`) under which its token is published to the session.
enum class ApplicationType {
  crm,
  squad,
  networking,
  crmFinance,
  hrm,
  tms,
  chat,
  // Kinds this system only lists (inactive launcher tiles).
  mail,
  calendar,
  drive,
  office,
  analytics,
  unknown,
};

// Every kind, in declaration order.
const QList<ApplicationType>& allApplicationTypes();
// The kind's own name ("crmFinance").
QString applicationTypeName(ApplicationType type);
// The key its token is published under ("crm_finance"); "unknown" for `unknown`.
QString applicationTypeAppName(ApplicationType type);
// The first kind whose name equals the text exactly (names, not keys); `unknown` otherwise.
ApplicationType applicationTypeFromName(const QString& name);
// "ApplicationType.crmFinance".
QString enumText(ApplicationType type);

// One application of the member in the current organisation.
struct ApplicationEntity {
  qint64 id = 0;
  QString name;
  QString token;
  ApplicationType type = ApplicationType::unknown;
  bool showOnMobile = true;
  TARVO_VALUE(ApplicationEntity, id, name, token, type, showOnMobile)
};

// The session's form of the application: the kind's key and the token.
App toApp(const ApplicationEntity& entity);

// Present when both sign-in tokens (access and refresh) are stored.
struct AccessToken {
  static constexpr const char* valueTypeName = "AccessToken";
  auto valueFields() const { return std::tuple<>(); }
  bool operator==(const AccessToken&) const = default;
  QString toString() const { return QStringLiteral("AccessToken()"); }
};
