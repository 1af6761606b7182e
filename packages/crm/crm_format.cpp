/*
 * Turns opportunity data and raw service texts into the strings, colours and comparisons that CRM
 * screens show. One table drives each sort's label, name, service key and direction, and both the
 * service ordering and the local comparison read its inverted flag, so the two agree. Amount texts
 * go through one parser shared by the value sort and the amount display. The current time is
 * passed in by the caller, so age, due and activity texts depend only on their arguments and the
 * local time zone.
 */
#include "crm/crm_format.h"

#include "localization/cldr_date_format.h"

#include <QRegularExpression>
#include <QUrl>
#include <charconv>
#include <cmath>

namespace {
struct SortInfo {
  CrmOpportunitySort sort;
  const char* name;
  const char* label;
  const char* key;
  // True where the shown quantity grows as the stored date gets older: a longer time in stage
  // means an earlier status_since.
  bool inverted;
};
// Rows must stand in the enum's declaration order, because sortInfo indexes by int(sort). A
// misplaced row would give another sort's label and key without any error.
constexpr SortInfo kSortInfo[] = {
    {CrmOpportunitySort::value, "value", "Value", "value", false},
    {CrmOpportunitySort::title, "title", "Title", "name", false},
    {CrmOpportunitySort::responsible, "responsible", "Responsible", "owner", false},
    {CrmOpportunitySort::inStage, "inStage", "In stage", "status_since", true},
    {CrmOpportunitySort::createdAt, "createdAt", "Created At", "created_at", false},
    {CrmOpportunitySort::modifiedAt, "modifiedAt", "Modified At", "modified_at", false},
};
const SortInfo& sortInfo(CrmOpportunitySort sort) { return kSortInfo[int(sort)]; }

// A missing key returns before the direction is looked at, so it goes last both ways; two missing
// keys tie.
template <class T>
int byValue(const std::optional<T>& x, const std::optional<T>& y, bool descending, bool inverted) {
  if (!x) return y ? 1 : 0;
  if (!y) return -1;
  const int c = *x < *y ? -1 : (*y < *x ? 1 : 0);
  // Equal flags keep the natural order. In stage, descending (true, true), puts the earliest entry
  // date and so the longest stay first; value, descending (true, false), flips the sign and puts
  // the largest first.
  return descending == inverted ? c : -c;
}

std::optional<double> decimalOf(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  bool ok = false;
  const double v = text->trimmed().toDouble(&ok);
  if (!ok) return std::nullopt;
  return v;
}
}  // namespace

QString crmSortLabel(CrmOpportunitySort sort) { return QLatin1String(sortInfo(sort).label); }
QString crmSortOrderingKey(CrmOpportunitySort sort) { return QLatin1String(sortInfo(sort).key); }
QString crmSortName(CrmOpportunitySort sort) { return QLatin1String(sortInfo(sort).name); }
QString enumText(CrmOpportunitySort sort) {
  return QStringLiteral("CrmOpportunitySort.") + crmSortName(sort);
}
// Inverse of crmSortName. The match is exact and case-sensitive, so "InStage" or the service key
// "status_since" gives none.
std::optional<CrmOpportunitySort> crmSortFromName(const QString& name) {
  for (const auto& info : kSortInfo)
    if (name == QLatin1String(info.name)) return info.sort;
  return std::nullopt;
}

QString crmSortOrdering(CrmOpportunitySort sort, bool descending) {
  // In stage, descending, gives "status_since" and ascending gives "-status_since"; value,
  // descending, gives "-value".
  const bool minus = sortInfo(sort).inverted ? !descending : descending;
  return (minus ? QStringLiteral("-") : QString()) + crmSortOrderingKey(sort);
}

int crmSortCompare(CrmOpportunitySort sort, const CrmOpportunityEntity& a,
                   const CrmOpportunityEntity& b, bool descending) {
  const bool inv = sortInfo(sort).inverted;
  switch (sort) {
    case CrmOpportunitySort::value:
      return byValue(decimalOf(a.value), decimalOf(b.value), descending, inv);
    case CrmOpportunitySort::title:
      // A title is never absent here, so an empty one sorts as the smallest text, first when
      // ascending, instead of going last.
      return byValue(std::optional<QString>(a.name.toLower()),
                     std::optional<QString>(b.name.toLower()), descending, inv);
    case CrmOpportunitySort::responsible: {
      auto key = [](const CrmOpportunityEntity& o) -> std::optional<QString> {
        // Only an opportunity without an owner goes last; an owner with an empty name sorts as an
        // empty text.
        if (!o.owner) return std::nullopt;
        return o.owner->name.toLower();
      };
      return byValue(key(a), key(b), descending, inv);
    }
    case CrmOpportunitySort::inStage:
      return byValue(a.stageEnteredAt, b.stageEnteredAt, descending, inv);
    case CrmOpportunitySort::createdAt:
      return byValue(a.createdAt, b.createdAt, descending, inv);
    case CrmOpportunitySort::modifiedAt:
      return byValue(a.modifiedAt, b.modifiedAt, descending, inv);
  }
  return 0;
}

std::optional<QColor> crmHexColor(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  QString rest = *text;
  const auto hash = rest.indexOf(QLatin1Char('#'));
  if (hash >= 0) rest.remove(hash, 1);
  // The length test also keeps out a trailing line break, which "$" in the pattern below would let
  // through.
  if (rest.size() != 6) return std::nullopt;
  // Only hexadecimal digits: toUInt alone would also take a sign or "0x".
  static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{6}$"));
  if (!hex.match(rest).hasMatch()) return std::nullopt;
  const uint n = rest.toUInt(nullptr, 16);
  // "FF8000" splits into 255, 128 and 0.
  return QColor::fromRgb((n >> 16) & 255, (n >> 8) & 255, n & 255);
}

QColor crmFallbackColor() { return QColor(0xFFB5BCC5); }
QColor crmColorOr(const std::optional<QString>& text) {
  return crmHexColor(text).value_or(crmFallbackColor());
}

QString crmAge(const QDateTime& since, const QDateTime& now) {
  // Full spans of 24 hours, not calendar days: 47 hours count as 1.
  const qint64 d = since.secsTo(now) / 86400;
  if (d < 1) return QStringLiteral("today");
  if (d < 14) return QString::number(d) + 'd';
  // Each larger unit starts at two: 14 days give "2w", 60 give "2mo" and 730 give "2y". Just below
  // the limits, 59 days give "8w" and 729 give "24mo".
  if (d < 60) return QString::number(d / 7) + 'w';
  if (d < 730) return QString::number(d / 30) + QStringLiteral("mo");
  return QString::number(d / 365) + 'y';
}

std::optional<QString> crmAmount(const std::optional<QString>& value,
                                 const std::optional<QString>& currency, const QLocale& locale) {
  const auto number = decimalOf(value);
  if (!number || *number == 0 || std::isnan(*number)) return std::nullopt;
  QLocale grouped = locale;
  grouped.setNumberOptions(grouped.numberOptions() & ~QLocale::OmitGroupSeparator);
  // The decimal pattern shows at most three fraction digits and no trailing zeros.
  QString text = grouped.toString(*number, 'f', 3);
  const QString point = grouped.decimalPoint();
  // Zeros are cut only behind a decimal point, where the loop must stop; otherwise 5000 would lose
  // its own zeros. In an English locale "1,234.500" becomes "1,234.5", and "5,000.000" becomes
  // "5,000." and then "5,000".
  if (text.contains(point)) {
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(point)) text.chop(point.size());
  }
  if (currency && !currency->isEmpty()) text += ' ' + *currency;
  return text;
}

QString crmCollapsedSpaces(const QString& text) {
  static const QRegularExpression runs(QStringLiteral("\\s+"));
  return QString(text).replace(runs, QStringLiteral(" ")).trimmed();
}

bool crmIsWebAddress(const std::optional<QString>& url) {
  if (!url) return false;
  const QUrl parsed(*url);
  const QString scheme = parsed.scheme().toLower();
  // The host test turns away addresses that have the right scheme but name no server.
  return parsed.isValid() && !parsed.host().isEmpty() &&
         (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QString crmMeetingLength(const QDateTime& start, const QDateTime& end) {
  // Seconds are dropped, so 119 seconds make "1 min". The minutes after the hours are not padded:
  // 65 minutes give "1 h 5".
  const qint64 minutes = start.secsTo(end) / 60;
  if (minutes < 60) return QString::number(minutes) + QStringLiteral(" min");
  const qint64 hours = minutes / 60, rest = minutes % 60;
  if (rest == 0) return QString::number(hours) + QStringLiteral(" h");
  return QString::number(hours) + QStringLiteral(" h ") + QString::number(rest);
}

CrmDueText crmDueText(const QDateTime& deadline, const QDateTime& now) {
  // Tested first, so a 23:59 deadline that has passed reads "Overdue", not "Today". A deadline
  // equal to now is not overdue yet.
  if (deadline < now) return {CrmDueKind::overdue, QStringLiteral("Overdue")};
  const QTime t = deadline.toLocalTime().time();
  if (t.hour() == 23 && t.minute() == 59) return {CrmDueKind::today, QStringLiteral("Today")};
  return {CrmDueKind::time, formatDatePattern(deadline.toLocalTime(), QStringLiteral("HH:mm"))};
}

QString crmActivityTime(const QDateTime& createdAt, const QDateTime& now) {
  const QDateTime local = createdAt.toLocalTime();
  // Calendar days, so a day of 23 or 25 hours still counts as one.
  const qint64 days = local.date().daysTo(now.toLocalTime().date());
  QString time = formatDatePattern(local, QStringLiteral("HH:mm"));
  // A date after today gives a negative count and shows the time alone, as today does.
  if (days <= 0) return time;
  if (days == 1) return QStringLiteral("Yesterday ") + time;
  // The year decides, not the distance: 30 December seen on 2 January carries its year.
  const bool thisYear = local.date().year() == now.toLocalTime().date().year();
  return formatDatePattern(local, thisYear ? QStringLiteral("d MMM") : QStringLiteral("d MMM y")) +
         ' ' + time;
}

QString crmStageKindWord(CrmStageKind kind) {
  switch (kind) {
    case CrmStageKind::open:
      return QStringLiteral("Open");
    case CrmStageKind::won:
      return QStringLiteral("Won");
    case CrmStageKind::lost:
      return QStringLiteral("Lost");
    case CrmStageKind::converted:
      return QStringLiteral("Converted");
  }
  return {};
}

// The probability is already in percent, not a fraction: 62.5 gives "63%".
QString crmStageLine(const CrmStageEntity& stage) {
  // Halves away from zero, as std::round does.
  return crmStageKindWord(stage.kind) + QStringLiteral(" · ") +
         QString::number(qint64(std::round(stage.probability))) + QStringLiteral("% probability");
}

QString crmShortNumber(double value) {
  // Below 1e15 the cast to qint64 is exact and in range; infinities and NaN must not reach it.
  // 1e15 itself goes to to_chars and gives "1e+15".
  if (std::isfinite(value) && value == std::round(value) && std::abs(value) < 1e15)
    return QString::number(qint64(value));
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminator, so the length comes from the returned end pointer.
  return QString::fromLatin1(buffer, result.ptr - buffer);
}
