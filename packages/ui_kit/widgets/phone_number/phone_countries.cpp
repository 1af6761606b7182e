#include "ui_kit/widgets/phone_number/phone_countries.h"

#include "ui_kit/constants/resources/app_countries.h"
#include "ui_kit/widgets/phone_number/phone_number_library.h"

const QList<CountryViewModel>& phoneCountries() {
  static const QList<CountryViewModel> list = [] {
    QList<CountryViewModel> out;
    for (const CountryRow& row : countriesEn()) {
      const QString code = QString::fromLatin1(row.alpha2);
      const int calling = PhoneNumberLibrary::callingCode(code);
      if (calling == 0) continue;
      CountryViewModel country;
      country.countryId = row.id;
      country.translationNames.insert(QStringLiteral("en"), QString::fromUtf8(row.name));
      if (const CountryRow* ro = findCountry(countriesRo(), code))
        country.translationNames.insert(QStringLiteral("ro"), QString::fromUtf8(ro->name));
      if (const CountryRow* ru = findCountry(countriesRu(), code))
        country.translationNames.insert(QStringLiteral("ru"), QString::fromUtf8(ru->name));
      country.countryWithPhoneCode = {code.toUpper(), calling,
                                      PhoneNumberLibrary::exampleNumber(code)};
      country.flagIcon = code;
      out.append(std::move(country));
    }
    return out;
  }();
  return list;
}

const CountryViewModel* findPhoneCountry(const QString& regionCode) {
  if (regionCode.isEmpty()) return nullptr;
  for (const CountryViewModel& c : phoneCountries())
    if (c.countryWithPhoneCode.regionCode.compare(regionCode, Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}
