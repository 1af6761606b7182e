/*
 * Draws the fill first and the dashed outline over it, from four stored values. Each setter
 * ignores a value equal to the stored one, and otherwise stores it, emits the shared changed()
 * signal and calls update(), which schedules the next paint().
 */
#include "ui_kit/widgets/mini_app/dashed_border_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

DashedBorderPainter::DashedBorderPainter(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
}

void DashedBorderPainter::setDashColor(const QColor& c) {
  if (c == dashColor_) return;
  dashColor_ = c;
  emit changed();
  update();
}
void DashedBorderPainter::setRadius(qreal r) {
  if (qFuzzyCompare(r, radius_)) return;
  radius_ = r;
  emit changed();
  update();
}
void DashedBorderPainter::setFillColor(const QColor& c) {
  if (c == fillColor_) return;
  fillColor_ = c;
  emit changed();
  update();
}

void DashedBorderPainter::setLineWidth(qreal width) {
  // paint() divides the dash lengths by the width, so zero and negative widths are refused and the
  // old one stays.
  if (width <= 0 || qFuzzyCompare(width, lineWidth_)) return;
  lineWidth_ = width;
  emit changed();
  update();
}

void DashedBorderPainter::paint(QPainter* painter) {
  const qreal stroke = lineWidth_;
  painter->setRenderHint(QPainter::Antialiasing);
  const QRectF area(0, 0, width(), height());
  if (fillColor_.alpha() > 0) {
    QPainterPath fill;
    fill.addRoundedRect(area, radius_, radius_);
    painter->fillPath(fill, fillColor_);
  }
  QPen pen(dashColor_, stroke);
  // A dash pattern is measured in pen widths: 5 on, 4 off.
  pen.setDashPattern({5 / stroke, 4 / stroke});
  pen.setDashOffset(0);
  // Flat caps keep the dash lengths exact; square caps at a width of 1.5 would stretch a dash of 5
  // to 6.5 and shrink the gap to 2.5.
  pen.setCapStyle(Qt::FlatCap);
  painter->setPen(pen);
  painter->setBrush(Qt::NoBrush);
  // A pen is centred on its path, so the path moves in by half the width: at 1.5, an item 100 wide
  // has its outline from 0.75 to 99.25 and nothing is cut off.
  const QRectF inner = area.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
  painter->drawRoundedRect(inner, radius_, radius_);
}

#include "moc_dashed_border_painter.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
