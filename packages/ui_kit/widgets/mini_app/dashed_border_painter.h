#pragma once
// Paints a rounded rectangle (optionally filled) with a dashed outline, 1.5 wide unless `lineWidth`
// says otherwise: dashes of 5 with gaps of 4 from the start of the outline.
#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QQuickPaintedItem>

class DashedBorderPainter : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor dashColor READ dashColor WRITE setDashColor NOTIFY changed)
  Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY changed)
  Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor NOTIFY changed)
  Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY changed)

public:
  explicit DashedBorderPainter(QQuickItem* parent = nullptr);
  QColor dashColor() const { return dashColor_; }
  qreal radius() const { return radius_; }
  QColor fillColor() const { return fillColor_; }
  qreal lineWidth() const { return lineWidth_; }
  void setDashColor(const QColor& c);
  void setRadius(qreal r);
  // A transparent fill colour means no fill.
  void setFillColor(const QColor& c);
  void setLineWidth(qreal width);
  void paint(QPainter* painter) override;

signals:
  void changed();

private:
  QColor dashColor_{0xC5, 0xCB, 0xD3};
  qreal radius_ = 14;
  QColor fillColor_{Qt::transparent};
  qreal lineWidth_ = 1.5;
};
