#include "crm_domain/entities/filter_entities.h"

QString enumText(CrmFilterOptionKind kind) {
  static const char* const names[] = {"sources",     "tags",       "products",     "users",
                                      "lostReasons", "industries", "companySizes", "countries"};
  return QStringLiteral("CrmFilterOptionKind.") + QLatin1String(names[int(kind)]);
}
