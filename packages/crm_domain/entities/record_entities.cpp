/*
 * Joins trimmed name parts into one name and picks the main number of a phone list.
 */
#include "crm_domain/entities/record_entities.h"

QString crmPersonName(const QString& firstName, const std::optional<QString>& lastName) {
  QStringList parts;
  if (!firstName.trimmed().isEmpty()) parts << firstName.trimmed();
  if (lastName && !lastName->trimmed().isEmpty()) parts << lastName->trimmed();
  return parts.join(QLatin1Char(' '));
}

qsizetype crmMainPhoneIndex(const QList<CrmContactPhoneEntity>& phones) {
  for (qsizetype i = 0; i < phones.size(); ++i)
    if (phones[i].isPrimary) return i;
  // The -1 must be tested for before indexing the list.
  return phones.isEmpty() ? -1 : 0;
}
