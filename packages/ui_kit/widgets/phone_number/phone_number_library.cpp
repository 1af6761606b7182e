/*
 * Passes each request on to the function table from phoneNumberFunctions(), with the region code
 * in upper case so that callers may use any case. When there is no table, each function gives a
 * neutral result instead of failing. regionName() works without the table, from Qt's locale data.
 */
#include "ui_kit/widgets/phone_number/phone_number_library.h"

#include <QLocale>

namespace PhoneNumberLibrary {

std::optional<ParsedPhoneNumber> parse(const QString& text, const QString& regionCode) {
  // Blank text is answered before the function table is asked for; other text is passed on
  // untrimmed.
  if (text.trimmed().isEmpty()) return std::nullopt;
  const PhoneNumberFunctions* library = phoneNumberFunctions();
  return library ? library->parse(text, regionCode.toUpper()) : std::nullopt;
}

QString formatAsYouType(const QString& text, const QString& regionCode) {
  const PhoneNumberFunctions* library = phoneNumberFunctions();
  // Without the library the member's text comes back unchanged, so typing still works.
  return library ? library->formatAsYouType(text, regionCode.toUpper()) : text;
}

int callingCode(const QString& regionCode) {
  const PhoneNumberFunctions* library = phoneNumberFunctions();
  return library ? library->callingCode(regionCode.toUpper()) : 0;
}

QString exampleNumber(const QString& regionCode) {
  const PhoneNumberFunctions* library = phoneNumberFunctions();
  return library ? library->exampleNumber(regionCode.toUpper()) : QString();
}

QStringList regions() {
  const PhoneNumberFunctions* library = phoneNumberFunctions();
  return library ? library->regions() : QStringList();
}

QString regionName(const QString& regionCode) {
  const QLocale::Territory territory = QLocale::codeToTerritory(regionCode.toUpper());
  // AnyTerritory is Qt's answer for a code it does not recognise.
  if (territory == QLocale::AnyTerritory) return regionCode.toUpper();
  return QLocale::territoryToString(territory);
}

}  // namespace PhoneNumberLibrary
