#pragma once
// While a busy overlay is up, what it covers is out of assistive technology's reach, as it is out
// of the pointer's: a screen reader finds neither the fields nor the buttons under the spinner.
// The cover takes every element the accessibility tree holds under the items drawn below the
// overlay (its earlier siblings, with all they hold, and what is made under them while it is up)
// out of the tree while `active`. It never decides for the owners: it holds each element's
// `Accessible.ignored` through a QML `Binding` that gives the owner's own binding (or value) back
// when the cover goes, so each element then shows what its owner asks for at that moment.
#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QSet>

class AssistiveCover : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The overlay; what it covers are the items before it in its parent.
  Q_PROPERTY(QQuickItem* overlay READ overlay WRITE setOverlay NOTIFY changed)
  Q_PROPERTY(bool active READ active WRITE setActive NOTIFY changed)

public:
  explicit AssistiveCover(QObject* parent = nullptr) : QObject(parent) {}
  ~AssistiveCover() override;
  QQuickItem* overlay() const { return overlay_; }
  void setOverlay(QQuickItem* overlay);
  bool active() const { return active_; }
  void setActive(bool active);

signals:
  void changed();

private:
  void cover();
  void uncover();
  void collect(QQuickItem* item);

  QPointer<QQuickItem> overlay_;
  bool active_ = false;
  // The bindings holding the covered elements out of the tree.
  QList<QPointer<QObject>> holds_;
  // The covered items, watched for children made while covered.
  QSet<QQuickItem*> items_;
  QList<QMetaObject::Connection> watches_;
};
