#pragma once
// The screen-size scaler: every length of the UI kit passes through it. Its design size follows the
// window so that every scaled length comes out at 85 % of its nominal value; an empty window is
// laid out against a 390 x 844 design.
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QSizeF>

class QJSEngine;
class QQmlEngine;

class ScreenScaler : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(ScreenUtil)
  QML_SINGLETON
  Q_PROPERTY(qreal scaleWidth READ scaleWidth NOTIFY changed)
  Q_PROPERTY(qreal scaleHeight READ scaleHeight NOTIFY changed)
  Q_PROPERTY(qreal scaleText READ scaleText NOTIFY changed)
  Q_PROPERTY(QSizeF designSize READ designSize NOTIFY changed)
  Q_PROPERTY(QSizeF windowSize READ windowSize WRITE setWindowSize NOTIFY changed)

public:
  // QML is handed the one shared object, which no engine may delete.
  static ScreenScaler* create(QQmlEngine*, QJSEngine*);
  static constexpr qreal factor = 0.85;
  static ScreenScaler& instance();

  static QSizeF designSizeFor(QSizeF windowSize);

  QSizeF windowSize() const { return window_; }
  void setWindowSize(QSizeF size);
  QSizeF designSize() const { return designSizeFor(window_); }
  qreal scaleWidth() const;
  qreal scaleHeight() const;
  // Text follows the width, but never grows beyond what the height allows.
  qreal scaleText() const;

  Q_INVOKABLE qreal w(qreal v) const { return v * scaleWidth(); }
  Q_INVOKABLE qreal h(qreal v) const { return v * scaleHeight(); }
  Q_INVOKABLE qreal r(qreal v) const { return v * qMin(scaleWidth(), scaleHeight()); }
  Q_INVOKABLE qreal sp(qreal v) const { return v * scaleText(); }

signals:
  void changed();

private:
  explicit ScreenScaler(QObject* parent = nullptr);
  // Until a window reports its size the nominal window is the main window's.
  QSizeF window_{1280, 820};
};
