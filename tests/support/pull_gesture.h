#pragma once
// A person's pull-to-refresh on a list or scrolling page drawn by `QmlView`, and what the kit's
// refresh header says meanwhile.
#include <QCoreApplication>
#include <QPoint>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <functional>

#include "support/qml_view.h"

// Pressed `from` px below the top of `item`, moved down `by` pixels 8 at a time, `whilePulled`
// looked at with the finger still down, then let go.
inline void pullDown(QmlView& view, QQuickItem* item, int by,
                     const std::function<void()>& whilePulled = {}, int from = 40) {
  view.settle();
  const QPoint start = item->mapToScene(QPointF(item->width() / 2, from)).toPoint();
  QTest::mousePress(view.window(), Qt::LeftButton, {}, start);
  for (int dy = 8; dy <= by; dy += 8) QTest::mouseMove(view.window(), start + QPoint(0, dy));
  view.settle();
  if (whilePulled) whilePulled();
  QTest::mouseRelease(view.window(), Qt::LeftButton, {}, start + QPoint(0, by));
  QCoreApplication::processEvents();
}

// The text of the refresh header inside `item`.
inline QString refreshHeaderText(QQuickItem* item) {
  auto* text = item->findChild<QQuickItem*>(QStringLiteral("refreshText"));
  return text ? text->property("text").toString() : QStringLiteral("(no refresh header)");
}

// The refresh header inside `item`, or null.
inline QQuickItem* refreshHeader(QQuickItem* item) {
  return item->findChild<QQuickItem*>(QStringLiteral("pullToRefresh"));
}
