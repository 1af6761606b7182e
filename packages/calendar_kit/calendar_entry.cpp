/*
 * Two constant tables give a calendar entry its words and colours, with the enum value as the row
 * index. The source functions read one table and the answer functions the other, which is also
 * searched backwards to turn a wire value into an answer. An entry's own colours start from its
 * source, and cancellation overrides them.
 */
#include "calendar_kit/calendar_entry.h"

#include <array>

namespace {

struct SourceLook {
  const char* name;
  const char* labelKey;
  QRgb color;
  QRgb soft;
};

// The rows must stand in the order of CalendarSource: crm has the value 3 and so reads the fourth
// row. Each colour is 0xAARRGGBB with full alpha, which fromRgba keeps.
constexpr std::array<SourceLook, 5> kSources{{
    {"work", "calendar_work", 0xFFD92D50, 0xFFFCE4E9},
    {"personal", "calendar_personal", 0xFF2F6FED, 0xFFE3ECFD},
    {"birthdays", "calendar_birthdays", 0xFFE5A400, 0xFFFBF1D6},
    {"crm", "calendar_crm_meetings", 0xFF0F7B5F, 0xFFE3F1EC},
    {"team", "calendar_team", 0xFF7C3AED, 0xFFEFE7FD},
}};
constexpr QRgb kCanceledColor = 0xFF98A2B3;
constexpr QRgb kCanceledSoft = 0xFFF2F4F7;
constexpr QRgb kOnBirthday = 0xFF3A2A00;

// A source cast from a number outside 0 to 4 makes at() throw std::out_of_range instead of reading
// past the table.
const SourceLook& look(CalendarSource source) { return kSources.at(std::size_t(source)); }

struct RsvpWords {
  const char* value;
  const char* labelKey;
};
constexpr std::array<RsvpWords, 3> kAnswers{{{"accepted", "calendar_rsvp_going"},
                                             {"tentative", "calendar_rsvp_maybe"},
                                             {"declined", "calendar_rsvp_not_going"}}};

}  // namespace

QString calendarViewName(CalendarView view) {
  // In the order of CalendarView, so week, with value 1, gives "CalendarView.week".
  static const char* names[] = {"month", "week", "day"};
  return QStringLiteral("CalendarView.") + QLatin1String(names[int(view)]);
}

QString calendarSourceName(CalendarSource source) {
  return QStringLiteral("CalendarSource.") + QLatin1String(look(source).name);
}
QString calendarSourceLabelKey(CalendarSource source) {
  return QLatin1String(look(source).labelKey);
}
QColor calendarSourceColor(CalendarSource source) { return QColor::fromRgba(look(source).color); }
QColor calendarSourceSoft(CalendarSource source) { return QColor::fromRgba(look(source).soft); }

QString calendarRsvpValue(CalendarRsvp answer) {
  return QLatin1String(kAnswers.at(std::size_t(answer)).value);
}
QString calendarRsvpLabelKey(CalendarRsvp answer) {
  return QLatin1String(kAnswers.at(std::size_t(answer)).labelKey);
}
// The match is exact and case-sensitive: "tentative" is found at index 1 and becomes
// CalendarRsvp(1), while an empty or unknown text gives no answer.
std::optional<CalendarRsvp> calendarRsvpFromValue(const QString& value) {
  for (std::size_t i = 0; i < kAnswers.size(); ++i)
    if (value == QLatin1String(kAnswers.at(i).value)) return CalendarRsvp(i);
  return std::nullopt;
}

QColor CalendarEntryViewItem::color() const {
  return isCanceled ? QColor::fromRgba(kCanceledColor) : calendarSourceColor(source);
}
QColor CalendarEntryViewItem::soft() const {
  return isCanceled ? QColor::fromRgba(kCanceledSoft) : calendarSourceSoft(source);
}
// A canceled birthday goes back to white, because color() then no longer returns the birthday
// colour.
QColor CalendarEntryViewItem::onColor() const {
  return source == CalendarSource::birthdays && !isCanceled ? QColor::fromRgba(kOnBirthday)
                                                            : QColor(Qt::white);
}
