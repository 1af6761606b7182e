/*
 * Both painters draw from the item's current size and the base's colour, and a colour change
 * schedules a repaint.
 */
#include "calendar_kit/calendar_painters.h"

#include <QPainter>
#include <QPainterPath>

CalendarColourPainter::CalendarColourPainter(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
}

void CalendarColourPainter::setColor(const QColor& color) {
  // An equal colour stops here, so a repeated assignment causes neither a signal nor a repaint.
  if (color_ == color) return;
  color_ = color;
  emit colorChanged();
  update();
}

void CalendarStripesPainter::paint(QPainter* painter) {
  const double w = width(), h = height();
  painter->fillRect(QRectF(0, 0, w, h), Qt::white);
  // The stripes start left of the item and run past its right edge, so they are clipped to it.
  painter->setClipRect(QRectF(0, 0, w, h));
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(QPen(color(), 6));
  // Parallel stripes rising to the right at 45 degrees, 12 apart.
  for (double x = -h; x < w + h; x += 12) painter->drawLine(QPointF(x, h), QPointF(x + h, 0));
}

void CalendarRingPainter::paint(QPainter* painter) {
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(QPen(color(), 1.5));
  painter->setBrush(Qt::NoBrush);
  // Inset by half the 1.5 pen width, which keeps the whole stroke inside the item.
  painter->drawRoundedRect(QRectF(0, 0, width(), height()).adjusted(0.75, 0.75, -0.75, -0.75), 5,
                           5);
}

#include "moc_calendar_painters.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
