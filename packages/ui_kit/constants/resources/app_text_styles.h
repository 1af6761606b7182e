#pragma once
// Text styles on the Inter typeface. Sizes handed to a style are nominal: the style applies 80 % of
// the size it is given, and the screen-size scaler does not touch it.
#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QFont>
#include <QObject>

struct TextStyle {
  QFont font;
  QColor color;
  qreal pixelSize = 0;  // the size the text is laid out at, in logical pixels
};

class FontFamily {
public:
  explicit constexpr FontFamily(int weight) : weight_(weight) {}
  int weight() const { return weight_; }
  // `size` defaults to 14 and `color` to the first foreground shade.
  TextStyle style(qreal size = 14, QColor color = QColor::fromRgba(0xFF0B1420)) const;

private:
  int weight_;
};

class TextStyles {
public:
  static const FontFamily& regular();  // 400
  static const FontFamily& medium();   // 500
  static const FontFamily& bold();     // 600
  static const FontFamily& black();    // 700
  static constexpr const char* family = "Inter";
  static constexpr qreal sizeFactor = 0.8;
};

// A QFont at a fractional pixel size (QFont's own pixel size is whole): its point size at the
// logical 96 dots per inch that Qt Quick lays text out with.
QFont interFont(int weight, qreal pixelSize);

// The same styles for QML: `TextStyles.bold(18)` gives a font; `TextStyles.size(18)` the applied
// pixel size.
class TextStylesQml : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(TextStyles)
  QML_SINGLETON
public:
  using QObject::QObject;
  Q_INVOKABLE QFont regular(qreal size = 14) const {
    return TextStyles::regular().style(size).font;
  }
  Q_INVOKABLE QFont medium(qreal size = 14) const { return TextStyles::medium().style(size).font; }
  Q_INVOKABLE QFont bold(qreal size = 14) const { return TextStyles::bold().style(size).font; }
  Q_INVOKABLE QFont black(qreal size = 14) const { return TextStyles::black().style(size).font; }
  Q_INVOKABLE QFont weighted(int weight, qreal size = 14) const {
    return FontFamily(weight).style(size).font;
  }
  Q_INVOKABLE qreal size(qreal nominal) const { return nominal * TextStyles::sizeFactor; }
};
