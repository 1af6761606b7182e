#pragma once
// The countries the phone field offers: every country of the application's country list that the
// phone-number library can dial, in English alphabetical order, with its names, calling code and
// flag.
#include "ui_kit/view/view_models/country_view_model.h"

#include <QList>

const QList<CountryViewModel>& phoneCountries();
// The first country whose region code equals `regionCode` (any case); null when there is none.
const CountryViewModel* findPhoneCountry(const QString& regionCode);
