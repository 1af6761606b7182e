#pragma once
// The row of a scroll view (a ListView or another Flickable) at the top of its viewport, for tests
// of lists that keep their place while their rows change.
#include <QString>

class QQuickItem;

// The shown item under the view's content whose objectName starts with `prefix` and that reaches
// furthest up while still reaching below the view's top edge. Null when none is shown.
QQuickItem* topRow(QQuickItem* view, const QString& prefix);
