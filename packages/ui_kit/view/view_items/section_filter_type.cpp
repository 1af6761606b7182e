/*
 * Gives each filter kind its text, the enumeration's name and a dot before the kind's own name, so
 * tags becomes "SectionFilterType.tags".
 */
#include "ui_kit/view/view_items/section_filter_type.h"

QString enumText(SectionFilterType type) {
  // Stays empty for a number outside the enumeration, which gives the prefix alone.
  const char* name = "";
  // Without a default case, a compiler with switch warnings on can point out a kind added without
  // a name.
  switch (type) {
    case SectionFilterType::tags:
      name = "tags";
      break;
    case SectionFilterType::leads:
      name = "leads";
      break;
    case SectionFilterType::opportunities:
      name = "opportunities";
      break;
    case SectionFilterType::notifications:
      name = "notifications";
      break;
    case SectionFilterType::contacts:
      name = "contacts";
      break;
    case SectionFilterType::bidirectionalSync:
      name = "bidirectionalSync";
      break;
    case SectionFilterType::crmSynchronized:
      name = "crmSynchronized";
      break;
    case SectionFilterType::groupsAndSubgroups:
      name = "groupsAndSubgroups";
      break;
    case SectionFilterType::biometricLogin:
      name = "biometricLogin";
      break;
    case SectionFilterType::jwtLogin:
      name = "jwtLogin";
      break;
  }
  return QStringLiteral("SectionFilterType.") + QLatin1String(name);
}
