/*
 * Derives scale factors from the window size and shares them through one object. Setting a new
 * size emits one signal, on which QML reads all the derived values again.
 */
#include "ui_kit/util/screen_scaler.h"
#include <QJSEngine>

ScreenScaler& ScreenScaler::instance() {
  // Allocated once and not destroyed at exit, so late users still find it.
  static ScreenScaler* scaler = new ScreenScaler;
  return *scaler;
}

ScreenScaler::ScreenScaler(QObject* parent) : QObject(parent) {}

QSizeF ScreenScaler::designSizeFor(QSizeF windowSize) {
  if (windowSize.isEmpty()) return {390, 844};
  // A 1280-wide window gives a design width of about 1505.9, and 1280 / 1505.9 is 0.85.
  return {windowSize.width() / factor, windowSize.height() / factor};
}

void ScreenScaler::setWindowSize(QSizeF size) {
  if (size == window_) return;
  window_ = size;
  emit changed();
}

qreal ScreenScaler::scaleWidth() const {
  const QSizeF d = designSize();
  // The design width is positive even for an empty window, so this never divides by zero; a
  // negative width counts as 0.
  return qMax<qreal>(0, window_.width()) / d.width();
}

qreal ScreenScaler::scaleHeight() const {
  const QSizeF d = designSize();
  return qMax<qreal>(0, window_.height()) / d.height();
}

qreal ScreenScaler::scaleText() const { return qMin(scaleWidth(), scaleHeight()); }

ScreenScaler* ScreenScaler::create(QQmlEngine*, QJSEngine*) {
  ScreenScaler* shared = &ScreenScaler::instance();
  QJSEngine::setObjectOwnership(shared, QJSEngine::CppOwnership);
  return shared;
}

#include "moc_screen_scaler.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
