/*
 * Builds the bracket shape by cutting a centred window and two crossing bands out of a rounded
 * rectangle, then fills it in translucent white. Changing a dimension property triggers a repaint,
 * which builds the path anew from the current fields.
 */
#include "ui_kit/scanner/scanner_corners.h"

#include <QPainter>

QPainterPath scannerCornersPath(QSizeF canvas, qreal w, qreal h, qreal t, qreal g, qreal q,
                                qreal scale) {
  const QPointF c(canvas.width() / 2, canvas.height() / 2);
  QPainterPath outer;
  outer.addRoundedRect(QRectF(c.x() - w / 2, c.y() - h / 2, w, h), 12 * scale, 12 * scale);
  QPainterPath cut;
  cut.addRoundedRect(QRectF(c.x() - (w - 2 * t) / 2, c.y() - (h - 2 * t) / 2, w - 2 * t, h - 2 * t),
                     10 * scale, 10 * scale);
  QPainterPath vertical;
  // Runs the full canvas height to open both the top and bottom edges. With w 200 and q 40 the
  // band is 160 wide, leaving 20 at each corner.
  vertical.addRect(QRectF(c.x() - (w - q) / 2, 0, w - q, canvas.height()));
  QPainterPath horizontal;
  horizontal.addRect(QRectF(0, c.y() - (h - g) / 2, canvas.width(), h - g));
  return outer.subtracted(cut.united(vertical).united(horizontal));
}

ScannerCorners::ScannerCorners(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  connect(this, &ScannerCorners::shapeChanged, this, [this] { update(); });
}

void ScannerCorners::paint(QPainter* painter) {
  painter->setRenderHint(QPainter::Antialiasing);
  painter->fillPath(scannerCornersPath(size(), frameWidth_, frameHeight_, thickness_, sideSpan_,
                                       topSpan_, scale_),
                    QColor(255, 255, 255, 204));
}

#include "moc_scanner_corners.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
