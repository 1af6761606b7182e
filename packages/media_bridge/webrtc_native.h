#pragma once
// The application's end of the media bridge: proxies that each hold the id of one object the host
// owns, turn every operation into one call on "FlutterWebRTC.Method" and turn the object's events
// into state and callbacks. A failure comes back as the text "Unable to <class>::<operation>: "
// followed by the host's message.
#include <QHash>
#include <QObject>
#include <QPointF>
#include <QVariantMap>
#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

#include "common/host/host_channel.h"

template <typename T>
using BridgeResult = std::expected<T, QString>;

class WebRTC {
public:
  // Sends "initialize" first (once per run: a failed one is sent again by the next call), then
  // the method. Replies as they came. The host answers from this process, at once or when
  // GStreamer has: a method still unanswered after `answerBound()` ends with the error
  // "no_answer", so that what awaits it (a room's join, its negotiation) fails rather than waits
  // for good. Only "getDisplayMedia" waits without a bound: its answer waits for the member's
  // choice in the desktop's screen chooser.
  static QCoro::Task<HostReply> invokeMethod(QString method, QVariantMap arguments = {});
  static bool initialized();
  static constexpr std::chrono::milliseconds kAnswerBound{30000};
  static std::chrono::milliseconds answerBound();
  static void setAnswerBound(std::chrono::milliseconds bound);
  // Back to a fresh run (tests), the answer bound back to `kAnswerBound`.
  static void reset();
};

// Every "FlutterWebRTC.Event" map, by its "event" name.
class FlutterWebRTCEventChannel : public QObject {
  Q_OBJECT
public:
  static FlutterWebRTCEventChannel& instance();
signals:
  void received(const QString& name, const QVariantMap& event);

private:
  FlutterWebRTCEventChannel();
};

// A capture or playback device as the host lists it.
struct MediaDeviceInfo {
  QString deviceId;
  QString groupId;
  QString kind;  // "audioinput", "audiooutput" or "videoinput"
  QString label;
  bool operator==(const MediaDeviceInfo&) const = default;
};

// The host's devices: listing and choosing them, and the device-change callback run on each
// "onDeviceChange" (set by the media-room client's device manager).
class MediaDeviceNative : public QObject {
  Q_OBJECT
public:
  static MediaDeviceNative& instance();
  std::function<void()> ondevicechange;

  // "getSources"; a failure reads "Unable to getSources: " and the host's message.
  static QCoro::Task<BridgeResult<QList<MediaDeviceInfo>>> enumerateDevices();
  // "selectAudioOutput": the device of that id, as chosen.
  static QCoro::Task<BridgeResult<MediaDeviceInfo>> selectAudioOutput(QString deviceId);
  // "selectAudioInput": the capture of every microphone moves to that device.
  static QCoro::Task<BridgeResult<void>> selectAudioInput(QString deviceId);

private:
  MediaDeviceNative();
};

// The entry points the media-room client's helpers offer.
struct Helper {
  static QCoro::Task<BridgeResult<MediaDeviceInfo>> selectAudioOutput(QString deviceId) {
    return MediaDeviceNative::selectAudioOutput(std::move(deviceId));
  }
};

// The camera's zoom, focus and exposure: phones only; each fails here, saying so.
struct CameraUtils {
  static BridgeResult<void> setZoom(const QString& trackId, double zoomLevel);
  static BridgeResult<void> setFocusPoint(const QString& trackId, std::optional<QPointF> point);
  static BridgeResult<void> setExposurePoint(const QString& trackId, std::optional<QPointF> point);
};

struct RTCSessionDescription {
  QString sdp;
  QString type;
};

struct RTCIceCandidate {
  QString candidate;
  QString sdpMid;
  int sdpMLineIndex = 0;
};

struct MediaStreamTrackNative {
  QString id;
  QString label;
  QString kind;
  bool enabled = true;
  QString owner;
  QVariantMap settings;
  bool muted = false;
};

struct MediaStreamNative {
  QString streamId;
  QString ownerTag;
  QList<MediaStreamTrackNative> audioTracks;
  QList<MediaStreamTrackNative> videoTracks;
  QList<MediaStreamTrackNative> tracks() const { return audioTracks + videoTracks; }
  // Only this stream's own lists change: an "audio" track joins the audio list, any other the
  // video list; removal is by track id.
  void addTrack(const MediaStreamTrackNative& track);
  void removeTrack(const QString& trackId);
};

struct RTCDataChannelMessage {
  bool isBinary = false;
  QString text;
  QByteArray binary;
};

class RTCDataChannelNative : public QObject {
  Q_OBJECT
public:
  RTCDataChannelNative(QString peerConnectionId, QString label, std::optional<int> id,
                       QString flutterId, QString state = QStringLiteral("connecting"));
  ~RTCDataChannelNative() override;
  const QString& flutterId() const { return flutterId_; }
  const QString& label() const { return label_; }
  std::optional<int> id() const { return id_; }
  const QString& state() const { return state_; }
  qint64 bufferedAmount() const { return bufferedAmount_; }
  std::optional<qint64> bufferedAmountLowThreshold;
  std::function<void(const RTCDataChannelMessage&)> onMessage;
  std::function<void(qint64)> onBufferedAmountLow;

  QCoro::Task<BridgeResult<void>> send(RTCDataChannelMessage message);
  QCoro::Task<BridgeResult<qint64>> getBufferedAmount();
  QCoro::Task<void> close();

signals:
  void stateChanged(const QString& state);
  void messageReceived(const RTCDataChannelMessage& message);

private:
  void onEvent(const QVariantMap& event);
  QString peerConnectionId_;
  QString label_;
  std::optional<int> id_;
  QString flutterId_;
  QString state_;
  qint64 bufferedAmount_ = 0;
  bool closed_ = false;
  QString channelName_;
};

struct RTCTrackEvent {
  QVariantMap receiver;
  QList<MediaStreamNative> streams;
  MediaStreamTrackNative track;
  QVariantMap transceiver;
};

// A sender, receiver or transceiver of a connection, by its host id. Copies share one state, which
// an operation still running keeps alive, so a copy may go away while the host answers.
class RTCRtpSenderNative {
public:
  RTCRtpSenderNative(QString senderId, QString peerConnectionId,
                     std::optional<MediaStreamTrackNative> track = {}, QVariantMap parameters = {});
  // From the host's sender map ("senderId", "track", "rtpParameters").
  static RTCRtpSenderNative fromMap(const QVariantMap& map, const QString& peerConnectionId);
  const QString& senderId() const { return state_->senderId; }
  const std::optional<MediaStreamTrackNative>& track() const { return state_->track; }
  const QVariantMap& parameters() const { return state_->parameters; }

  // Stores the parameters first, then asks the host; its "result" comes back.
  QCoro::Task<BridgeResult<bool>> setParameters(QVariantMap parameters);
  // Sends the given track (none: nothing) from now on, without a new negotiation.
  QCoro::Task<BridgeResult<void>> replaceTrack(std::optional<MediaStreamTrackNative> track);
  QCoro::Task<BridgeResult<QVariantList>> getStats();

private:
  struct State {
    QString senderId;
    QString peerConnectionId;
    std::optional<MediaStreamTrackNative> track;
    QVariantMap parameters;
  };
  std::shared_ptr<State> state_;
};

class RTCRtpReceiverNative {
public:
  RTCRtpReceiverNative(QString receiverId, QString peerConnectionId,
                       std::optional<MediaStreamTrackNative> track = {});
  // From the host's receiver map ("receiverId", "track").
  static RTCRtpReceiverNative fromMap(const QVariantMap& map, const QString& peerConnectionId);
  const QString& receiverId() const { return receiverId_; }
  const std::optional<MediaStreamTrackNative>& track() const { return track_; }
  QCoro::Task<BridgeResult<QVariantList>> getStats() const;

private:
  QString receiverId_;
  QString peerConnectionId_;
  std::optional<MediaStreamTrackNative> track_;
};

class RTCRtpTransceiverNative {
public:
  RTCRtpTransceiverNative(QString transceiverId, RTCRtpSenderNative sender,
                          QString peerConnectionId, QString mid = {});
  // From the host's transceiver map ("transceiverId", "mid", "sender").
  static RTCRtpTransceiverNative fromMap(const QVariantMap& map, const QString& peerConnectionId);
  const QString& transceiverId() const { return transceiverId_; }
  const QString& mid() const { return mid_; }
  const RTCRtpSenderNative& sender() const { return sender_; }
  // The codecs the transceiver may negotiate, in order (codec capability maps).
  QCoro::Task<BridgeResult<void>> setCodecPreferences(QVariantList codecs) const;

private:
  QString transceiverId_;
  RTCRtpSenderNative sender_;
  QString peerConnectionId_;
  QString mid_;
};

class RTCPeerConnectionNative : public QObject {
  Q_OBJECT
public:
  explicit RTCPeerConnectionNative(QString peerConnectionId);
  ~RTCPeerConnectionNative() override;
  const QString& peerConnectionId() const { return id_; }
  const QString& connectionState() const { return connectionState_; }
  const QString& iceConnectionState() const { return iceConnectionState_; }
  const QString& signalingState() const { return signalingState_; }
  const QList<MediaStreamNative>& remoteStreams() const { return remoteStreams_; }

  std::function<void(const QString&)> onConnectionState;
  std::function<void(const QString&)> onIceConnectionState;
  std::function<void(const RTCIceCandidate&)> onIceCandidate;
  std::function<void(RTCDataChannelNative*)> onDataChannel;
  std::function<void(const RTCTrackEvent&)> onTrack;
  std::function<void(const MediaStreamNative&, const MediaStreamTrackNative&)> onRemoveTrack;

  QCoro::Task<BridgeResult<RTCSessionDescription>> createOffer(QVariantMap constraints = {});
  QCoro::Task<BridgeResult<RTCSessionDescription>> createAnswer();
  QCoro::Task<BridgeResult<void>> setLocalDescription(RTCSessionDescription description);
  QCoro::Task<BridgeResult<void>> setRemoteDescription(RTCSessionDescription description);
  QCoro::Task<BridgeResult<std::optional<RTCSessionDescription>>> getLocalDescription();
  QCoro::Task<BridgeResult<std::optional<RTCSessionDescription>>> getRemoteDescription();
  QCoro::Task<BridgeResult<void>> setConfiguration(QVariantMap configuration);
  // The host's signalling state, stored as the events store it.
  QCoro::Task<BridgeResult<QString>> getSignalingState();
  // A transceiver for the track, or for a kind ("audio", "video") when there is no track.
  QCoro::Task<BridgeResult<RTCRtpTransceiverNative>> addTransceiver(
      std::optional<MediaStreamTrackNative> track, QString kind, QVariantMap init = {});
  QCoro::Task<BridgeResult<QList<RTCRtpSenderNative>>> getSenders();
  QCoro::Task<BridgeResult<void>> addCandidate(RTCIceCandidate candidate);
  QCoro::Task<BridgeResult<void>> restartIce();
  QCoro::Task<BridgeResult<std::reference_wrapper<RTCDataChannelNative>>> createDataChannel(
      QString label, QVariantMap init = {});
  QCoro::Task<BridgeResult<QVariantMap>> addTrack(MediaStreamTrackNative track,
                                                  QStringList streamIds);
  // Takes a sender's track out of the connection (the next offer stops sending it).
  QCoro::Task<BridgeResult<bool>> removeTrack(QString senderId);
  QCoro::Task<BridgeResult<QVariantList>> getStats(std::optional<QString> trackId = {});
  QCoro::Task<BridgeResult<QString>> getConnectionState();
  QCoro::Task<void> close();
  QCoro::Task<void> dispose();

private:
  void onEvent(const QVariantMap& event);
  QCoro::Task<BridgeResult<QVariant>> call(const char* method, const char* operation,
                                           QVariantMap arguments);
  // A state the host names ("state"), stored in `stored` while this proxy still exists.
  QCoro::Task<BridgeResult<QString>> readState(const char* method, QString* stored);
  QCoro::Task<BridgeResult<std::optional<RTCSessionDescription>>> readDescription(
      const char* method);
  QString id_;
  QString channelName_;
  QString connectionState_;
  QString iceConnectionState_;
  QString signalingState_;
  QList<MediaStreamNative> remoteStreams_;
  QList<RTCDataChannelNative*> dataChannels_;
};

// A new peer connection proxy, owned by whoever takes it. (A type of its own: in a std::expected,
// a pointer type would take part in QCoro's checks of coroutine handles against nullptr.)
struct PeerConnectionOwner {
  explicit PeerConnectionOwner(std::unique_ptr<RTCPeerConnectionNative> pc)
      : connection(std::move(pc)) {}
  std::unique_ptr<RTCPeerConnectionNative> connection;
};

class RTCFactoryNative {
public:
  // Stops a track the host captured and forgets it; a stream's dispose ends the stream itself.
  static QCoro::Task<BridgeResult<void>> disposeTrack(QString trackId);
  static QCoro::Task<BridgeResult<void>> disposeStream(QString streamId);
  // With empty constraints: the DTLS-SRTP key agreement constraint.
  static QCoro::Task<BridgeResult<PeerConnectionOwner>> createPeerConnection(
      QVariantMap configuration, QVariantMap constraints = {});
  static QCoro::Task<BridgeResult<MediaStreamNative>> getUserMedia(QVariantMap constraints);
  static QCoro::Task<BridgeResult<QVariantMap>> getRtpReceiverCapabilities(QString kind);
};

// The host's message of a reply that is not a value ("not implemented", "no media bridge" for the
// other kinds).
QString replyMessage(const HostReply& reply);
// The text of a failed call: "Unable to " + class + "::" + operation + ": " + message.
QString unableTo(const QString& scope, const QString& operation, const HostReply& reply);
MediaStreamTrackNative trackFromMap(const QVariantMap& map, const QString& owner);
MediaStreamNative streamFromMap(const QVariantMap& map, const QString& owner);
