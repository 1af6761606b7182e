#pragma once
#include "common/value_type.h"

#include <QString>
#include <optional>

// A postal address as the screens pass it around.
struct AddressViewModel {
  std::optional<QString> id;
  std::optional<QString> street;
  std::optional<QString> city;
  std::optional<QString> state;
  std::optional<QString> postalCode;
  std::optional<QString> country;
  TARVO_STRICT_VALUE(AddressViewModel, id, street, city, state, postalCode, country)
};
