#include "localization/cldr_date_format.h"

#include "localization/translations.h"

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <QHash>
#include <memory>

namespace {
icu::UnicodeString toIcu(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), int32_t(text.size())};
}
QString fromIcu(const icu::UnicodeString& text) {
  return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// Making an ICU formatter loads its locale's symbols and costs far more than formatting with it,
// and lists format the same few patterns for every row: formatters are kept per language and
// pattern (a handful in practice; the cache starts over past a bound).
icu::SimpleDateFormat* formatterFor(const QString& pattern, const QString& code) {
  constexpr qsizetype kMaxFormatters = 64;
  thread_local QHash<QString, std::shared_ptr<icu::SimpleDateFormat>> formatters;
  const QString key = code + QChar(u'\n') + pattern;
  if (auto found = formatters.constFind(key); found != formatters.constEnd()) return found->get();
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale locale(code.toLatin1().constData());
  auto format = std::make_shared<icu::SimpleDateFormat>(toIcu(pattern), locale, status);
  if (U_FAILURE(status)) return nullptr;
  // The date's own wall-clock time is written: the caller shifts it by its offset and ICU reads
  // it in GMT.
  format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString(u"GMT")));
  if (formatters.size() >= kMaxFormatters) formatters.clear();
  formatters.insert(key, format);
  return format.get();
}
}  // namespace

QString formatDatePattern(const QDateTime& date, const QString& pattern, const QString& language) {
  if (!date.isValid()) return {};
  const QString code = language.isEmpty() ? Translations::instance().language() : language;
  const icu::SimpleDateFormat* format = formatterFor(pattern, code);
  if (!format) return {};
  const int offsetMs = date.offsetFromUtc() * 1000;
  icu::UnicodeString out;
  const auto when = UDate(date.toMSecsSinceEpoch() + offsetMs);
  format->format(when, out);
  return fromIcu(out);
}
