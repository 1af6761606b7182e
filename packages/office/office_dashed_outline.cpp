#include "office/office_dashed_outline.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>

#include <cmath>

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

OfficeDashedOutline::OfficeDashedOutline(QQuickItem* parent) : QQuickItem(parent) {
  setFlag(ItemHasContents);
  setAntialiasing(true);
}

void OfficeDashedOutline::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickItem::geometryChange(newGeometry, oldGeometry);
  if (newGeometry.size() != oldGeometry.size()) {
    stale_ = true;
    update();
  }
}

QList<QRectF> OfficeDashedOutline::bands() const {
  // As thick as a corner's arc reaches in from either edge, and a pixel more for its smoothing.
  const double thick = std::ceil(std::max(radius_, 1.0)) + 1;
  const double w = width();
  const double h = height();
  if (2 * thick >= w || 2 * thick >= h) return {QRectF(0, 0, w, h)};
  return {QRectF(0, 0, w, thick), QRectF(0, h - thick, w, thick),
          QRectF(0, thick, thick, h - 2 * thick), QRectF(w - thick, thick, thick, h - 2 * thick)};
}

QSGNode* OfficeDashedOutline::updatePaintNode(QSGNode* node, UpdatePaintNodeData*) {
  const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1;
  if ((size() * ratio).toSize().isEmpty() || !window()) {
    delete node;
    return nullptr;
  }
  if (!node) {
    node = new QSGNode;
    stale_ = true;
  }
  if (stale_) {
    ++paints_;
    emit painted();
    const QList<QRectF> parts = bands();
    // The bands' nodes are kept, each given its new texture: a node taken out and another put
    // in its place in one update left the software renderer drawing nothing there.
    while (node->childCount() > parts.size()) {
      QSGNode* extra = node->lastChild();
      node->removeChildNode(extra);
      delete extra;
    }
    for (qsizetype i = 0; i < parts.size(); ++i) {
      const QRectF& band = parts[i];
      QImage picture((band.size() * ratio).toSize().expandedTo(QSize(1, 1)),
                     QImage::Format_ARGB32_Premultiplied);
      picture.setDevicePixelRatio(ratio);
      picture.fill(Qt::transparent);
      {
        QPainter painter(&picture);
        painter.translate(-band.topLeft());
        paint(&painter);
      }
      auto* image = static_cast<QSGImageNode*>(node->childAtIndex(int(i)));
      if (!image) {
        image = window()->createImageNode();
        image->setOwnsTexture(true);
        image->setFiltering(QSGTexture::Linear);
        node->appendChildNode(image);
      }
      // The window's texture takes its own copy; this picture and its painter go now.
      image->setTexture(
          window()->createTextureFromImage(picture, QQuickWindow::TextureHasAlphaChannel));
      image->setRect(band);
    }
    stale_ = false;
  }
  return node;
}

void OfficeDashedOutline::setColor(const QColor& color) {
  if (color == color_) return;
  color_ = color;
  stale_ = true;
  emit changed();
  update();
}

void OfficeDashedOutline::setRadius(double radius) {
  if (radius == radius_) return;
  radius_ = radius;
  stale_ = true;
  emit changed();
  update();
}

void OfficeDashedOutline::setSolid(bool solid) {
  if (solid == solid_) return;
  solid_ = solid;
  stale_ = true;
  emit changed();
  update();
}

void OfficeDashedOutline::paint(QPainter* painter) {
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
