/*
 * Reports to the call's controller which track this item shows and how large. A change of size,
 * visibility, scene, track or controller ends in report(), which works the size out anew and sends
 * it with the track. Before a change of controller and on destruction, withdraw() sends an empty
 * track and size for the same item.
 */
#include "call/video_viewport.h"

#include <QQuickWindow>
#include <cmath>

namespace calls {

CallVideoViewport::CallVideoViewport(QQuickItem* parent) : QQuickItem(parent) {
  connect(this, &QQuickItem::widthChanged, this, &CallVideoViewport::report);
  connect(this, &QQuickItem::heightChanged, this, &CallVideoViewport::report);
  connect(this, &QQuickItem::visibleChanged, this, &CallVideoViewport::report);
}

CallVideoViewport::~CallVideoViewport() { withdraw(); }

void CallVideoViewport::setController(CallLiveKitController* controller) {
  if (controller_ == controller) return;
  // Must come before the pointer changes, or the old controller would keep this item's last
  // report.
  withdraw();
  controller_ = controller;
  emit controllerChanged();
  report();
}

void CallVideoViewport::setTrackSid(const QString& trackSid) {
  if (trackSid_ == trackSid) return;
  trackSid_ = trackSid;
  emit trackSidChanged();
  report();
}

QSize CallVideoViewport::shownSize() const {
  const QQuickWindow* shownIn = window();
  if (trackSid_.isEmpty() || !isVisible() || !shownIn || !shownIn->isVisible() ||
      shownIn->visibility() == QWindow::Minimized)
    return {};
  // Rounded up: 100.5 wide at a ratio of 1.5 is 150.75, reported as 151.
  const qreal ratio = shownIn->effectiveDevicePixelRatio();
  return {int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio))};
}

void CallVideoViewport::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickItem::itemChange(change, value);
  if (change != ItemSceneChange) return;
  // The window left behind must no longer trigger reports.
  disconnect(windowShown_);
  if (value.window)
    windowShown_ =
        connect(value.window, &QWindow::visibilityChanged, this, &CallVideoViewport::report);
  report();
}

void CallVideoViewport::report() {
  if (controller_) controller_->setVideoViewport(this, trackSid_, shownSize());
}

void CallVideoViewport::withdraw() {
  if (controller_) controller_->setVideoViewport(this, {}, {});
}

}  // namespace calls

#include "moc_video_viewport.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
