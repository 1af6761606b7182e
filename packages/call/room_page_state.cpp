/*
 * Ties one voice room controller to the life of its page. open() registers the controller, watches
 * its state and starts connecting; a refused connect or a later loss of connection leads to
 * leave(), which asks once for the page to close. close() then undoes what open() set up, and also
 * runs from the destructor.
 */
#include "call/room_page_state.h"

#include "common/detached_task.h"
#include "desktop/app_router.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"

#include <QPointer>

namespace calls {

namespace {
ServiceLocator*& pageLocator() {
  static ServiceLocator* locator = nullptr;
  return locator;
}
}  // namespace

void RoomPageState::useLocator(ServiceLocator* locator) { pageLocator() = locator; }

RoomPageState::RoomPageState(QObject* parent) : QObject(parent) {}

RoomPageState::~RoomPageState() { close(); }

void RoomPageState::open() {
  if (shown_ || controller_) return;
  shown_ = true;
  // The object's address makes the tag, so two pages alive at once cannot share a registry entry.
  tag_ = QStringLiteral("room_call_") + QString::number(quintptr(this));
  controller_ = ControllerRegistry::instance().put(
      std::make_shared<AiAgentLiveKitController>(agentId_, pageLocator()), tag_);
  emit controllerChanged();
  // Only a change from connected to not connected leaves the page. State changes before the first
  // connection go from false to false and do nothing here; connectRoom() deals with a failed
  // start.
  bool wasConnected = controller_->connected();
  disconnectWorker_ = connect(controller_.get(), &AiAgentLiveKitController::stateChanged, this,
                              [this, wasConnected]() mutable {
                                const bool now = controller_ && controller_->connected();
                                if (wasConnected && !now && shown_) leave();
                                wasConnected = now;
                              });
  detachLogged(connectRoom(), "connecting the voice room");
}

QCoro::Task<void> RoomPageState::connectRoom() {
  QPointer<RoomPageState> self(this);
  // The local copy keeps the controller alive across the wait even if close() drops the page's
  // own, while `self` tells whether the page still exists.
  std::shared_ptr<AiAgentLiveKitController> controller = controller_;
  const bool connected = co_await controller->connect();
  if (!self || connected || !shown_) co_return;
  // Hanging up while the room connects closes the page without a word of failure.
  if (!controller->hungUp()) AppRouter::showSnackBar(voiceRefusalKey(controller->refusal()), true);
  leave();
}

void RoomPageState::leave() {
  if (leaving_) return;
  leaving_ = true;
  // After the current step: the controller that reported may still be on the stack.
  QMetaObject::invokeMethod(
      this,
      [this] {
        // The page may have been closed between the request and this queued step, and a pop would
        // then take away some other page.
        if (!shown_) return;
        if (closePage) {
          closePage();
          return;
        }
        if (Navigator* n = DesktopWindows::instance().mainNavigator()) n->pop();
      },
      Qt::QueuedConnection);
}

void RoomPageState::back() { leave(); }

void RoomPageState::close() {
  if (!shown_) return;
  // Cleared first, so a queued leave() does nothing. The watcher is disconnected before the
  // controller is removed, so its own shutdown is not taken for a lost connection.
  shown_ = false;
  disconnect(disconnectWorker_);
  if (controller_) ControllerRegistry::instance().remove<AiAgentLiveKitController>(tag_);
  controller_.reset();
}

}  // namespace calls

#include "moc_room_page_state.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
