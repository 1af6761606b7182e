#pragma once
// The chat's background services that run while the member has the chat application: the
// incoming-message alert, the presence heartbeat and the live-calls register, with the support
// chat's version. They are among the member's services: the main page starts them when chat
// becomes available, and they stop when it goes or the member ends.
#include "common/domain_resources/injector.h"
#include "conversation/alerts/incoming_message_alert.h"
#include "conversation/presence/activity_heartbeat.h"

#include <memory>

class ChatServices {
public:
  static ChatServices& instance();
  // For tests: services over another container, with another sound.
  ChatServices(ServiceLocator& locator, std::unique_ptr<MessageSound> sound);

  void start();
  void stop();
  bool running() const { return running_; }

  IncomingMessageAlert& alert() { return alert_; }
  ActivityHeartbeat& heartbeat() { return heartbeat_; }

private:
  ServiceLocator& locator_;
  IncomingMessageAlert alert_;
  ActivityHeartbeat heartbeat_;
  bool running_ = false;
};
