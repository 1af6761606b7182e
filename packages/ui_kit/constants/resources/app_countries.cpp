/*
 * Scans the table row by row, lower-casing the wanted code first because the rows hold lower case.
 */
#include "ui_kit/constants/resources/app_countries.h"

const CountryRow* findCountry(std::span<const CountryRow> table, const QString& regionCode) {
  const QByteArray code = regionCode.toLower().toUtf8();
  for (const CountryRow& row : table)
    if (code == row.alpha2) return &row;
  return nullptr;
}
