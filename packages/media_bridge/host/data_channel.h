#pragma once
#include "media_bridge/host/gst_forward.h"
// A peer connection's data channels over webrtcbin's: the channel's wrapper with its event
// channel and send queue, and the inbox that moves its messages from webrtcbin's threads to the
// Qt thread in order.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <memory>

#include "common/host/host_channel.h"

class DataChannel;
class PeerConnection;

// Where a data channel's messages go: webrtcbin's threads hand them in as they arrive and they
// reach the channel's wrapper on the Qt thread in that order. A remote channel's inbox listens
// from the moment webrtcbin announces the channel, before its wrapper exists on the Qt thread,
// so the first messages of a channel the other side uses at once are not lost.
struct DataChannelInbox {
  QPointer<DataChannel> channel;             // Qt thread only; none until the wrapper exists
  QList<std::pair<QByteArray, bool>> early;  // Qt thread only: arrived before the wrapper
  // Starts handing the channel's messages in (webrtcbin's empty payloads corrected).
  static std::shared_ptr<DataChannelInbox> listen(GstWebRTCDataChannel* channel);
};

class DataChannel : public QObject {
  Q_OBJECT
public:
  // Without an inbox the channel makes its own (a channel made here).
  DataChannel(PeerConnection& pc, GstElement* webrtc, GstWebRTCDataChannel* channel,
              QString flutterId, HostMessenger& messenger,
              std::shared_ptr<DataChannelInbox> inbox = {});
  ~DataChannel() override;
  const QString& flutterChannelId() const { return flutterId_; }
  int streamId() const;
  QString label() const;
  QString stateText() const;
  quint64 bufferedAmount() const;
  void send(const QVariant& data, bool binary);
  void close();
  // Stops events: nothing more is posted or queued.
  void clearObserver();
  // A message that arrived (Qt thread).
  void received(const QByteArray& bytes, bool binary);

private:
  struct Outgoing {
    QByteArray bytes;
    bool binary = false;
  };
  void transmit(const Outgoing& message);
  void sendEmpty(bool binary);
  void flushPending();
  void sendEvent(const QVariantMap& event);
  static void onStateNotify(GstWebRTCDataChannel*, void*, DataChannel* self);
  static void onBufferedNotify(GstWebRTCDataChannel*, void*, DataChannel* self);

  GstElement* webrtc_;
  GstWebRTCDataChannel* channel_;
  // Messages held behind an empty one until webrtcbin's queue has drained, so order is kept.
  QList<Outgoing> pending_;
  QString peerConnectionId_;
  QString flutterId_;
  std::unique_ptr<HostEventChannel> eventChannel_;
  HostEventChannel::Sink sink_;
  QList<QVariantMap> eventQueue_;
  quint64 lastBufferedAmount_ = 0;
  bool observing_ = true;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  std::shared_ptr<DataChannelInbox> inbox_;
};
