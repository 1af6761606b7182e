/*
 * Translates application kinds to and from text and turns an application into the session's form.
 * Each kind has one name, from which the publishing key and the enum text are derived, and the
 * reverse lookup walks the list of kinds comparing names. A new kind therefore needs an entry in
 * both the list and the switch.
 */
#include "account_domain/entities/application_entity.h"

const QList<ApplicationType>& allApplicationTypes() {
  // Built once on the first call and kept for the life of the program, so the returned reference
  // stays valid.
  static const QList<ApplicationType> all{
      ApplicationType::crm,        ApplicationType::squad,  ApplicationType::networking,
      ApplicationType::crmFinance, ApplicationType::hrm,    ApplicationType::tms,
      ApplicationType::chat,       ApplicationType::mail,   ApplicationType::calendar,
      ApplicationType::drive,      ApplicationType::office, ApplicationType::analytics,
      ApplicationType::unknown,
  };
  return all;
}

QString applicationTypeName(ApplicationType type) {
  switch (type) {
    case ApplicationType::crm:
      return QStringLiteral("crm");
    case ApplicationType::squad:
      return QStringLiteral("squad");
    case ApplicationType::networking:
      return QStringLiteral("networking");
    case ApplicationType::crmFinance:
      return QStringLiteral("crmFinance");
    case ApplicationType::hrm:
      return QStringLiteral("hrm");
    case ApplicationType::tms:
      return QStringLiteral("tms");
    case ApplicationType::chat:
      return QStringLiteral("chat");
    case ApplicationType::mail:
      return QStringLiteral("mail");
    case ApplicationType::calendar:
      return QStringLiteral("calendar");
    case ApplicationType::drive:
      return QStringLiteral("drive");
    case ApplicationType::office:
      return QStringLiteral("office");
    case ApplicationType::analytics:
      return QStringLiteral("analytics");
    case ApplicationType::unknown:
      break;
  }
  return QStringLiteral("unknown");
}

QString applicationTypeAppName(ApplicationType type) {
  // The only kind whose key differs from its name. The key does not convert back:
  // applicationTypeFromName finds "crmFinance" but gives unknown for "crm_finance".
  if (type == ApplicationType::crmFinance) return QStringLiteral("crm_finance");
  return applicationTypeName(type);
}

ApplicationType applicationTypeFromName(const QString& name) {
  for (auto type : allApplicationTypes())
    if (applicationTypeName(type) == name) return type;
  return ApplicationType::unknown;
}

QString enumText(ApplicationType type) {
  return QStringLiteral("ApplicationType.") + applicationTypeName(type);
}

App toApp(const ApplicationEntity& entity) {
  // A crmFinance entity with token "t" becomes App{"crm_finance", "t"}; its id, name and
  // showOnMobile are dropped.
  return App{applicationTypeAppName(entity.type), entity.token};
}
