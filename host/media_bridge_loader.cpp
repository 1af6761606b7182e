#include "media_bridge_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibrary>
#include <memory>

#include "common/host/host_channel.h"
#include "common/logger.h"

namespace {

using CreateBridge = void (*)(HostMessenger*, bool, const QStringList*);

QStringList moduleCandidates(const MediaBridgeLoaderSettings& settings) {
  if (!settings.modulePath.isEmpty()) return {settings.modulePath};
  const QDir programDir(QCoreApplication::applicationDirPath());
  return {programDir.filePath(QStringLiteral("libtarvo_media_bridge.so")),
          programDir.filePath(QStringLiteral("../lib/libtarvo_media_bridge.so"))};
}

// The module's entry, loaded once per place it is looked for; nullptr when it is not there.
CreateBridge moduleEntry(const MediaBridgeLoaderSettings& settings) {
  static QHash<QString, CreateBridge> entries;
  for (const QString& path : moduleCandidates(settings)) {
    if (const auto it = entries.constFind(path); it != entries.constEnd()) return *it;
    QLibrary library(path);
    if (!library.load()) continue;
    if (auto create = reinterpret_cast<CreateBridge>(library.resolve("tarvoCreateMediaBridge"))) {
      entries.insert(path, create);
      return create;
    }
  }
  consoleLog(QStringLiteral("media bridge: the module cannot be loaded"));
  return nullptr;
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
              reply(HostReply::failure(method + QStringLiteral("Failed"),
                                       QStringLiteral("Error: the media bridge is not installed")));
              return;
            }
            // The bridge takes both channels over.
            create(&messenger, settings.fakeDevices, &settings.localAddresses);
            *bridged = true;
          }
          messenger.send(HostMessenger::Side::Host, channel, method, arguments, std::move(reply));
        });
  }
}
