#pragma once
// While a busy overlay is up, what it covers is out of assistive technology's reach, as it is out
// of the pointer's: a screen reader finds neither the fields nor the buttons under the spinner.
// The cover takes every element the accessibility tree holds under the items drawn below the
// overlay (its earlier siblings, with all they hold) out of the tree while `active`, and puts
// back exactly those once it is not, or once it goes.
#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>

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

  QPointer<QQuickItem> overlay_;
  bool active_ = false;
  // The `Accessible` objects this cover took out of the tree.
  QList<QPointer<QObject>> hidden_;
};
