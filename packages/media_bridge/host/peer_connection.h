#pragma once
#include "media_bridge/host/gst_forward.h"
// One peer connection of the bridge: a pipeline of its own around one webrtcbin, its event channel,
// its data channels and the bridge's own model of senders, receivers and transceivers (webrtcbin's
// senders hold no track and no parameters). Every member is touched on the Qt thread only:
// webrtcbin's signals arrive on its threads and are moved to the Qt thread, in order, before they
// touch anything here.
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariantMap>
#include <atomic>
#include <functional>
#include <memory>

#include "common/host/host_channel.h"
#include "media_bridge/host/dtmf.h"
#include "media_bridge/host/frame_crypto.h"
#include "media_bridge/host/rtc_configuration.h"
#include "media_bridge/host/rtp_parameters.h"
#include "media_bridge/host/video_frames.h"

typedef struct _GBytes GBytes;  // NOLINT(bugprone-reserved-identifier): GStreamer's own name
class LocalMediaTrack;
class PeerConnection;

using HostResultCallback = std::function<void(HostReply)>;

class DataChannel;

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

struct RemoteTrack {
  QString id;
  QString kind;
  QString streamId;
  QString mid;
  QString padKey;  // webrtcbin's source pad the track arrives on
  bool enabled = true;
  double volume = 1.0;  // audio: the gain applied before the playout (1 = as received)
};

struct RtpSenderModel {
  QString senderId;
  QString trackId;  // empty: no track
  QString kind;
  QStringList streamIds;
  RtpParameters parameters;
  GstPad* sinkPad = nullptr;  // webrtcbin's pad the track is fed into
  GstWebRTCRTPTransceiver* transceiver = nullptr;
  QList<GstElement*> chain;  // appsrc ... payloader, in the connection's pipeline
  // A video sender has no chain until a description settles its codec.
  bool awaitingCodec = false;
  // The cryptor between the encoder and the payloader.
  std::shared_ptr<FrameTransformSlot> transform = std::make_shared<FrameTransformSlot>();
  // An audio sender's DTMF, and the last tone length and gap in milliseconds (browsers' defaults
  // until tones are sent).
  std::shared_ptr<DtmfSender> dtmf;
  // An audio sender's discontinuous transmission, on while the far side's description asks for it.
  std::shared_ptr<std::atomic_bool> dtx = std::make_shared<std::atomic_bool>(false);
  int dtmfDurationMs = 100;
  int dtmfGapMs = 50;
};

struct RtpReceiverModel {
  QString receiverId;
  QString trackId;
  QString kind;
  QString mid;     // the media section it receives
  QString padKey;  // webrtcbin's source pad it arrives on
  // The cryptor between the depayloader and the decoder.
  std::shared_ptr<FrameTransformSlot> transform;
};

class PeerConnection : public QObject {
  Q_OBJECT
public:
  struct Options {
    RtcConfiguration configuration;
    MediaConstraints constraints;
    QStringList localAddresses;  // empty: every interface's addresses
    bool zeroPlayoutDelay = false;
    bool nullSpeaker = false;  // play remote audio into nothing (tests, the sandbox)
  };
  PeerConnection(QString flutterId, Options options, HostMessenger& messenger);
  ~PeerConnection() override;

  const QString& flutterId() const { return flutterId_; }
  bool closedByPlugin() const { return closedByPlugin_; }

  void createOffer(const MediaConstraints& constraints, const HostResultCallback& result);
  void createAnswer(const MediaConstraints& constraints, const HostResultCallback& result);
  void setLocalDescription(const QVariantMap& description, const HostResultCallback& result);
  void setRemoteDescription(const QVariantMap& description, const HostResultCallback& result);
  QVariant localDescription() const;
  QVariant remoteDescription() const;
  void addCandidate(const QVariantMap& candidate, const HostResultCallback& result);
  void getStats(const QString& trackId, const HostResultCallback& result);
  void setConfiguration(const RtcConfiguration& configuration);

  QString signalingState() const;
  QString iceGatheringState() const;
  QString iceConnectionState() const;
  QString connectionState() const;

  // Data channels; nullptr when webrtcbin gives none.
  DataChannel* createDataChannel(const QString& label, const QVariant& dict);
  DataChannel* dataChannel(const QString& id) const { return dataChannels_.value(id); }
  void removeDataChannel(const QString& id);

  // Media.
  const RtpSenderModel* addTrack(LocalMediaTrack& track, const QStringList& streamIds,
                                 const QString& direction = QStringLiteral("sendrecv"),
                                 const QList<RtpEncoding>& sendEncodings = {});
  bool removeTrack(const QString& senderId);
  RtpSenderModel* sender(const QString& senderId);
  // The bit rate (bit/s) a video sender's encoder is set to; 0 without an encoder yet.
  int encoderBitrate(const QString& senderId);
  const QList<RtpSenderModel>& senders() const { return senders_; }
  const QList<RtpReceiverModel>& receivers() const { return receivers_; }
  QVariantList transceiverMaps() const;
  // Transceivers by the id the application knows them by, their mid ("" before negotiation: the
  // first of those without one); nullptr when none has it. webrtcbin owns them.
  GstWebRTCRTPTransceiver* transceiver(const QString& id) const;
  QVariantMap transceiverMap(GstWebRTCRTPTransceiver* transceiver) const;
  // A transceiver without a track, receiving the codecs of `codecCaps` (RTP caps, most preferred
  // first); nullptr when webrtcbin gives none.
  GstWebRTCRTPTransceiver* addTransceiver(const QString& direction, const QString& codecCaps);
  void setDirection(GstWebRTCRTPTransceiver* transceiver, const QString& direction);
  // "sendrecv", ..., "stopped"; the current one is empty while nothing was negotiated.
  QString direction(GstWebRTCRTPTransceiver* transceiver, bool current) const;
  void stop(GstWebRTCRTPTransceiver* transceiver);
  // An empty `codecCaps` takes the preferences away. False when webrtcbin refuses them.
  bool setCodecPreferences(GstWebRTCRTPTransceiver* transceiver, const QString& codecCaps);
  QVariantMap senderMap(const RtpSenderModel& sender) const;
  QVariantMap receiverMap(const RtpReceiverModel& receiver) const;
  const QHash<QString, RemoteTrack>& remoteTracks() const { return remoteTracks_; }
  QStringList remoteStreamIds() const;
  // Replaces a sender's track without renegotiation; a null track detaches.
  bool replaceTrack(const QString& senderId, LocalMediaTrack* track);
  void applySenderParameters(RtpSenderModel& sender);
  // Plays DTMF tones on the last sender of an audio track, when the far side takes telephone
  // events; returns at once (the tones are played on a thread of their own).
  void insertDtmf(const QString& tones, int durationMs, int gapMs);
  // The DTMF tones that arrived from the far side, in order.
  QString receivedTones() const { return receivedTones_->text(); }
  // The measure of what was decoded on a remote track: RMS of audio in [0, 1], mean luma of video
  // in [0, 255]; -1 before anything arrived.
  double decodedLevel(const QString& trackId) const;
  // The frequency (Hz) of the remote audio track's last decoded buffer, read from its zero
  // crossings: a pure tone's own; 0 before any (or for silence).
  double decodedTone(const QString& trackId) const;
  // A remote track switched off is silent (audio) until switched on again; its volume scales its
  // sound. False when this connection has no such track.
  bool setRemoteTrackEnabled(const QString& trackId, bool enabled);
  bool setRemoteTrackVolume(const QString& trackId, double volume);
  // How many frames (video) or buffers (audio) of a remote track were decoded.
  qint64 decodedFrames(const QString& trackId) const;
  // A remote track's decoded video frames (none for audio); nullptr for unknown tracks.
  std::shared_ptr<VideoFrameSource> remoteVideo(const QString& trackId) const;

  void close();

private:
  void startPipeline();
  void post(std::function<void()> work);
  void postEvent(const QVariantMap& event);
  void onRemoteDataChannel(GstWebRTCDataChannel* channel, std::shared_ptr<DataChannelInbox> inbox);
  void onPadAdded(GstPad* pad);
  void onDecodedPad(GstPad* pad, const QString& mid);
  void bindRemoteMedia(const QString& padKey, const QString& kind);
  QString mungeLocalDescription(const QString& sdp) const;
  void readRemoteMsids(const QString& sdp);
  void createDescription(bool offer, const HostResultCallback& result);
  // A sender's chain from its track's appsrc through `encoding` (encoder ... payloader) into its
  // pad of webrtcbin; false when GStreamer cannot make it.
  bool startSender(RtpSenderModel& sender, const QString& encoding, FrameCodec codec);
  // Before an answer: a video sender without the application's preferences takes the offer's.
  void preferOfferedVideoCodecs();
  // Once an answer is applied: each waiting video sender encodes the first codec it names.
  void startVideoSenders(const QString& answer);
  // Once a description is applied: each audio sender sends discontinuously when the remote
  // description's Opus asks for it.
  void applyOpusDtx();
  void setDescription(bool local, const QVariantMap& description, const HostResultCallback& result);
  void checkRemoteFingerprint();
  // "onSelectedCandidatePairChanged": told once connected and at every later change of the pair.
  void watchSelectedPair();
  void reportSelectedPair();
  static void onSelectedPairSignal(GObject*, PeerConnection* self);
  // Whether the DTLS peer's certificate has the remote description's fingerprint. Any thread.
  bool remoteCertificateMatches() const;
  // The DTLS transport every stream shares (a reference the caller drops); nullptr before one
  // exists.
  GObject* dtlsTransport() const;

  static void onIceCandidate(GstElement*, unsigned mline, const char* candidate,
                             PeerConnection* self);
  static void onNegotiationNeeded(GstElement*, PeerConnection* self);
  static void onStateNotify(GstElement*, void* pspec, PeerConnection* self);
  static void onDataChannelSignal(GstElement*, GstWebRTCDataChannel* channel, PeerConnection* self);
  static void onPadAddedSignal(GstElement*, GstPad* pad, PeerConnection* self);

  QString flutterId_;
  Options options_;
  HostMessenger& messenger_;
  GstElement* pipeline_ = nullptr;
  GstElement* webrtc_ = nullptr;
  bool playing_ = false;
  bool closedByPlugin_ = false;
  bool fingerprintChecked_ = false;
  bool failedByFingerprint_ = false;
  std::unique_ptr<HostEventChannel> eventChannel_;
  HostEventChannel::Sink sink_;
  // The candidates each side told, as candidate maps, to name the selected pair by its lines.
  QList<QVariantMap> localCandidates_;
  QList<QVariantMap> remoteCandidates_;
  GObject* iceTransport_ = nullptr;
  QString selectedPair_;
  QHash<QString, DataChannel*> dataChannels_;
  QHash<QString, QString> remoteStreams_;  // stream id -> stream id (held for lookups)
  QHash<QString, RemoteTrack> remoteTracks_;
  struct RemoteMsid {
    QString stream;
    QString track;
    QString kind;
  };
  QHash<QString, RemoteMsid> remoteMsidByMid_;
  QStringList remoteSectionOrder_;  // the media sections' mids in the description's order
  QSet<QString> boundMids_;
  QSet<QString> boundPads_;
  mutable QMutex fingerprintMutex_;
  QString remoteFingerprint_;
  QList<RtpSenderModel> senders_;
  QSet<GstWebRTCRTPTransceiver*> stopped_;
  QSet<GstWebRTCRTPTransceiver*> preferred_;  // codec preferences the application set
  QList<RtpReceiverModel> receivers_;
  QHash<QString, LocalMediaTrack*> senderTracks_;  // sender id -> track feeding it
  std::shared_ptr<QHash<QString, double>> decodedLevels_;
  std::shared_ptr<QHash<QString, double>> decodedTones_ =
      std::make_shared<QHash<QString, double>>();
  std::shared_ptr<QHash<QString, qint64>> decodedFrames_ =
      std::make_shared<QHash<QString, qint64>>();
  // The receivers' cryptor slots by webrtcbin's source pad, made when the pad appears (on a
  // streaming thread) and given to the receiver when it is bound.
  void applyRemoteGain(const RemoteTrack& track);
  mutable QMutex receiverSlotsMutex_;
  QHash<QString, std::shared_ptr<FrameTransformSlot>> receiverSlots_;
  QHash<QString, std::shared_ptr<VideoFrameSource>> remoteVideo_;  // by source pad, same lock
  std::shared_ptr<ReceivedTones> receivedTones_ = std::make_shared<ReceivedTones>();
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);

public:
  // The connection's remote streams (by stream id) for lookups of the table.
  bool hasRemoteStream(const QString& id) const { return remoteStreams_.contains(id); }
  QString configurationSdpSemantics() const { return options_.configuration.sdpSemantics; }
};
