#pragma once
// One media room as this client sees it: the signalling connection, the local participant and
// the remote participants with their identity, name, kind, attributes and tracks, and who is
// speaking. A lost connection (socket closed or pongs missed) is answered with one full rejoin;
// when that fails too, or the server sends the participant away, the room is disconnected with
// the reason. `disconnect` says goodbye with a reason; a room sent away says none.
#include "live_kit/e2ee_manager.h"
#include "live_kit/signal_client.h"
#include "media_bridge/frame_cryptor_native.h"
#include "media_bridge/webrtc_native.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSize>

namespace live_kit {

struct RemoteTrack {
  QString sid;
  livekit::TrackType type = livekit::AUDIO;
  livekit::TrackSource source = livekit::UNKNOWN;
  bool muted = false;
  livekit::Encryption::Type encryption = livekit::Encryption::NONE;
  // The media of a subscribed track once its connection delivered it.
  std::optional<MediaStreamNative> stream;
};

// A track this side publishes: the captured stream and the server's id for it.
struct LocalTrack {
  QString sid;
  livekit::TrackType type = livekit::AUDIO;
  livekit::TrackSource source = livekit::MICROPHONE;
  bool muted = false;
  MediaStreamNative stream;
  MediaStreamTrackNative track;
  QString senderId;       // the publisher's sender carrying it
  QStringList layerRids;  // a video sent in layers: their rids, smallest first; else empty
  // False once the sender was told that no subscriber wants the video (dynacast): the encoder
  // gets no frames.
  bool sending = true;
};

struct Participant {
  QString sid;
  QString identity;
  QString name;
  livekit::ParticipantInfo::Kind kind = livekit::ParticipantInfo::STANDARD;
  QMap<QString, QString> attributes;
  QList<RemoteTrack> tracks;
  float audioLevel = 0;
  bool speaking = false;

  bool isAgent() const { return kind == livekit::ParticipantInfo::AGENT; }
};

// An ICE candidate as the service's trickle messages carry it: {"candidate", "sdpMid",
// "sdpMLineIndex"} in JSON; none for text that is not one.
QString iceCandidateJson(const RTCIceCandidate& candidate);
std::optional<RTCIceCandidate> iceCandidateFromJson(const std::string& json);

// The codec preferences a published track's transceiver is given from the machine's capabilities:
// the wanted codec first, the others after it (a receiver that cannot decode the first still
// finds one it can). An audio track with `redundantAudio` prefers redundant Opus ("audio/red",
// wrapping the Opus after it) before Opus; without it redundant Opus is not offered at all.
// Empty when the capabilities lack the wanted codec.
QVariantList publishingCodecs(const QVariantList& capabilities, const QString& kind,
                              const QString& codec, bool redundantAudio);

// The identity's member part: the text before the first "~" (the whole identity without one).
QString ssoIdOf(const QString& identity);

class Room : public QObject {
  Q_OBJECT
public:
  enum class State { disconnected, connecting, connected, reconnecting };
  explicit Room(QObject* parent = nullptr);
  ~Room() override;

  // Joins the room; false (and the error in lastError) when it did not. A disconnect while the
  // join is under way ends it at once (the error's kind is then `closed`).
  QCoro::Task<bool> connect(QString url, QString token, SignalOptions options = {});
  // Leaves with the reason (CLIENT_INITIATED by default) and disconnects.
  void disconnect(livekit::DisconnectReason reason = livekit::CLIENT_INITIATED);

  State state() const { return state_; }
  const Participant& localParticipant() const { return local_; }
  // Remote participants in the order they arrived.
  QList<Participant> remoteParticipants() const;
  std::optional<Participant> remoteParticipant(const QString& identity) const;
  const std::optional<SignalError>& lastError() const { return lastError_; }
  livekit::DisconnectReason disconnectReason() const { return disconnectReason_; }
  SignalClient& signal() { return signal_; }

  // Publishing: the first enable captures the device (fake sources under the test setting) and
  // publishes it; later ones mute or unmute the publication. An error names what failed.
  QCoro::Task<BridgeResult<void>> setMicrophoneEnabled(bool on);
  QCoro::Task<BridgeResult<void>> setCameraEnabled(bool on);
  // Shares a screen or window (a source id of the bridge's desktop capturer; none: the main
  // display) at 15 frames/s, scaled down into `screenShareSize` when it is larger (its aspect
  // kept), or stops the share: its track leaves the publisher and
  // its capture is released, so the next share may pick another source.
  QCoro::Task<BridgeResult<void>> setScreenShareEnabled(bool on,
                                                        std::optional<QString> sourceId = {});
  bool isEnabled(livekit::TrackSource source) const;
  const QList<LocalTrack>& localTracks() const { return localTracks_; }
  // Stops every sound: remote audio and the local microphone (before a room closes).
  QCoro::Task<void> silence();
  // The connection state of the publisher and subscriber transports ("" before they exist).
  QString publisherState() const;
  QString subscriberState() const;
  // The bridge's id of the subscriber connection ("" before it exists), for diagnostics.
  QString subscriberConnectionId() const;
  QString publisherConnectionId() const;
  // Captures the local media with these constraints (camera constraints come from here).
  QVariantMap cameraConstraints{{"width", 1280}, {"height", 720}, {"frameRate", 30}};
  // The most a published camera or screen share may send, in bit/s; the encoder is held to it.
  qint64 cameraMaxBitrate = 1'700'000;
  qint64 screenShareMaxBitrate = 2'500'000;
  // The most a shared screen sends of its picture: a larger one goes out scaled down into it.
  QSize screenShareSize{1920, 1080};
  // Simulcast: a published camera or screen goes out in layers (`publishedLayers`), each announced
  // to the service, which gives every subscriber the one that suits it. Off: one layer.
  bool simulcast = true;
  // The codec a video is published in, and the backup codec the service may ask for instead when
  // a subscriber cannot decode the first. A backup equal to the first needs no encoding of its own.
  QString videoCodec = QStringLiteral("vp8");
  QString backupVideoCodec = QStringLiteral("vp8");
  // A published microphone offers redundant audio (each packet also carries the one before); the
  // service's answer decides whether it is sent.
  bool redundantAudio = true;
  // The room's end-to-end encryption: with it, every published track is sealed (and announced as
  // GCM) and every remote track announced as sealed is opened, each by a frame cryptor on the
  // bridge; the content of data packets is sealed too, and sealed packets that arrive are opened
  // before they are delivered.
  std::shared_ptr<E2eeManager> e2ee;
  // The last state each cryptor reported, by track sid ("" until one was reported).
  QHash<QString, FrameCryptorState> cryptorStates() const { return cryptorStates_; }
  // Data packets: set before the transports start (the first publish), the publisher carries the
  // "_reliable" (ordered) and "_lossy" (unordered, no resends) channels of this side, and packets
  // on the channels the server opens arrive as `dataReceived`.
  bool dataChannels = false;
  // Sends a packet as this participant; it waits for the channel to open. In an encrypted room its
  // content (a user packet or a stream's header, chunk or trailer) goes out sealed.
  QCoro::Task<BridgeResult<void>> publishData(livekit::DataPacket packet, bool reliable = true);

  // Subscribes to a remote track (or lets it go); for rooms joined without automatic
  // subscription. False when the signalling connection is closed.
  bool setSubscribed(const QString& trackSid, bool subscribed);
  // Adaptive stream: how a subscribed remote video is shown here. `size` is the largest view in
  // device pixels; none shown (an empty size) asks the server to stop forwarding it. Repeating the
  // last settings of a track sends nothing.
  void setTrackShown(const QString& trackSid, QSize size);
  // Dynacast: with it, this side stops encoding a published video nobody subscribes to (as the
  // server's subscribed-quality updates say) and starts again once someone does.
  bool dynacast = false;
  // A published track's sender statistics (the bridge's reports), for diagnostics and benchmarks.
  QCoro::Task<BridgeResult<QVariantList>> senderStats(QString trackSid);

signals:
  void participantsChanged();
  void participantConnected(const QString& identity);
  void participantDisconnected(const QString& identity);
  void activeSpeakersChanged(const QStringList& identities);
  void reconnecting();
  void reconnected();
  // The room is gone: sent away, a failed rejoin, or disconnect().
  void disconnected(livekit::DisconnectReason reason);
  // A remote track's media arrived (`stream` is set on that track).
  void trackSubscribed(const QString& identity, const QString& trackSid);
  void localTracksChanged();
  // A data packet, opened when it came sealed; packets arrive in the order they were received.
  void dataReceived(const livekit::DataPacket& packet);
  // A sealed data packet from `identity` did not open with this room's key (or this room has no
  // key): it is not delivered.
  void dataDecryptionFailed(const QString& identity);
  // Internal: the server's answers on the media path.
  void trackPublishedReceived(const QString& cid);
  void publisherAnswerReceived();
  void transportsReady();

private:
  void applyJoin(const livekit::JoinResponse& join);
  void applyParticipant(const livekit::ParticipantInfo& info);
  void onResponse(const livekit::SignalResponse& response);
  void onSignalLost(livekit::DisconnectReason reason, bool canReconnect);
  QCoro::Task<void> rejoin();
  void setDisconnected(livekit::DisconnectReason reason);
  // Media transports.
  QCoro::Task<BridgeResult<void>> ensureTransports();
  QCoro::Task<BridgeResult<void>> publish(livekit::TrackSource source,
                                          std::optional<QString> displaySource = {});
  QCoro::Task<BridgeResult<void>> unpublish(livekit::TrackSource source);
  QCoro::Task<BridgeResult<void>> setMuted(livekit::TrackSource source, bool muted);
  QCoro::Task<BridgeResult<void>> negotiatePublisher();
  QCoro::Task<void> answerSubscriber(RTCSessionDescription offer);
  void onTrickle(const livekit::TrickleRequest& trickle);
  void onSubscribedQuality(const livekit::SubscribedQualityUpdate& update);
  QCoro::Task<void> applySubscribedQuality(QString trackSid);
  // Has the transceiver offer `codec` of `kind` first, when this machine has it.
  QCoro::Task<void> preferCodec(RTCRtpTransceiverNative transceiver, QString kind, QString codec,
                                bool redundantAudio);
  void onRemoteTrack(const RTCTrackEvent& event);
  void attachStreams();
  void closeTransports();

  SignalClient signal_;
  State state_ = State::disconnected;
  QString url_;
  QString token_;  // kept in memory for the one rejoin; never logged
  SignalOptions options_;
  Participant local_;
  QList<Participant> remotes_;
  std::optional<SignalError> lastError_;
  livekit::DisconnectReason disconnectReason_ = livekit::UNKNOWN_REASON;
  std::optional<livekit::DisconnectReason> leaving_;  // set by disconnect()

  std::unique_ptr<RTCPeerConnectionNative> publisher_;
  std::unique_ptr<RTCPeerConnectionNative> subscriber_;
  bool transportsStarting_ = false;
  bool publisherHasRemote_ = false;
  bool subscriberHasRemote_ = false;
  QList<RTCIceCandidate> publisherCandidates_;   // from the server before the answer
  QList<RTCIceCandidate> subscriberCandidates_;  // from the server before its offer is applied
  QList<LocalTrack> localTracks_;
  QHash<QString, livekit::TrackInfo> published_;     // the server's answers to AddTrack, by cid
  QHash<QString, MediaStreamNative> remoteStreams_;  // arrived media, by track sid
  std::optional<RTCSessionDescription> publisherAnswer_;
  bool negotiating_ = false;
  bool renegotiate_ = false;
  std::vector<std::unique_ptr<FrameCryptorImpl>> cryptors_;
  QHash<QString, FrameCryptorState> cryptorStates_;
  QSet<QString> receiversSealed_;            // track sids whose receiver has a cryptor
  QHash<QString, QSize> shown_;              // the last track settings sent, by track sid
  QHash<QString, bool> subscribedQuality_;   // published videos: someone subscribes, by sid
  QSet<QString> switching_;                  // videos whose encoding is being switched
  QPointer<RTCDataChannelNative> reliable_;  // this side's channels, owned by the publisher
  QPointer<RTCDataChannelNative> lossy_;
  QList<QPointer<RTCDataChannelNative>> listened_;  // every channel whose packets reach the room
  QCoro::Task<BridgeResult<void>> openDataChannels();
  void listenForData(RTCDataChannelNative* channel);
  // Opens the sealed packets waiting in `inbox_` one after another, so that they keep their order.
  QCoro::Task<void> deliverData();
  QList<livekit::DataPacket> inbox_;
  bool delivering_ = false;
  QCoro::Task<void> attachCryptor(bool sender, QString participantId, QString trackSid,
                                  QString objectId);
};

}  // namespace live_kit
