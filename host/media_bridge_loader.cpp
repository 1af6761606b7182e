/*
 * Handles the two media channels until the bridge exists: the first call on either one loads the
 * module, lets it install its own handlers and sends the call again. A flag shared by both
 * handlers keeps the bridge from being created twice.
 */
#include "media_bridge_loader.h"

#include <memory>

#include "common/host/host_channel.h"
#include "common/program_module.h"

namespace {

using CreateBridge = void (*)(HostMessenger*, bool, const QStringList*, const QSize*, int);

// The module's entry; nullptr when it cannot be loaded.
CreateBridge moduleEntry(const MediaBridgeLoaderSettings& settings) {
  // The cast checks nothing: CreateBridge has to match the signature the module exports.
  return reinterpret_cast<CreateBridge>(programModuleEntry(
      QStringLiteral("libtarvo_media_bridge.so"), "tarvoCreateMediaBridge", settings.modulePath));
}

}  // namespace

void registerMediaBridgeLoader(HostMessenger& messenger, MediaBridgeLoaderSettings settings) {
  auto bridged = std::make_shared<bool>(false);
  for (const QString& channel :
       {QStringLiteral("FlutterWebRTC.Method"), QStringLiteral("FlutterWebRTC.Event")}) {
    messenger.setHandler(
        HostMessenger::Side::Host, channel,
        [&messenger, settings, channel, bridged](const QString& method, const QVariant& arguments,
                                                 std::function<void(HostReply)> reply) {
          if (!*bridged) {
            const CreateBridge create = moduleEntry(settings);
            if (!create) {
              // The flag stays false, so the next call asks for the module again. A method "open"
              // fails with the code "openFailed".
              reply(HostReply::failure(method + QStringLiteral("Failed"),
                                       QStringLiteral("Error: the media bridge is not installed")));
              return;
            }
            // The bridge takes both channels over.
            create(&messenger, settings.fakeDevices, &settings.localAddresses,
                   &settings.fakeCameraSize, settings.fakeCameraFrameRate);
            *bridged = true;
          }
          // Reaches the bridge only because create() has replaced this handler; otherwise the call
          // would come back here.
          messenger.send(HostMessenger::Side::Host, channel, method, arguments, std::move(reply));
        });
  }
}
