#pragma once
// The UN member states with their ISO 3166-1 codes, named in English, Romanian and Russian.
// Each table is stored in the order of its own names; every lookup goes by the two-letter code.
#include <QString>
#include <span>

struct CountryRow {
  int id;              // ISO 3166-1 numeric, without leading zeros
  const char* alpha2;  // lower case
  const char* alpha3;  // lower case
  const char* name;    // UTF-8, in the table's language
};

const std::span<const CountryRow> countriesEn();
const std::span<const CountryRow> countriesRo();
const std::span<const CountryRow> countriesRu();

// The first row whose alpha-2 code equals `regionCode` lower-cased; null when the table has none.
const CountryRow* findCountry(std::span<const CountryRow> table, const QString& regionCode);
