#pragma once
// The office page's measures and small rules, as plain functions so the page and its tests share
// them: margins and columns for a width, the masonry placement of the room cards, the desk map
// of a floor card, the running time of a call, initials and the colour of a name.
#include "office_domain/entities/office_entities.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>

namespace office_layout {

constexpr double kGap = 10;
constexpr double kMaxContent = 1216;
constexpr double kAsideWidth = 232;
constexpr double kAsideBreak = 968;

// 32 from an available width of 600 on, else 16.
double sideMargin(double available);
// The available width less both margins, at most 1216.
double contentWidth(double available);
// The floor list stands beside the main column from a content width of 968 on, else below.
bool asideBeside(double content);
// Room card columns: floor((w + 10) / 290) within 1..3; their box: w for one column, else
// columns × 280 + gaps.
int roomColumns(double content);
double roomBoxWidth(double content);
// Office card columns: floor((w + 10) / 186), at least 1.
int officeColumns(double content);

struct MasonryPlacement {
  QList<QPointF> offsets;
  double childWidth = 0;
  double height = 0;
};
// Children (by height) go, in order, to the lowest column; a column further right wins only when
// it is lower by more than 0.5, so near-ties go left.
MasonryPlacement masonry(const QList<double>& heights, int columns, double width);

// One cell of a floor card's desk map: a desk (index into the floor's desks), the overflow label
// ("+N") or an empty slot; rows of six.
struct DeskCell {
  int desk = -1;     // -1: no desk in this cell
  QString overflow;  // "+N" on the twelfth cell when more desks than cells
};
QList<DeskCell> deskCells(int desks);

// "MM:SS" of whole elapsed seconds, minutes unbounded; negative times count from the minute's end.
QString clockText(qint64 seconds);

// The decorations' easing, both clamping their argument to 0..1: `ease` is the ease-in-out cubic
// (0.42, 0, 0.58, 1), `easeOut` the ease-out cubic (0, 0, 0.58, 1).
double ease(double x);
double easeOut(double x);

// At most two upper-case first letters of the first two words, or "?".
QString initials(const QString& name);
// The colour of a name: a 31-multiplier hash of its UTF-16 units over seven colours.
QColor tintOf(const QString& name);

// The room's people, with `me` added last when given and not listed.
QList<OfficePersonEntity> presentWith(const OfficeRoomEntity& room,
                                      const std::optional<OfficePersonEntity>& me);

// The member's own office while they sit in a room (`hereRoomId`): shown away, "In <room>" or
// "Elsewhere"; every other office unchanged.
OfficeEntity withMeAway(const OfficeEntity& office, const std::optional<QString>& hereRoomId,
                        const OfficeLobbyEntity& lobby);

// The reception's free places: avatars shown, free seats and the "+N" remainder.
struct ReceptionPlaces {
  int shown = 0;
  int free = 0;
  int remaining = 0;
};
ReceptionPlaces receptionPlaces(int people, int capacity);

}  // namespace office_layout
