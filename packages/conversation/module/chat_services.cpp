/*
 * Starts and stops the message alert, the heartbeat and the live-calls register as one group and
 * keeps a flag that tells whether they run.
 */
#include "conversation/module/chat_services.h"

#include "conversation/calls/live_calls.h"
#include "conversation/module/support_controller.h"

#include <QCoreApplication>

ChatServices& ChatServices::instance() {
  // Allocated once and not deleted, so no destructor of these services runs during static teardown
  // at exit.
  static auto* services = new ChatServices(getIt(), nullptr);
  return *services;
}

ChatServices::ChatServices(ServiceLocator& locator, std::unique_ptr<MessageSound> sound)
    : locator_(locator), alert_(locator, std::move(sound)), heartbeat_(locator) {}

void ChatServices::start() {
  // Support chats tell the service which program the member writes from.
  SupportController::setVersionText(QStringLiteral("linux ") +
                                    QCoreApplication::applicationVersion());
  // The register gets its container before its start() is called below.
  LiveCalls::instance().setLocator(&locator_);
  alert_.start();
  heartbeat_.start();
  LiveCalls::instance().start();
  running_ = true;
}

void ChatServices::stop() {
  alert_.stop();
  heartbeat_.stop();
  LiveCalls::instance().stop();
  running_ = false;
}
