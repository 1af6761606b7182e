#pragma once
// What assistive technology is told of a kit tappable (BouncingWidget). A grey tappable must
// still take the presses meant for what lies behind it, so it stays enabled for Qt Quick, which
// would then tell assistive tools it is enabled too (and Qt Quick hears no disabled state of a
// plain item at all). The tappable is left out of the accessibility tree instead, and its face,
// an item over it that takes no presses, stands there for it: the tappable's role, name,
// description and checked state, its place on the screen, and disabled exactly while the face is
// (it follows the tappable's own `enabled`). A press or toggle through assistive technology is
// the tappable's own action.
#include <QtQml/qqmlregistration.h>
#include <QPointer>
#include <QQuickItem>

class TapFace : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  // The item whose `Accessible` properties and actions the face tells.
  Q_PROPERTY(QQuickItem* tappable READ tappable WRITE setTappable NOTIFY tappableChanged)

public:
  explicit TapFace(QQuickItem* parent = nullptr);
  QQuickItem* tappable() const { return tappable_; }
  void setTappable(QQuickItem* tappable);

signals:
  void tappableChanged();

private:
  QPointer<QQuickItem> tappable_;
};
