/*
 * Hashes the two country values from their fields, mixing in the type's name so that equal fields
 * in different types tend to hash apart.
 */
#include "ui_kit/view/view_models/country_view_model.h"

#include <QHash>
#include <typeinfo>

size_t qHash(const CountryWithPhoneCode& value, size_t seed) {
  return qHashMulti(seed, QByteArrayView(typeid(CountryWithPhoneCode).name()), value.regionCode,
                    value.phoneCode, value.exampleNumber);
}

size_t qHash(const CountryViewModel& value, size_t seed) {
  size_t names = 0;
  for (auto it = value.translationNames.begin(); it != value.translationNames.end(); ++it)
    names = qHashMulti(names, it.key(), it.value());
  // has_value() goes in beside the id, so a missing id differs from a stored -1.
  return qHashMulti(seed, QByteArrayView(typeid(CountryViewModel).name()),
                    value.countryId.value_or(-1), value.countryId.has_value(), names,
                    qHash(value.countryWithPhoneCode), value.flagIcon);
}
