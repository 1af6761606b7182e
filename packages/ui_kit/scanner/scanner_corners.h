#pragma once
// The scanner's frame: four white corner brackets around the scan window, cut from a rounded
// rectangle. Kept apart from drawing so the shape can be checked.
#include <QtQml/qqmlregistration.h>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QSizeF>

// Outer rounded rectangle (frameWidth x frameHeight, radius 12 × scale) centred in the canvas,
// minus the inner rounded rectangle (radius 10 × scale), a vertical band (frameWidth − topSpan
// wide) and a horizontal band (frameHeight − sideSpan high) through the centre.
QPainterPath scannerCornersPath(QSizeF canvas, qreal frameWidth, qreal frameHeight, qreal thickness,
                                qreal sideSpan, qreal topSpan, qreal scale = 1);

class ScannerCorners : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(qreal frameWidth MEMBER frameWidth_ NOTIFY shapeChanged)
  Q_PROPERTY(qreal frameHeight MEMBER frameHeight_ NOTIFY shapeChanged)
  Q_PROPERTY(qreal thickness MEMBER thickness_ NOTIFY shapeChanged)
  Q_PROPERTY(qreal sideSpan MEMBER sideSpan_ NOTIFY shapeChanged)
  Q_PROPERTY(qreal topSpan MEMBER topSpan_ NOTIFY shapeChanged)
  Q_PROPERTY(qreal scale_ MEMBER scale_ NOTIFY shapeChanged)

public:
  explicit ScannerCorners(QQuickItem* parent = nullptr);
  void paint(QPainter* painter) override;

signals:
  void shapeChanged();

private:
  qreal frameWidth_ = 0, frameHeight_ = 0, thickness_ = 2, sideSpan_ = 0, topSpan_ = 0, scale_ = 1;
};
