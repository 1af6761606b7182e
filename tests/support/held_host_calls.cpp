#include "support/held_host_calls.h"

HeldHostCalls::HeldHostCalls(HostMessenger& messenger, HostMessenger::Side side, QString channel,
                             const QStringList& methods)
    : messenger_(messenger),
      side_(side),
      channel_(std::move(channel)),
      passedTo_(messenger.handler(side, channel_)) {
  messenger_.setHandler(side_, channel_,
                        [this, methods](const QString& method, const QVariant& arguments,
                                        std::function<void(HostReply)> reply) {
                          if (methods.contains(method)) {
                            kept_.append(std::move(reply));
                            return;
                          }
                          if (passedTo_)
                            passedTo_(method, arguments, std::move(reply));
                          else
                            reply(HostReply::missingHandler());
                        });
}

HeldHostCalls::~HeldHostCalls() { messenger_.setHandler(side_, channel_, passedTo_); }
