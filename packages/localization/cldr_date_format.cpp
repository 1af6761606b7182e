#include "localization/cldr_date_format.h"

#include "localization/translations.h"

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>

namespace {
icu::UnicodeString toIcu(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), int32_t(text.size())};
}
QString fromIcu(const icu::UnicodeString& text) {
  return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}
}  // namespace

QString formatDatePattern(const QDateTime& date, const QString& pattern, const QString& language) {
  if (!date.isValid()) return {};
  const QString code = language.isEmpty() ? Translations::instance().language() : language;
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale locale(code.toLatin1().constData());
  icu::SimpleDateFormat format(toIcu(pattern), locale, status);
  if (U_FAILURE(status)) return {};
  // The date's own wall-clock time is written: ICU is told the zone offset the date carries.
  const int offsetMs = date.offsetFromUtc() * 1000;
  format.adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString(u"GMT")));
  icu::UnicodeString out;
  const auto when = UDate(date.toMSecsSinceEpoch() + offsetMs);
  format.format(when, out);
  return fromIcu(out);
}
