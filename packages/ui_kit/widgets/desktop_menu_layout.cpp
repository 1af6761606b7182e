/*
 * Places menus by plain arithmetic on rectangles and sizes, and hands QML the same object that C++
 * reaches through instance().
 */
#include "ui_kit/widgets/desktop_menu_layout.h"
#include <QJSEngine>

DesktopMenuLayout& DesktopMenuLayout::instance() {
  static DesktopMenuLayout* layout = new DesktopMenuLayout;
  return *layout;
}

QPointF DesktopMenuLayout::actionMenuPosition(QRectF anchor, QSizeF card, QSizeF area,
                                              bool alignEnd) {
  constexpr qreal margin = 8, gap = 6;
  qreal y = anchor.bottom() + gap;
  // With an area 600 high, a card of 200 and an anchor ending at 420, y is 426; 626 passes 592, so
  // the card flips above.
  if (y + card.height() > area.height() - margin) y = anchor.top() - gap - card.height();
  qreal x = alignEnd ? anchor.right() - card.width() : anchor.left();
  const qreal maxX = area.width() - card.width() - margin;
  const qreal maxY = area.height() - card.height() - margin;
  // The margin is applied last, so a card too big for the area keeps its left and top edges at 8
  // and overflows the far side.
  x = qMax(margin, qMin(x, maxX));
  y = qMax(margin, qMin(y, maxY));
  return {x, y};
}

QPointF DesktopMenuLayout::subMenuPosition(QRectF row, qreal windowWidth, qreal subMenuWidth) {
  if (row.right() + 6 + 4 + subMenuWidth <= windowWidth) return {row.right() + 10, row.top() - 6};
  return {row.left() - 10 - subMenuWidth, row.top() - 6};
}

DesktopMenuLayout* DesktopMenuLayout::create(QQmlEngine*, QJSEngine*) {
  DesktopMenuLayout* shared = &DesktopMenuLayout::instance();
  QJSEngine::setObjectOwnership(shared, QJSEngine::CppOwnership);
  return shared;
}

#include "moc_desktop_menu_layout.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
