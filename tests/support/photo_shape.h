#pragma once
// What a drawn photo shows where its shape cuts it: read from the window's pixels, as a person
// sees it, never from the item's properties.
#include <gtest/gtest.h>
#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <array>
#include <cmath>

#include "support/async.h"
#include "support/qml_view.h"

// The colour the window shows at a point of `item` (in the item's own units): the pixel that
// holds the point.
inline QColor pixelOf(QmlView& view, QQuickItem* item, QPointF at) {
  const QImage shot = view.window()->grabWindow();
  const QPointF p = item->mapToScene(at) * shot.devicePixelRatio();
  return shot.pixelColor(QPoint(int(std::floor(p.x())), int(std::floor(p.y()))));
}

// Once `photo` shows `picture` in its middle: whether each corner of its box is cut with its radius
// (top left, top right, bottom right, bottom left, in the item's units): just inside the corner
// what lies behind shows, a little further in along the diagonal the picture does.
inline ::testing::AssertionResult isCutToItsCorners(QmlView& view, QQuickItem* item,
                                                    std::array<qreal, 4> radii,
                                                    const QColor& picture) {
  const QPointer<QQuickItem> photo(item);
  if (!photo) return ::testing::AssertionFailure() << "no photo";
  const qreal w = photo->width();
  const qreal h = photo->height();
  if (!waitUntil([&] {
        return photo && photo->isVisible() &&
               pixelOf(view, photo, QPointF(w / 2, h / 2)) == picture;
      }))
    return ::testing::AssertionFailure() << "the picture never showed in its middle";
  view.settle();
  if (!photo) return ::testing::AssertionFailure() << "the photo was made again meanwhile";
  // Each corner's point of the box and the way into the box from it.
  const std::array<QPointF, 4> corners{QPointF(0, 0), QPointF(w, 0), QPointF(w, h), QPointF(0, h)};
  const std::array<QPointF, 4> inward{QPointF(1, 1), QPointF(-1, 1), QPointF(-1, -1),
                                      QPointF(1, -1)};
  for (size_t i = 0; i < 4; ++i) {
    const qreal r = radii[i];
    // The pixel one in from the corner: outside any arc of 7 units or more, inside one of 2.5 or
    // less.
    const QPointF cut = corners[i] + inward[i] * 1.5;
    // Along the diagonal, well inside the arc (0.3 of the radius from its centre).
    const QPointF kept = corners[i] + inward[i] * std::max<qreal>(r * 0.8, 2.5);
    const QColor atCut = pixelOf(view, photo, cut);
    if (r >= 7 && atCut == picture)
      return ::testing::AssertionFailure()
             << "the picture fills corner " << i << " at " << cut.x() << "," << cut.y();
    if (r <= 2.5 && atCut != picture)
      return ::testing::AssertionFailure()
             << "corner " << i << " is cut though its radius is " << r;
    if (pixelOf(view, photo, kept) != picture)
      return ::testing::AssertionFailure() << "the picture is missing inside corner " << i << " at "
                                           << kept.x() << "," << kept.y();
  }
  return ::testing::AssertionSuccess();
}
