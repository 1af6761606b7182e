/*
 * Joins the phone library's regions with the application's country tables into one list, in the
 * order the library gives them. The list is built on the first call and never changes afterwards,
 * so the pointers findPhoneCountry() hands out stay valid until the program's static data is
 * destroyed.
 */
#include "ui_kit/widgets/phone_number/phone_countries.h"

#include "ui_kit/constants/resources/app_countries.h"
#include "ui_kit/widgets/phone_number/phone_number_library.h"

const QList<CountryViewModel>& phoneCountries() {
  static const QList<CountryViewModel> list = [] {
    QList<CountryViewModel> out;
    // The phone library's regions, each looked up in the three name tables; a region without a
    // row there (not a member state) has id 0 and the region's own name in every language.
    for (const QString& code : PhoneNumberLibrary::regions()) {
      const int calling = PhoneNumberLibrary::callingCode(code);
      // A calling code of 0 means the library does not know the region, so there is nothing to
      // dial and it is left out.
      if (calling == 0) continue;
      const QString fallback = PhoneNumberLibrary::regionName(code);
      // A row without a name counts like a missing row, so each language always gets an entry,
      // even if it is the fallback.
      const auto nameIn = [&](std::span<const CountryRow> table) {
        const CountryRow* found = findCountry(table, code);
        return found && found->name ? QString::fromUtf8(found->name) : fallback;
      };
      CountryViewModel country;
      const CountryRow* en = findCountry(countriesEn(), code);
      // The id comes from the English table alone; the other two tables supply only names.
      country.countryId = en ? en->id : 0;
      country.translationNames.insert(QStringLiteral("en"), nameIn(countriesEn()));
      country.translationNames.insert(QStringLiteral("ro"), nameIn(countriesRo()));
      country.translationNames.insert(QStringLiteral("ru"), nameIn(countriesRu()));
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
  // An empty code is answered before the list is touched, so it does not cause the list to be
  // built.
  if (regionCode.isEmpty()) return nullptr;
  for (const CountryViewModel& c : phoneCountries())
    if (c.countryWithPhoneCode.regionCode.compare(regionCode, Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}
