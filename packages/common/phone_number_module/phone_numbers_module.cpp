// The phone-number library behind the functions of common/phone_numbers.h, as a module of its own.
#include <phonenumbers/asyoutypeformatter.h>
#include <phonenumbers/phonenumberutil.h>

#include <QtGlobal>
#include <memory>
#include <set>

#include "common/phone_numbers.h"

using i18n::phonenumbers::AsYouTypeFormatter;
using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

namespace {
// The library owns this one shared instance, so callers must not delete it.
PhoneNumberUtil& util() { return *PhoneNumberUtil::GetInstance(); }

// The region only helps to read a text without a country code; the returned regionCode comes from
// the number itself and may differ from it. Being readable is not enough here: the number must
// also pass IsValidNumber.
std::optional<ParsedPhoneNumber> parse(const QString& text, const QString& regionCode) {
  PhoneNumber number;
  if (util().Parse(text.toStdString(), regionCode.toStdString(), &number) !=
      PhoneNumberUtil::NO_PARSING_ERROR)
    return std::nullopt;
  if (!util().IsValidNumber(number)) return std::nullopt;
  std::string e164, international, numberRegion;
  util().Format(number, PhoneNumberUtil::E164, &e164);
  util().Format(number, PhoneNumberUtil::INTERNATIONAL, &international);
  util().GetRegionCodeForNumber(number, &numberRegion);
  // "ZZ" is the library's code for an unknown region; callers expect an empty text instead.
  if (numberRegion == "ZZ") numberRegion.clear();
  return ParsedPhoneNumber{QString::fromStdString(e164), QString::fromStdString(international),
                           QString::fromStdString(numberRegion)};
}

// With "ZZ" as the region there is no default country, so a text without an international prefix
// fails to parse.
std::optional<QString> e164(const QString& text) {
  PhoneNumber number;
  if (util().Parse(text.toStdString(), "ZZ", &number) != PhoneNumberUtil::NO_PARSING_ERROR)
    return std::nullopt;
  std::string formatted;
  util().Format(number, PhoneNumberUtil::E164, &formatted);
  return QString::fromStdString(formatted);
}

QString formatAsYouType(const QString& text, const QString& regionCode) {
  // The formatter is owned by the caller and accumulates digits, so each call starts a fresh one.
  std::unique_ptr<AsYouTypeFormatter> formatter(
      util().GetAsYouTypeFormatter(regionCode.toStdString()));
  std::string result;
  bool any = false;
  // Only ASCII digits are fed, plus a "+" that comes before them: "+1 (65" feeds +, 1, 6, 5. Each
  // InputDigit replaces `result` with the whole text so far; with no digits it stays empty.
  for (const QChar c : text) {
    const bool plus = c == u'+' && !any;
    if (!plus && !(c >= u'0' && c <= u'9')) continue;
    formatter->InputDigit(static_cast<char32_t>(c.unicode()), &result);
    any = true;
  }
  return QString::fromStdString(result);
}

// The library gives 0 for a region it does not know.
int callingCode(const QString& regionCode) {
  return util().GetCountryCodeForRegion(regionCode.toStdString());
}

QString exampleNumber(const QString& regionCode) {
  PhoneNumber number;
  if (!util().GetExampleNumberForType(regionCode.toStdString(), PhoneNumberUtil::MOBILE, &number))
    return {};
  std::string national;
  util().Format(number, PhoneNumberUtil::NATIONAL, &national);
  return QString::fromStdString(national);
}

QStringList regions() {
  std::set<std::string> supported;
  util().GetSupportedRegions(&supported);
  QStringList out;
  // std::set iterates in ascending order, so the codes come out alphabetically.
  for (const std::string& code : supported) out << QString::fromStdString(code);
  return out;
}

// The initialisers are positional and must follow the field order of PhoneNumberFunctions.
constexpr PhoneNumberFunctions kFunctions{parse,       e164,          formatAsYouType,
                                          callingCode, exampleNumber, regions};
}  // namespace

// C linkage keeps the symbol unmangled, so it can be resolved by the text in kPhoneNumbersEntry;
// rename both together.
extern "C" Q_DECL_EXPORT const PhoneNumberFunctions* tarvoPhoneNumbers() { return &kFunctions; }
