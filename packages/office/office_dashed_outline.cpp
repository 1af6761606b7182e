#include "office/office_dashed_outline.h"

#include <QPainter>
#include <QPainterPath>

QList<std::pair<double, double>> officeDashes(double length) {
  QList<std::pair<double, double>> dashes;
  for (double start = 0; start < length; start += 6)
    dashes.append({start, std::min(start + 3, length)});
  return dashes;
}

namespace {
// The part of a polyline between two distances from its start.
QPolygonF stretch(const QPolygonF& line, const QList<double>& at, double from, double to) {
  QPolygonF part;
  for (qsizetype i = 1; i < line.size(); ++i) {
    const double a = at[i - 1];
    const double b = at[i];
    if (b < from || a > to || b == a) continue;
    const QPointF p = line[i - 1];
    const QPointF q = line[i];
    auto point = [&](double d) { return p + (q - p) * ((std::clamp(d, a, b) - a) / (b - a)); };
    if (part.isEmpty()) part << point(from);
    part << point(to);
  }
  return part;
}
}  // namespace

OfficeDashedOutline::OfficeDashedOutline(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
}

void OfficeDashedOutline::setColor(const QColor& color) {
  if (color == color_) return;
  color_ = color;
  emit changed();
  update();
}

void OfficeDashedOutline::setRadius(double radius) {
  if (radius == radius_) return;
  radius_ = radius;
  emit changed();
  update();
}

void OfficeDashedOutline::setSolid(bool solid) {
  if (solid == solid_) return;
  solid_ = solid;
  emit changed();
  update();
}

void OfficeDashedOutline::paint(QPainter* painter) {
  ++paints_;
  emit painted();
  const QRectF box = QRectF(0, 0, width(), height()).adjusted(0.5, 0.5, -0.5, -0.5);
  if (box.width() <= 0 || box.height() <= 0) return;
  const double r = std::max(0.0, std::min(radius_ - 0.5, std::min(box.width(), box.height()) / 2));
  QPainterPath path;
  path.addRoundedRect(box, r, r);
  QPen pen(color_, 1);
  pen.setCapStyle(Qt::FlatCap);
  painter->setPen(pen);
  painter->setBrush(Qt::NoBrush);
  painter->setRenderHint(QPainter::Antialiasing);
  if (solid_) {
    painter->drawPath(path);
    return;
  }
  for (const QPolygonF& contour : path.toSubpathPolygons()) {
    QList<double> at{0};
    for (qsizetype i = 1; i < contour.size(); ++i)
      at << at.last() + QLineF(contour[i - 1], contour[i]).length();
    for (const auto& [from, to] : officeDashes(at.last()))
      painter->drawPolyline(stretch(contour, at, from, to));
  }
}

#include "moc_office_dashed_outline.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
