#pragma once
// The two painters calendar entries share: white with diagonal stripes (an invitation that waits
// for the member's answer) and the thin outline of a chip that needs a reply. Both draw in one
// colour, held by their common base.
#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QQuickPaintedItem>

class CalendarColourPainter : public QQuickPaintedItem {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
public:
  explicit CalendarColourPainter(QQuickItem* parent = nullptr);
  QColor color() const { return color_; }
  void setColor(const QColor& color);

signals:
  void colorChanged();

private:
  QColor color_;
};

class CalendarStripesPainter : public CalendarColourPainter {
  Q_OBJECT
  QML_ELEMENT
public:
  using CalendarColourPainter::CalendarColourPainter;
  void paint(QPainter* painter) override;
};

class CalendarRingPainter : public CalendarColourPainter {
  Q_OBJECT
  QML_ELEMENT
public:
  using CalendarColourPainter::CalendarColourPainter;
  void paint(QPainter* painter) override;
};
