#pragma once
// Placement rules of the desktop menus, kept apart from drawing so they can be checked exactly.
#include <QtQml/qqml.h>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QJSEngine;
class QQmlEngine;

class DesktopMenuLayout : public QObject {
  Q_OBJECT
public:
  // QML is handed the one shared object, which no engine may delete.
  static DesktopMenuLayout* create(QQmlEngine*, QJSEngine*);
  static DesktopMenuLayout& instance();

  // The action menu's card: 6 below the anchor, or 6 above it when it would pass the area's
  // bottom less 8; left edge at the anchor's left, or right edge at its right with `alignEnd`;
  // then both coordinates clamped to 8 .. area − card − 8.
  Q_INVOKABLE static QPointF actionMenuPosition(QRectF anchor, QSizeF card, QSizeF area,
                                                bool alignEnd);
  // The action menu's width: its widest row, kept within 200 .. 280.
  Q_INVOKABLE static qreal actionMenuWidth(qreal widestRow) {
    return qBound(200.0, widestRow, 280.0);
  }
  // A pop-up menu's sub-menu (240 wide) opens to the right of its row when the row's right edge
  // + 6 + 4 + 240 fits in the window; its top-left is then the row's top-right shifted 10 right and
  // 6 up. Otherwise its top-right is the row's top-left shifted 10 left and 6 up.
  Q_INVOKABLE static QPointF subMenuPosition(QRectF row, qreal windowWidth,
                                             qreal subMenuWidth = 240);

private:
  using QObject::QObject;
};

// QML's `MenuLayout`: the one shared DesktopMenuLayout. Qt makes a fresh object of a singleton type
// it can construct by default instead of calling its create(), so the shared one is handed over
// through this wrapper, whose create() Qt does call.
struct DesktopMenuLayoutQmlSingleton {
  Q_GADGET
  QML_FOREIGN(DesktopMenuLayout)
  QML_NAMED_ELEMENT(MenuLayout)
  QML_SINGLETON
public:
  static DesktopMenuLayout* create(QQmlEngine* engine, QJSEngine* js) {
    return DesktopMenuLayout::create(engine, js);
  }
};
