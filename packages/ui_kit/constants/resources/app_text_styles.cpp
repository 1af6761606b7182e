#include "ui_kit/constants/resources/app_text_styles.h"

QFont interFont(int weight, qreal pixelSize) {
  QFont font(QString::fromLatin1(TextStyles::family));
  font.setWeight(QFont::Weight(weight));
  font.setPointSizeF(pixelSize > 0 ? pixelSize * 72.0 / 96.0 : 0.001);
  return font;
}

TextStyle FontFamily::style(qreal size, QColor color) const {
  const qreal px = size * TextStyles::sizeFactor;
  return {interFont(weight_, px), color, px};
}

const FontFamily& TextStyles::regular() {
  static const FontFamily f(400);
  return f;
}
const FontFamily& TextStyles::medium() {
  static const FontFamily f(500);
  return f;
}
const FontFamily& TextStyles::bold() {
  static const FontFamily f(600);
  return f;
}
const FontFamily& TextStyles::black() {
  static const FontFamily f(700);
  return f;
}

#include "moc_app_text_styles.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
