#pragma once
// Dates written with the standard (CLDR) pattern letters ("HH:mm", "EEE", "d MMM", "LLLL y",
// "EEEE, d MMMM"...) in a language's own words, through ICU. QLocale's format strings do not know
// these letters (stand-alone months, "EEEE" and the like), so every screen that is given such a
// pattern formats through here.
#include <QDateTime>
#include <QString>

// `date` in its own time zone written by `pattern` in `language` (a language code such as "en",
// "ro", "ru"; the current interface language when empty). The empty text for an invalid date.
QString formatDatePattern(const QDateTime& date, const QString& pattern,
                          const QString& language = {});
