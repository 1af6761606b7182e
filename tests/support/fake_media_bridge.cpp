/*
 * Plays the host side of the "FlutterWebRTC.Method" channel: each call is recorded with its
 * arguments, then answered by the script set for its method, or as not implemented when there is
 * none. It also supplies plain items for the video platform view, noting their ids, and can post
 * events to the library side.
 */
#include "support/fake_media_bridge.h"

#include <QQuickItem>

#include "common/host/platform_views.h"

FakeMediaBridge::FakeMediaBridge(HostMessenger& messenger) : messenger_(messenger) {
  // Set before the handler is installed, so "initialize" succeeds by default; a later script for
  // it replaces this one.
  reply(QStringLiteral("initialize"), HostReply::success(QString(QLatin1String(""))));
  messenger_.setHandler(HostMessenger::Side::Host, QStringLiteral("FlutterWebRTC.Method"),
                        [this](const QString& method, const QVariant& arguments,
                               const std::function<void(HostReply)>& r) {
                          const QVariantMap map = hostArgumentsMap(arguments);
                          calls_.append({method, map});
                          const auto it = scripts_.constFind(method);
                          r(it == scripts_.constEnd() ? HostReply::notImplemented() : (*it)(map));
                        });
  HostPlatformViews::instance().registerViewFactory(QStringLiteral("rtc_video_platform_view"),
                                                    [this](qint64 viewId, const QVariant&) {
                                                      platformViewIds_.append(viewId);
                                                      return new QQuickItem;
                                                    });
}

// Both registrations captured `this`, so they must go before the object does.
FakeMediaBridge::~FakeMediaBridge() {
  HostPlatformViews::instance().unregisterViewFactory(QStringLiteral("rtc_video_platform_view"));
  messenger_.setHandler(HostMessenger::Side::Host, QStringLiteral("FlutterWebRTC.Method"), {});
}

void FakeMediaBridge::on(const QString& method, const Script& script) {
  scripts_.insert(method, script);
}

void FakeMediaBridge::reply(const QString& method, const HostReply& reply) {
  // The reply is captured by copy and repeated for every call, whatever its arguments.
  on(method, [reply](const QVariantMap&) { return reply; });
}

// In order of arrival, with repeated calls kept.
QStringList FakeMediaBridge::methods() const {
  QStringList out;
  for (const auto& call : calls_) out.append(call.first);
  return out;
}

void FakeMediaBridge::postEvent(const QString& channel, const QVariantMap& event) {
  messenger_.postEvent(HostMessenger::Side::Library, channel, event);
}
