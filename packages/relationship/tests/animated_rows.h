#pragma once
// Whether every row of one of the kit's animated lists has come to rest: full size, fully shown
// and at the height its content asks for (a row whose height changed slides to it), as a member
// sees it before tapping into it.
#include <QQuickItem>

inline bool rowsAtRest(QQuickItem* list) {
  if (!list) return false;
  auto* content = list->property("contentItem").value<QQuickItem*>();
  if (!content) return false;
  for (QQuickItem* row : content->childItems()) {
    if (row->metaObject()->indexOfProperty("sizeFactor") < 0) continue;
    if (row->property("sizeFactor").toReal() < 1 || row->opacity() < 1) return false;
    if (!qFuzzyCompare(row->height() + 1, row->property("rowHeight").toReal() + 1)) return false;
  }
  return true;
}
