#pragma once
// The few things the phone field asks of the phone-number library (libphonenumber, loaded with its
// module on the first call: common/phone_numbers.h): parsing a typed number for a region, the
// number's forms, and formatting while the member types. Without the module, nothing parses and
// no region is known.
#include "common/phone_numbers.h"

namespace PhoneNumberLibrary {
// The library reads its metadata (about a megabyte once parsed) on the first call that needs it.
// A valid number read from `text` (national, or international with "+") for the region given as
// its two-letter code (any case); none when the library cannot read it or the number is not one
// that can exist there.
std::optional<ParsedPhoneNumber> parse(const QString& text, const QString& regionCode);
// The text as the library formats it while typing for the region: its digits (and a leading "+")
// fed one by one to the as-you-type formatter.
QString formatAsYouType(const QString& text, const QString& regionCode);
// The region's calling code (373 for "md"); 0 for a region the library does not know.
int callingCode(const QString& regionCode);
// An example mobile number of the region in national form; empty when the library has none.
QString exampleNumber(const QString& regionCode);
// Every region the library has numbers for, as upper-case two-letter codes, in the library's
// (alphabetical) order: member states and the regions that are not (HK, TW, PR, XK, ...).
QStringList regions();
// The region's name in English, as the system's locale data gives it; the code itself for a
// region it does not name.
QString regionName(const QString& regionCode);
}  // namespace PhoneNumberLibrary
