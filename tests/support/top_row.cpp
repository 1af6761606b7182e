/*
 * Compares the shown items by position in content coordinates, the same ones contentY is given in.
 */
#include "support/top_row.h"

#include <QQuickItem>

#include "support/qml_view.h"

QQuickItem* topRow(QQuickItem* view, const QString& prefix) {
  auto* content = view ? view->property("contentItem").value<QQuickItem*>() : nullptr;
  if (!content) return nullptr;
  const double top = view->property("contentY").toDouble();
  QQuickItem* best = nullptr;
  double bestY = 0;
  for (QQuickItem* at : QmlView::shownItems(content)) {
    if (!at->objectName().startsWith(prefix)) continue;
    const double y = at->mapToItem(content, QPointF(0, 0)).y();
    // Half a unit absorbs rounding: with top 100, a row ending at 100.4 is skipped, one ending at
    // 101 counts.
    if (y + at->height() <= top + 0.5) continue;  // scrolled past
    if (!best || y < bestY) {
      best = at;
      bestY = y;
    }
  }
  return best;
}
