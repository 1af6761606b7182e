#pragma once
// The host end of the media bridge, scripted per method: answers "FlutterWebRTC.Method" on the
// process's messenger with what a test says, records every call in order, and posts events to the
// application's listeners. For exact host errors without GStreamer. Like the host, it makes the
// native views of "rtc_video_platform_view" (empty items here) for the application to embed.
#include <QList>
#include <QPair>
#include <QVariantMap>
#include <functional>

#include "common/host/host_channel.h"

class FakeMediaBridge {
public:
  using Script = std::function<HostReply(const QVariantMap& arguments)>;
  explicit FakeMediaBridge(HostMessenger& messenger = HostMessenger::instance());
  ~FakeMediaBridge();
  FakeMediaBridge(const FakeMediaBridge&) = delete;
  FakeMediaBridge& operator=(const FakeMediaBridge&) = delete;

  // The reply to a method; methods without a script answer not-implemented, except "initialize",
  // which answers "" until scripted otherwise.
  void on(const QString& method, const Script& script);
  void reply(const QString& method, const HostReply& reply);
  // Every call, in arrival order.
  const QList<QPair<QString, QVariantMap>>& calls() const { return calls_; }
  QStringList methods() const;
  // Posts an event to the application's listener of `channel`.
  void postEvent(const QString& channel, const QVariantMap& event);
  // The ids of the native views made, in order.
  const QList<qint64>& platformViewIds() const { return platformViewIds_; }

private:
  HostMessenger& messenger_;
  QHash<QString, Script> scripts_;
  QList<QPair<QString, QVariantMap>> calls_;
  QList<qint64> platformViewIds_;
};
