/*
 * Receives the application's method calls on one channel, offers them to one method family after
 * another until one claims the call, and sends plugin-wide events back on a second channel. The
 * constructor wires up the channels and the view factory, but GStreamer, the playout and the
 * device monitor wait for the first "initialize". The registries of connections, streams, tracks
 * and renderers are shared by the families. Log lines arrive on GStreamer's threads and are posted
 * to the Qt thread under a liveness token, which the destructor drops before it tears anything
 * down.
 */
#include "media_bridge/host/flutter_webrtc_plugin.h"

#include <gst/gst.h>
#include <QMutex>
#include <QNetworkInterface>

#include "common/host/platform_views.h"
#include "common/logger.h"
#include "media_bridge/host/audio_playout.h"
#include "media_bridge/host/flutter_rtc_video_platform_view.h"
#include "media_bridge/host/flutter_rtc_video_renderer.h"
#include "media_bridge/host/gst_runtime.h"
#include "media_bridge/host/local_tracks.h"
#include "media_bridge/host/media_capture.h"
#include "media_bridge/host/peer_connection.h"
#include "media_bridge/host/rtc_configuration.h"

namespace {

// Guards the pointer below, which names the first plugin constructed and becomes null when that
// one is destroyed; a later plugin is not put in its place.
QMutex classLock;
FlutterWebRTCPlugin* shared = nullptr;

using Result = std::function<void(HostReply)>;

// The plugin whose log function is installed; log lines reach its "FlutterWebRTC.Event".
std::atomic<FlutterWebRTCPlugin*> logTarget{nullptr};
// Kept beside the atomic pointer because a weak_ptr cannot be copied on one thread while another
// assigns it without a lock, hence the mutex.
std::weak_ptr<void> logTargetAlive;
QMutex logTargetMutex;

// Runs on whichever thread logs, so it touches no member of the plugin: it copies the text, since
// the message is only good during the call, and leaves postEvent to the Qt thread.
void gstLogFunction(GstDebugCategory* category, GstDebugLevel level, const gchar*, const gchar*,
                    gint, GObject*, GstDebugMessage* message, gpointer) {
  FlutterWebRTCPlugin* plugin = logTarget.load();
  // More severe levels have lower numbers in GStreamer. With the threshold at WARNING (2), an INFO
  // line (4) is dropped and an ERROR line (1) passes. The test matters because a category can have
  // a threshold of its own that lets more through than the default one.
  if (!plugin || level > gst_debug_get_default_threshold()) return;
  const QString line = QString::fromUtf8(gst_debug_category_get_name(category)) +
                       QStringLiteral(": ") + QString::fromUtf8(gst_debug_message_get(message));
  std::weak_ptr<void> alive;
  {
    QMutexLocker lock(&logTargetMutex);
    alive = logTargetAlive;
  }
  postToQtThread(alive, [plugin, line] {
    plugin->postEvent({{"event", "onLogData"}, {"data", line}});
  });
}

// Maps the numbers of str2LogSeverity to GStreamer's levels. Anything outside 0 to 3, such as the
// 4 of an unknown name, gives GST_LEVEL_NONE, under which gstLogFunction forwards nothing.
GstDebugLevel gstLevel(int severity) {
  switch (severity) {
    case 0:
      return GST_LEVEL_LOG;
    case 1:
      return GST_LEVEL_INFO;
    case 2:
      return GST_LEVEL_WARNING;
    case 3:
      return GST_LEVEL_ERROR;
    default:
      return GST_LEVEL_NONE;
  }
}

}  // namespace

// handleMethodCall does not consult this list, so a new method needs both its name here and a
// branch in the family that answers it.
const QStringList& FlutterWebRTCPlugin::methodNames() {
  static const QStringList names{
      // set-up and capture
      "initialize", "createPeerConnection", "getUserMedia", "getDisplayMedia",
      "requestCapturePermission", "createLocalMediaStream", "getSources", "selectAudioInput",
      "selectAudioOutput", "mediaStreamGetTracks",
      // offer, answer, descriptions, candidates, statistics
      "createOffer", "createAnswer", "addStream", "removeStream", "captureFrame",
      "setLocalDescription", "setRemoteDescription", "sendDtmf", "addCandidate", "getStats",
      // data channels
      "createDataChannel", "dataChannelSend", "dataChannelGetBufferedAmount", "dataChannelClose",
      // streams and tracks
      "streamDispose", "mediaStreamTrackSetEnable", "mediaStreamAddTrack", "mediaStreamRemoveTrack",
      "trackDispose",
      // connection life
      "restartIce", "peerConnectionClose", "peerConnectionDispose",
      // renderers
      "createVideoRenderer", "videoRendererDispose", "videoRendererSetSrcObject",
      "videoPlatformViewRendererSetSrcObject", "videoPlatformViewRendererDispose",
      // camera controls
      "mediaStreamTrackHasTorch", "mediaStreamTrackSetTorch", "mediaStreamTrackSetZoom",
      "mediaStreamTrackSetFocusMode", "mediaStreamTrackSetFocusPoint",
      "mediaStreamTrackSetExposureMode", "mediaStreamTrackSetExposurePoint",
      "mediaStreamTrackSwitchCamera",
      // track audio
      "setVolume", "setMicrophoneMute",
      // descriptions, configuration, senders, receivers, transceivers
      "getLocalDescription", "getRemoteDescription", "setConfiguration", "addTrack", "removeTrack",
      "addTransceiver", "rtpTransceiverSetDirection", "rtpTransceiverGetCurrentDirection",
      "rtpTransceiverGetDirection", "rtpTransceiverStop", "rtpSenderSetParameters",
      "rtpSenderReplaceTrack", "rtpSenderSetTrack", "rtpSenderSetStreams", "getSenders",
      "getReceivers", "getTransceivers",
      // whole argument map
      "getDesktopSources", "updateDesktopSources", "getDesktopSourceThumbnail",
      "setCodecPreferences", "getRtpReceiverCapabilities", "getRtpSenderCapabilities",
      // connection states
      "getSignalingState", "getIceGatheringState", "getIceConnectionState", "getConnectionState",
      // logging and the audio device module
      "setLogSeverity", "startLocalRecording", "stopLocalRecording", "isVoiceProcessingEnabled",
      "isVoiceProcessingBypassed", "setIsVoiceProcessingBypassed", "getMicrophoneMuteMode",
      "setMicrophoneMuteMode", "isMicrophoneMuted", "setMicrophoneMuted",
      // frame cryptors and key providers
      "frameCryptorFactoryCreateFrameCryptor", "frameCryptorSetKeyIndex", "frameCryptorGetKeyIndex",
      "frameCryptorSetEnabled", "frameCryptorGetEnabled", "frameCryptorDispose",
      "frameCryptorFactoryCreateKeyProvider", "keyProviderSetSharedKey",
      "keyProviderRatchetSharedKey", "keyProviderExportSharedKey", "keyProviderSetKey",
      "keyProviderRatchetKey", "keyProviderExportKey", "keyProviderSetSifTrailer",
      "keyProviderDispose",
      // data-packet cryptors
      "createDataPacketCryptor", "dataPacketCryptorEncrypt", "dataPacketCryptorDecrypt",
      "dataPacketCryptorDispose"};
  return names;
}

FlutterWebRTCPlugin* FlutterWebRTCPlugin::registerWithMessenger(HostMessenger& messenger,
                                                                MediaBridgeSettings settings) {
  // The messenger becomes the QObject parent and so owns the plugin; the caller must not keep the
  // pointer longer than the messenger lives.
  return new FlutterWebRTCPlugin(messenger, std::move(settings), &messenger);
}

// The lock covers the reading of the pointer, not the plugin's life afterwards. Null is returned
// before the first plugin is made and after it is gone.
FlutterWebRTCPlugin* FlutterWebRTCPlugin::sharedSingleton() {
  QMutexLocker lock(&classLock);
  return shared;
}

FlutterWebRTCPlugin::FlutterWebRTCPlugin(HostMessenger& messenger, MediaBridgeSettings settings,
                                         QObject* parent)
    : QObject(parent),
      messenger_(messenger),
      settings_(std::move(settings)),
      platformViewFactory_(std::make_unique<FlutterRTCVideoPlatformViewFactory>(messenger)) {
  // A single thread makes the queue serial, so two device listings never overlap and finish in the
  // order they were asked for.
  devicesQueue_.setMaxThreadCount(1);
  {
    QMutexLocker lock(&classLock);
    if (!shared) shared = this;
  }
  messenger_.setHandler(
      HostMessenger::Side::Host, QStringLiteral("FlutterWebRTC.Method"),
      [this](const QString& method, const QVariant& arguments, const Result& reply) {
        handleMethodCall(method, hostArgumentsMap(arguments), reply);
      });
  eventChannel_ = std::make_unique<HostEventChannel>(
      messenger_, HostMessenger::Side::Host, QStringLiteral("FlutterWebRTC.Event"),
      HostEventChannel::StreamHandler{
          [this](HostEventChannel::Sink sink) { eventSink_ = std::move(sink); },
          [this] { eventSink_ = {}; }});
  // The factory function captures this, which is why the destructor unregisters it before anything
  // else.
  HostPlatformViews::instance().registerViewFactory(
      QStringLiteral("rtc_video_platform_view"),
      [this](qint64 viewId, const QVariant& arguments) -> QObject* {
        return platformViewFactory_->createWithViewIdentifier(viewId, arguments);
      });
}

// The order matters: first no new views, then no more posted work, then no running device listing,
// and only after that are the objects such work could reach deleted. The plain pointers in
// renders_ and peerConnections_ are owned here and need deleting by hand, while the tracks go with
// their last shared_ptr.
FlutterWebRTCPlugin::~FlutterWebRTCPlugin() {
  HostPlatformViews::instance().unregisterViewFactory(QStringLiteral("rtc_video_platform_view"));
  // Work posted under this token is dropped from here on, including log lines still waiting for
  // the Qt thread.
  alive_.reset();
  devicesQueue_.waitForDone();
  // The log function is removed only by the plugin it currently serves, so destroying another one
  // does not silence the logs.
  if (logTarget.load() == this) {
    logTarget = nullptr;
    gst_debug_remove_log_function(gstLogFunction);
  }
  if (deviceMonitor_) {
    gst_device_monitor_stop(deviceMonitor_);
    gst_object_unref(deviceMonitor_);
  }
  messenger_.setHandler(HostMessenger::Side::Host, QStringLiteral("FlutterWebRTC.Method"), {});
  frameCryptors_.clear();
  qDeleteAll(renders_);
  platformViewFactory_.reset();
  qDeleteAll(peerConnections_);
  peerConnections_.clear();
  localStreams_.clear();
  localTracks_.clear();
  QMutexLocker lock(&classLock);
  if (shared == this) shared = nullptr;
}

// Events are not kept for later: one sent while nobody listens is logged to the console and lost.
// Call it on the Qt thread, since eventSink_ has no lock.
void FlutterWebRTCPlugin::postEvent(const QVariantMap& event) {
  if (!eventSink_) {
    consoleLog(QStringLiteral("postEvent: sink is nil, skipping event dispatch"));
    return;
  }
  eventSink_(event);
}

// The position in the list is the severity, so "warning" gives 2. The match is case-sensitive, and
// an unknown or empty text gives 4, which turns forwarding off.
int FlutterWebRTCPlugin::str2LogSeverity(const QString& text) {
  static const QStringList names{"verbose", "info", "warning", "error"};
  const int index = int(names.indexOf(text));
  return index < 0 ? 4 : index;
}

// The inverse of muteModeForString for -1 to 2. Other numbers fall in with 0, so 7 reads
// "voiceProcessing" and would come back as 0.
QString FlutterWebRTCPlugin::stringForMuteMode(int mode) {
  switch (mode) {
    case -1:
      return QStringLiteral("unknown");
    case 1:
      return QStringLiteral("restartEngine");
    case 2:
      return QStringLiteral("inputMixer");
    default:
      return QStringLiteral("voiceProcessing");
  }
}

int FlutterWebRTCPlugin::muteModeForString(const QString& text) {
  if (text == QLatin1String("voiceProcessing")) return 0;
  if (text == QLatin1String("restartEngine")) return 1;
  if (text == QLatin1String("inputMixer")) return 2;
  return -1;
}

// Can be called again at any time to change the severity. GStreamer has to be set up first, as the
// calls below use its debug system.
void FlutterWebRTCPlugin::initLoggerCallback(int severity) {
  ensureGstreamer();
  logSeverity_ = severity;
  {
    QMutexLocker lock(&logTargetMutex);
    // The token is stored before the plugin is published in logTarget, so a thread that sees the
    // new pointer also finds the token that goes with it.
    logTargetAlive = alive_;
  }
  // The exchange returns the previous target, so a plugin that is already the target does not add
  // the function again and each line is not sent twice.
  if (logTarget.exchange(this) != this)
    gst_debug_add_log_function(gstLogFunction, nullptr, nullptr);
  gst_debug_set_default_threshold(gstLevel(severity));
}

// Turns a mask of adapter types to ignore into the list of addresses to use. Addresses from the
// settings win over any mask, and an empty mask gives an empty list, meaning no restriction was
// asked for. With the mask "adapterTypeWifi", the addresses of Ethernet and loopback adapters that
// are up stay in and those of wireless ones are left out.
QStringList FlutterWebRTCPlugin::allowedAddresses(const QStringList& mask) const {
  if (!settings_.localAddresses.isEmpty()) return settings_.localAddresses;
  if (mask.isEmpty()) return {};
  const bool any = mask.contains(QStringLiteral("adapterTypeAny"));
  auto ignored = [&](const char* name) { return any || mask.contains(QLatin1String(name)); };
  QStringList out;
  for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
    if (!(i.flags() & QNetworkInterface::IsUp)) continue;
    const auto type = i.type();
    const bool skip = (type == QNetworkInterface::Loopback && ignored("adapterTypeLoopback")) ||
                      (type == QNetworkInterface::Ethernet && ignored("adapterTypeEthernet")) ||
                      ((type == QNetworkInterface::Wifi || type == QNetworkInterface::Ieee80211) &&
                       ignored("adapterTypeWifi")) ||
                      ((type == QNetworkInterface::Virtual || type == QNetworkInterface::Ppp) &&
                       ignored("adapterTypeVpn")) ||
                      (type == QNetworkInterface::Phonet && ignored("adapterTypeCellular"));
    if (skip) continue;
    for (const QNetworkAddressEntry& entry : i.addressEntries())
      if (!entry.ip().isLinkLocal()) out.append(entry.ip().toString());
  }
  // Every adapter ignored: an address nobody can reach, so libnice gathers nothing at all.
  if (out.isEmpty()) out.append(QStringLiteral("0.0.0.0"));
  return out;
}

void FlutterWebRTCPlugin::initialize(const QVariantMap& options) {
  const QVariant severity = options.value(QStringLiteral("logSeverity"));
  // This comes before the initialized_ test, so a repeated "initialize" still changes the log
  // severity, while its other options are ignored. Without "logSeverity" the severity is 4, which
  // forwards nothing.
  initLoggerCallback(severity.isValid() ? str2LogSeverity(severity.toString()) : 4);
  if (initialized_) return;
  initialized_ = true;
  const QVariant warp = options.value(QStringLiteral("enableWARP"));
  const QVariant zero = options.value(QStringLiteral("zeroPlayoutDelay"));
  // Both switches are read as numbers: 1 turns one on, while 0, a missing value or one that
  // isChannelNumber rejects leaves it off.
  warpEnabled_ = isChannelNumber(warp) && warp.toDouble() != 0;
  zeroPlayoutDelay_ = isChannelNumber(zero) && zero.toDouble() != 0;
  // The first entry is there regardless of the options; with only "zeroPlayoutDelay" set to 1 the
  // list ends up with two entries.
  fieldTrials_ = {QStringLiteral("WebRTC-UseNWPathMonitor/Enabled/")};
  if (warpEnabled_) fieldTrials_.append(QStringLiteral("WebRTC-IceHandshakeDtls/Enabled/"));
  if (zeroPlayoutDelay_)
    fieldTrials_.append(QStringLiteral("WebRTC-ForcePlayoutDelay/min_ms:0,max_ms:0/"));
  voiceProcessingBypassed_ = options.value(QStringLiteral("bypassVoiceProcessing")).toBool();
  for (const QVariant& item : options.value(QStringLiteral("networkIgnoreMask")).toList())
    networkIgnoreMask_.append(item.toString());
  localAddresses_ = allowedAddresses(networkIgnoreMask_);
  // The playout holds the echo probe every microphone's echo canceller needs to start.
  AudioPlayout::instance(settings_.fakeDevices);
  startDeviceMonitor();
}

// Each call makes a new wrapper around the same shared track, so compare the tracks and not the
// wrappers. Any kind other than "audio" is taken as video and gets the track's processing as well.
std::shared_ptr<LocalTrack> FlutterWebRTCPlugin::wrappedLocalTrack(const QString& id) const {
  const std::shared_ptr<LocalMediaTrack> track = localTracks_.value(id);
  if (!track) return nullptr;
  if (track->kind() == QLatin1String("audio")) return std::make_shared<LocalAudioTrack>(track);
  return std::make_shared<LocalVideoTrack>(track, track->processing());
}

// The pointer is borrowed: it stays good only while the registry or another shared_ptr holds the
// track, so do not keep it across a disposal.
LocalMediaTrack* FlutterWebRTCPlugin::trackForId(const QString& trackId) const {
  return localTracks_.value(trackId).get();
}

// An empty id means every connection, but an id that is not registered gives an empty list and
// does not fall back to all of them.
QList<PeerConnection*> FlutterWebRTCPlugin::remoteOwners(const QString& peerConnectionId) const {
  if (peerConnectionId.isEmpty()) return peerConnections_.values();
  PeerConnection* pc = peerConnections_.value(peerConnectionId);
  return pc ? QList<PeerConnection*>{pc} : QList<PeerConnection*>{};
}

void FlutterWebRTCPlugin::handleMethodCall(const QString& method, const QVariantMap& args,
                                           const Result& result) {
  // A missing key yields an invalid QVariant, which converts to an empty map or string. An
  // "initialize" without options therefore runs on the defaults, and a "setLogSeverity" without a
  // severity turns log forwarding off.
  const auto arg = [&](const char* key) { return args.value(QLatin1String(key)); };
  if (method == QLatin1String("initialize")) {
    initialize(arg("options").toMap());
    return result(HostReply::success(QString(QLatin1String(""))));
  }
  if (method == QLatin1String("setLogSeverity")) {
    initLoggerCallback(str2LogSeverity(arg("severity").toString()));
    return result(HostReply::success());
  }
  // Each family answers the names that are its own.
  if (handlePeerConnectionMethodCall(method, args, result)) return;
  // A family that returns true ends the search, and nothing here replies after that, so the family
  // itself must see to it that result is called, at once or later.
  if (handleDataChannelMethodCall(method, args, result)) return;
  if (handleRtpMethodCall(method, args, result)) return;
  if (handleMediaStreamMethodCall(method, args, result)) return;
  if (handleDeviceMethodCall(method, args, result)) return;
  if (handleVideoMethodCall(method, args, result)) return;
  if (handleDesktopCapturerMethodCall(method, args, result)) return;
  if (handleFrameCryptorMethodCall(method, args, result)) return;
  // The last family: it answers every name nobody knows as not implemented.
  if (handleDataPacketCryptorMethodCall(method, args, result)) return;
  result(HostReply::notImplemented());
}

#include "moc_flutter_webrtc_plugin.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
