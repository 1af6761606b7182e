#pragma once
#include "media_bridge/host/gst_forward.h"
// One peer connection of the bridge: a pipeline of its own around one webrtcbin, its event channel,
// its data channels and the bridge's own model of senders, receivers and transceivers (webrtcbin's
// senders hold no track and no parameters). It negotiates, builds the senders' chains and binds
// remote tracks; decoding what arrives and watching the transport are parts it owns. Every member
// is touched on the Qt thread only: webrtcbin's signals arrive on its threads and are moved to the
// Qt thread, in order, before they touch anything here.
//
// Its work is one file per job: its life, configuration, states and close and the post to the Qt
// thread here (peer_connection.cpp); offers, answers, descriptions, candidates and statistics
// (peer_connection_negotiation.cpp); webrtcbin's signals and the msids and fingerprint they read
// (peer_connection_signals.cpp); data channels (peer_connection_data_channels.cpp); remote tracks
// and what was decoded on them (peer_connection_remote_media.cpp); tracks, senders, encoders, DTMF
// and parameters (peer_connection_senders.cpp); transceivers (peer_connection_transceivers.cpp).
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QVariantMap>
#include <atomic>
#include <functional>
#include <memory>

#include "common/host/host_channel.h"
#include "media_bridge/host/data_channel.h"
#include "media_bridge/host/description_msids.h"
#include "media_bridge/host/dtmf.h"
#include "media_bridge/host/frame_crypto.h"
#include "media_bridge/host/remote_fingerprint.h"
#include "media_bridge/host/remote_media_decoder.h"
#include "media_bridge/host/rtc_configuration.h"
#include "media_bridge/host/rtp_models.h"
#include "media_bridge/host/selected_pair_watch.h"
#include "media_bridge/host/sender_encodings.h"
#include "media_bridge/host/video_frames.h"

class LocalMediaTrack;
class PeerConnection;

using HostResultCallback = std::function<void(HostReply)>;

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

  // The connection's webrtcbin, for diagnostics that read what crosses it.
  GstElement* webrtcbin() const { return webrtc_; }

  void close();

private:
  void startPipeline();
  void post(std::function<void()> work);
  void postEvent(const QVariantMap& event);
  void onRemoteDataChannel(GstWebRTCDataChannel* channel, std::shared_ptr<DataChannelInbox> inbox);
  void onPadAdded(GstPad* pad);
  void bindRemoteMedia(const QString& padKey, const QString& kind);
  void readRemoteMsids(const QString& sdp);
  void createDescription(bool offer, const HostResultCallback& result);
  // A reply webrtcbin gives later through `promise` (whose reference the connection keeps until
  // then), kept by the connection until it is given: one still owed when the connection is closed
  // or goes is answered then with its failure code, never dropped, and its promise interrupted.
  void owe(quint64 id, GstPromise* promise, const QString& failureCode,
           const HostResultCallback& result);
  quint64 nextOwed() { return ++lastOwed_; }
  // The reply owed under `id`, taken to be given now; empty when it was answered already.
  HostResultCallback takeOwed(quint64 id);
  void answerOwed();
  // A sender's chain from its track's appsrc through `encoding` (encoder ... payloader) into its
  // pad of webrtcbin; false when GStreamer cannot make it.
  // With `layers` the encoding is the layered one (`layeredVideoEncoding`): each layer's packets
  // carry its rid in the header extension at `extensionId`.
  bool startSender(RtpSenderModel& sender, const QString& encoding, FrameCodec codec,
                   const QList<VideoLayer>& layers = {}, int extensionId = 0);
  // The codec preferences of a sender's transceiver, offering its layers when it asks for them.
  QString withAskedLayers(GstWebRTCRTPTransceiver* transceiver, const QString& codecCaps) const;
  // Before an answer: a video sender without the application's preferences takes the offer's.
  void preferOfferedVideoCodecs();
  // Once an answer is applied: each waiting video sender encodes the first codec it names.
  void startVideoSenders(const QString& answer);
  // Once a description is applied: each audio sender sends discontinuously when the remote
  // description's Opus asks for it.
  void applyOpusDtx();
  // Turns each audio sender's redundancy on or off as the answer's audio section chose.
  void applyRedundantAudio(const QString& answer);
  // A RED encoder of webrtcbin's: redundancy when it wraps at the chosen payload type, else none.
  static void setRedundancyDistance(GstElement* encoder, int redundantPayload);
  void setDescription(bool local, const QVariantMap& description, const HostResultCallback& result);
  void checkRemoteFingerprint();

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
  // "onSelectedCandidatePairChanged", from the candidates each side told (made with webrtcbin).
  std::unique_ptr<SelectedPairWatch> pairWatch_;
  QHash<QString, DataChannel*> dataChannels_;
  QHash<QString, QString> remoteStreams_;  // stream id -> stream id (held for lookups)
  QHash<QString, RemoteTrack> remoteTracks_;
  QHash<QString, RemoteMsid> remoteMsidByMid_;
  QStringList remoteSectionOrder_;  // the media sections' mids in the description's order
  QSet<QString> boundMids_;
  // Sections whose remote end sends layers: the rid shown and the extension that names each
  // packet's rid, by mid; read on the streaming thread when a pad arrives.
  struct ShownLayer {
    QString rid;
    int extensionId = 0;
  };
  mutable QMutex shownLayersMutex_;
  QHash<QString, ShownLayer> shownLayers_;
  QSet<QString> boundPads_;
  RemoteFingerprint remoteFingerprint_;
  QList<RtpSenderModel> senders_;
  QSet<GstWebRTCRTPTransceiver*> stopped_;
  QSet<GstWebRTCRTPTransceiver*> preferred_;  // codec preferences the application set
  // Audio transceivers whose preferences put redundant Opus first.
  QSet<GstWebRTCRTPTransceiver*> preferRedundantAudio_;
  // The payload type of redundant audio the last answer chose (-1: none), read by webrtcbin's
  // thread when it makes a RED encoder.
  std::shared_ptr<std::atomic_int> redundantAudioPayload_ = std::make_shared<std::atomic_int>(-1);
  QList<RtpReceiverModel> receivers_;
  QHash<QString, LocalMediaTrack*> senderTracks_;  // sender id -> track feeding it
  std::shared_ptr<ReceivedTones> receivedTones_ = std::make_shared<ReceivedTones>();
  // What arrives on webrtcbin's source pads, decoded and measured (made with the pipeline).
  std::unique_ptr<RemoteMediaDecoder> remoteMedia_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  struct OwedReply {
    GstPromise* promise = nullptr;
    QString failureCode;
    HostResultCallback result;
  };
  QHash<quint64, OwedReply> owed_;
  quint64 lastOwed_ = 0;

public:
  // The connection's remote streams (by stream id) for lookups of the table.
  bool hasRemoteStream(const QString& id) const { return remoteStreams_.contains(id); }
  QString configurationSdpSemantics() const { return options_.configuration.sdpSemantics; }
};
