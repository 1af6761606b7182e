/*
 * Turns widths, heights, counts and names into the numbers, cells, texts and colours of the office
 * page. The page width loses its margins to become the content width, which decides the columns
 * and the box that masonry fills. The helpers for people and offices return changed copies and
 * leave the snapshot as it was.
 */
#include "office_layout.h"

#include "ui_kit/widgets/form_kit.h"

#include <QEasingCurve>
#include <algorithm>
#include <array>
#include <cmath>

namespace office_layout {

double sideMargin(double available) { return available >= 600 ? 32 : 16; }

// The cap is reached at 1280, since 1280 - 64 = 1216.
double contentWidth(double available) {
  return std::min(available - 2 * sideMargin(available), kMaxContent);
}

bool asideBeside(double content) { return content >= kAsideBreak; }

int roomColumns(double content) {
  return std::clamp(int(std::floor((content + kGap) / 290)), 1, 3);
}

// With two or more columns the box fits cards of exactly 280: a content of 1000 makes three
// columns and a box of 860, and masonry gets (860 - 20) / 3 = 280 back.
double roomBoxWidth(double content) {
  const int c = roomColumns(content);
  return c == 1 ? content : c * 280 + (c - 1) * kGap;
}

int officeColumns(double content) { return std::max(1, int(std::floor((content + kGap) / 186))); }

MasonryPlacement masonry(const QList<double>& heights, int columns, double width) {
  const int n = std::max(columns, 1);
  MasonryPlacement out;
  out.childWidth = std::max(0.0, (width - (n - 1) * kGap) / n);
  QList<double> columnHeights(n, 0.0);
  for (double h : heights) {
    int chosen = 0;
    // Heights 100, 50 and 30 in two columns: the third goes right, where the column stands at 60
    // against 110.
    for (int i = 1; i < n; ++i)
      if (columnHeights[i] < columnHeights[chosen] - 0.5) chosen = i;
    out.offsets << QPointF(chosen * (out.childWidth + kGap), columnHeights[chosen]);
    columnHeights[chosen] += h + kGap;
  }
  // Every filled column ends in a gap with no card below it, which comes off here.
  if (!heights.isEmpty())
    out.height = *std::max_element(columnHeights.begin(), columnHeights.end()) - kGap;
  return out;
}

QList<DeskCell> deskCells(int desks) {
  const int shown = std::min(desks, 12);
  const int rest = desks - shown;
  // Rounds up to whole rows: 8 desks make 12 cells, the last 4 empty.
  const int cellCount = (shown + 5) / 6 * 6;
  QList<DeskCell> cells;
  for (int i = 0; i < cellCount; ++i) {
    DeskCell cell;
    if (i < shown) cell.desk = i;
    // The last shown cell gives its own desk up to the label, hence rest + 1: with 14 desks, "+3"
    // stands for desks 11, 12 and 13.
    if (rest > 0 && i == shown - 1) {
      cell.desk = -1;
      cell.overflow = QStringLiteral("+") + QString::number(rest + 1);
    }
    cells << cell;
  }
  return cells;
}

QString clockText(qint64 seconds) {
  // Truncating division, with the seconds taken modulo 60 into 0..59.
  const qint64 minutes = seconds / 60;
  const qint64 rest = ((seconds % 60) + 60) % 60;
  return QStringLiteral("%1:%2")
      .arg(minutes, 2, 10, QLatin1Char('0'))
      .arg(rest, 2, 10, QLatin1Char('0'));
}

namespace {
QEasingCurve cubic(QPointF first, QPointF second) {
  QEasingCurve curve(QEasingCurve::BezierSpline);
  curve.addCubicBezierSegment(first, second, QPointF(1, 1));
  return curve;
}
}  // namespace

double ease(double x) {
  static const QEasingCurve curve = cubic({0.42, 0}, {0.58, 1});
  return curve.valueForProgress(std::clamp(x, 0.0, 1.0));
}

double easeOut(double x) {
  static const QEasingCurve curve = cubic({0, 0}, {0.58, 1});
  return curve.valueForProgress(std::clamp(x, 0.0, 1.0));
}

QString initials(const QString& name) {
  const QString out = FormKit::initials(name);
  return out.isEmpty() ? QStringLiteral("?") : out;
}

QColor tintOf(const QString& name) {
  static constexpr std::array<QRgb, 7> kTints{0xFF0F766E, 0xFF7C3AED, 0xFFD97706, 0xFF2563EB,
                                              0xFFDC2626, 0xFF0E9F6E, 0xFF5B6675};
  quint32 h = 0;
  // Unsigned arithmetic wraps on long names. "Bo" gives 66 * 31 + 111 = 2157, and 2157 % 7 = 1
  // picks the second colour.
  for (const QChar c : name) h = h * 31u + c.unicode();
  return QColor::fromRgba(kTints[h % kTints.size()]);
}

QList<OfficePersonEntity> presentWith(const OfficeRoomEntity& room,
                                      const std::optional<OfficePersonEntity>& me) {
  QList<OfficePersonEntity> people = room.present.toList();
  if (me && std::none_of(people.begin(), people.end(),
                         [&](const OfficePersonEntity& p) { return p.id == me->id; }))
    people << *me;
  return people;
}

OfficeEntity withMeAway(const OfficeEntity& office, const std::optional<QString>& hereRoomId,
                        const OfficeLobbyEntity& lobby) {
  if (!office.mine || !hereRoomId || office.status == OfficeStatus::away) return office;
  OfficeEntity away = office;
  away.status = OfficeStatus::away;
  // The knocker is kept, so a knock at the empty office still shows.
  away.occupant.reset();
  away.visitor.reset();
  away.where = QStringLiteral("Elsewhere");
  for (const auto& room : lobby.rooms)
    if (room.id == *hereRoomId) away.where = QStringLiteral("In ") + room.name;
  return away;
}

ReceptionPlaces receptionPlaces(int people, int capacity) {
  ReceptionPlaces p;
  p.shown = std::min(people, 6);
  p.free = std::max(0, std::min(capacity, 6) - p.shown);
  // Four people with a capacity of ten give 4 shown, 2 free and 4 remaining. More people than
  // capacity can make this negative, so test for > 0.
  p.remaining = capacity - p.shown - p.free;
  return p;
}

}  // namespace office_layout
