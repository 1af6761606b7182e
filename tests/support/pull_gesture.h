#pragma once
// A person's pull-to-refresh on a list or scrolling page drawn by `QmlView`, and what the kit's
// refresh header says meanwhile.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QVariant>
#include <functional>

#include <gtest/gtest.h>

#include "support/async.h"
#include "support/qml_view.h"

// A person pulls a list once it has come to rest: a sheet still sliding in carries the list away
// under the finger, and rows still growing in move the list's bounds under it, so the pull falls
// short. At rest means where it was, as large and with as much content, over two frames drawn
// since, or, once nothing has been drawn for half a second (nothing moves, so nothing asks for a
// frame), where it was for that long.
inline bool waitUntilAtRest(QmlView& view, QQuickItem* item) {
  int frames = 0;
  QElapsedTimer sinceFrame;
  sinceFrame.start();
  const QMetaObject::Connection counting =
      QObject::connect(view.window(), &QQuickWindow::frameSwapped, [&] {
        ++frames;
        sinceFrame.restart();
      });
  QPointF last(-1e9, -1e9);
  QSizeF lastSize;
  QVariant lastContent;
  int framesThere = 0;
  QElapsedTimer there;
  const bool still = waitUntil(
      [&] {
        view.settle();
        const QPointF at = item->mapToScene(QPointF(0, 0));
        const QSizeF size = item->size();
        const QVariant content = item->property("contentHeight");
        if (at != last || size != lastSize || content != lastContent || !item->isVisible()) {
          last = at;
          lastSize = size;
          lastContent = content;
          framesThere = frames;
          there.start();
          return false;
        }
        return frames - framesThere >= 2 || (there.elapsed() >= 500 && sinceFrame.elapsed() >= 500);
      },
      10000);
  QObject::disconnect(counting);
  return still;
}

// Pressed `from` px below the top of `item` once it is at rest, moved down `by` pixels 8 at a
// time, `whilePulled` looked at with the finger still down, then let go.
inline void pullDown(QmlView& view, QQuickItem* item, int by,
                     const std::function<void()>& whilePulled = {}, int from = 40) {
  if (!waitUntilAtRest(view, item)) ADD_FAILURE() << "what is pulled never came to rest";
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
