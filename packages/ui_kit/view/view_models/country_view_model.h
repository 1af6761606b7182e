#pragma once
#include "common/value_type.h"

#include <QMap>
#include <QString>
#include <optional>

// What the phone-number library knows of one region: its code, its dialling code and an example
// of a mobile number there (national form), used as the field's hint.
struct CountryWithPhoneCode {
  QString regionCode;  // ISO 3166-1 alpha-2, upper case as the library writes it
  int phoneCode = 0;
  QString exampleNumber;
  TARVO_VALUE(CountryWithPhoneCode, regionCode, phoneCode, exampleNumber)
};

// One country of the phone field's list: its names by language, its numbering record and its
// flag (the picture's address).
struct CountryViewModel {
  std::optional<int> countryId;
  QMap<QString, QString> translationNames;  // "en", "ro", "ru" → name
  CountryWithPhoneCode countryWithPhoneCode;
  QString flagIcon;
  TARVO_VALUE(CountryViewModel, countryId, translationNames, countryWithPhoneCode, flagIcon)
};

size_t qHash(const CountryWithPhoneCode& value, size_t seed = 0);
size_t qHash(const CountryViewModel& value, size_t seed = 0);
