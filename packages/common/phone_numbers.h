#pragma once
// The phone-number library (libphonenumber, with the protocol-buffer and Abseil runtimes it is
// built on) lives in a module of the program's own (`tarvo_phone_numbers`, beside the program),
// loaded the first time a number is parsed or formatted or a country list is made: its libraries
// and the metadata their static initialisers build cost every start about 2.5 MB that a start
// without a phone field does not need.
#include <QString>
#include <QStringList>
#include <optional>

struct ParsedPhoneNumber {
  QString e164;           // "+37369123456"
  QString international;  // "+373 691 23 456"
  QString regionCode;     // the number's own region, upper case ("MD"); empty when none
};

struct PhoneNumberFunctions {
  // A valid number read from `text` for the region given as its upper-case two-letter code.
  std::optional<ParsedPhoneNumber> (*parse)(const QString& text, const QString& regionCode);
  // Any number the library can read from international `text`, in E.164 form, valid or not.
  std::optional<QString> (*e164)(const QString& text);
  // The text as the as-you-type formatter leaves it after its digits (and a leading "+").
  QString (*formatAsYouType)(const QString& text, const QString& regionCode);
  int (*callingCode)(const QString& regionCode);
  // An example mobile number of the region in national form; empty when the library has none.
  QString (*exampleNumber)(const QString& regionCode);
  // Every region the library has numbers for, upper case, in the library's order.
  QStringList (*regions)();
};

// The module's entry: its functions, for as long as the module is loaded.
using PhoneNumberFunctionsEntry = const PhoneNumberFunctions* (*)();
inline constexpr const char* kPhoneNumbersEntry = "tarvoPhoneNumbers";

// The module's functions, loading it on the first call; nullptr (and a log line, once) when it
// cannot be loaded.
const PhoneNumberFunctions* phoneNumberFunctions();
