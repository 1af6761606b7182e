#pragma once
// The two painters calendar entries share: white with diagonal stripes (an invitation that waits
// for the member's answer) and the thin outline of a chip that needs a reply.
#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QQuickPaintedItem>

class CalendarStripesPainter : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
public:
  explicit CalendarStripesPainter(QQuickItem* parent = nullptr);
  QColor color() const { return color_; }
  void setColor(const QColor& color);
  void paint(QPainter* painter) override;

signals:
  void colorChanged();

private:
  QColor color_;
};

class CalendarRingPainter : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
public:
  explicit CalendarRingPainter(QQuickItem* parent = nullptr);
  QColor color() const { return color_; }
  void setColor(const QColor& color);
  void paint(QPainter* painter) override;

signals:
  void colorChanged();

private:
  QColor color_;
};
