#pragma once
// The office's dashed outline: a 1-wide stroke around its area, a rounded rectangle inset by 0.5
// with the corner radius less 0.5; whole when solid, else dashes 3 long starting every 6 along
// each contour from its start, the last one cut at the contour's end. Free seats, empty places and
// empty blocks draw their edges with it. It repaints only when its colour, radius or solid flag
// changes (or its size), into pictures that become the outline's textures and are then let go: a
// painted item would keep a picture twice over, with a paint engine, for each of the many seats
// (the software renderer keeps its textures in memory). The pictures are the four bands along the
// edges, as thick as a corner reaches, not the whole area, most of which a stroke leaves empty.
#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QList>
#include <QQuickItem>

// The dashes along a contour `length` long: (start, end) pairs.
QList<std::pair<double, double>> officeDashes(double length);

class OfficeDashedOutline : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
  Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY changed)
  Q_PROPERTY(bool solid READ solid WRITE setSolid NOTIFY changed)
  // How many times the outline was painted (the repaint rule is observable).
  Q_PROPERTY(int paints READ paints NOTIFY painted)

public:
  explicit OfficeDashedOutline(QQuickItem* parent = nullptr);
  QColor color() const { return color_; }
  void setColor(const QColor& color);
  double radius() const { return radius_; }
  void setRadius(double radius);
  bool solid() const { return solid_; }
  void setSolid(bool solid);
  int paints() const { return paints_; }

  // Draws the outline on `painter`, over a box of the item's size.
  void paint(QPainter* painter);

protected:
  QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

signals:
  void changed();
  void painted();

private:
  // The parts of the item's area the stroke crosses, each drawn into a texture of its own.
  QList<QRectF> bands() const;

  QColor color_ = Qt::black;
  double radius_ = 0;
  bool solid_ = false;
  int paints_ = 0;
  // Whether the texture no longer shows the outline's look or size.
  bool stale_ = true;
};
