#include "ui_kit/widgets/phone_number/phone_number_library.h"

#include <phonenumbers/asyoutypeformatter.h>
#include <phonenumbers/phonenumberutil.h>

#include <QLocale>
#include <memory>
#include <set>

using i18n::phonenumbers::AsYouTypeFormatter;
using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

namespace {
PhoneNumberUtil& util() { return *PhoneNumberUtil::GetInstance(); }
std::string region(const QString& code) { return code.toUpper().toStdString(); }
}  // namespace

namespace PhoneNumberLibrary {

std::optional<ParsedPhoneNumber> parse(const QString& text, const QString& regionCode) {
  if (text.trimmed().isEmpty()) return std::nullopt;
  PhoneNumber number;
  if (util().Parse(text.toStdString(), region(regionCode), &number) !=
      PhoneNumberUtil::NO_PARSING_ERROR)
    return std::nullopt;
  if (!util().IsValidNumber(number)) return std::nullopt;
  std::string e164, international, numberRegion;
  util().Format(number, PhoneNumberUtil::E164, &e164);
  util().Format(number, PhoneNumberUtil::INTERNATIONAL, &international);
  util().GetRegionCodeForNumber(number, &numberRegion);
  if (numberRegion == "ZZ") numberRegion.clear();
  return ParsedPhoneNumber{QString::fromStdString(e164), QString::fromStdString(international),
                           QString::fromStdString(numberRegion)};
}

QString formatAsYouType(const QString& text, const QString& regionCode) {
  std::unique_ptr<AsYouTypeFormatter> formatter(util().GetAsYouTypeFormatter(region(regionCode)));
  std::string result;
  bool any = false;
  for (const QChar c : text) {
    const bool plus = c == u'+' && !any;
    if (!plus && !(c >= u'0' && c <= u'9')) continue;
    formatter->InputDigit(static_cast<char32_t>(c.unicode()), &result);
    any = true;
  }
  return QString::fromStdString(result);
}

int callingCode(const QString& regionCode) {
  return util().GetCountryCodeForRegion(region(regionCode));
}

QString exampleNumber(const QString& regionCode) {
  PhoneNumber number;
  if (!util().GetExampleNumberForType(region(regionCode), PhoneNumberUtil::MOBILE, &number))
    return {};
  std::string national;
  util().Format(number, PhoneNumberUtil::NATIONAL, &national);
  return QString::fromStdString(national);
}

QStringList regions() {
  std::set<std::string> supported;
  util().GetSupportedRegions(&supported);
  QStringList out;
  for (const std::string& code : supported) out << QString::fromStdString(code);
  return out;
}

QString regionName(const QString& regionCode) {
  const QLocale::Territory territory = QLocale::codeToTerritory(regionCode.toUpper());
  if (territory == QLocale::AnyTerritory) return regionCode.toUpper();
  return QLocale::territoryToString(territory);
}

}  // namespace PhoneNumberLibrary
