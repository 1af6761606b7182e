#pragma once
// Where a call's video is seen: an item laid over a video view that tells the call's controller
// which track it shows and how large, in device pixels, while it is visible in a shown window
// (adaptive stream). Hidden, emptied or gone, it shows nothing.
#include "call/call_live_kit_controller.h"

#include <QtQml/qqmlregistration.h>
#include <QPointer>
#include <QQuickItem>

namespace calls {

class CallVideoViewport : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(calls::CallLiveKitController* controller READ controller WRITE setController NOTIFY
                 controllerChanged)
  Q_PROPERTY(QString trackSid READ trackSid WRITE setTrackSid NOTIFY trackSidChanged)
public:
  explicit CallVideoViewport(QQuickItem* parent = nullptr);
  ~CallVideoViewport() override;

  CallLiveKitController* controller() const { return controller_; }
  void setController(CallLiveKitController* controller);
  const QString& trackSid() const { return trackSid_; }
  void setTrackSid(const QString& trackSid);
  // What it tells the controller now: the size in device pixels, empty when nothing is seen.
  QSize shownSize() const;

signals:
  void controllerChanged();
  void trackSidChanged();

protected:
  void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
  void report();
  void withdraw();

  QPointer<CallLiveKitController> controller_;
  QString trackSid_;
  QMetaObject::Connection windowShown_;
};

}  // namespace calls
