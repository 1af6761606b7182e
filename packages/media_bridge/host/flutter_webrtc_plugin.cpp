#include "media_bridge/host/flutter_webrtc_plugin.h"

#include <QPointer>

#include <QCoreApplication>

#include <gst/gst.h>
#include <QMutex>
#include <QNetworkInterface>

#include "common/logger.h"
#include "media_bridge/host/audio_playout.h"
#include "media_bridge/host/codec_parameters.h"
#include "media_bridge/host/flutter_rtc_video_renderer.h"
#include "media_bridge/host/gst_runtime.h"
#include "media_bridge/host/local_tracks.h"
#include "media_bridge/host/media_capture.h"
#include "media_bridge/host/peer_connection.h"
#include "media_bridge/host/portal_screencast.h"
#include "media_bridge/host/rtc_configuration.h"

namespace {

QMutex classLock;
FlutterWebRTCPlugin* shared = nullptr;

using Result = std::function<void(HostReply)>;

HostReply failed(const QString& method, const QString& message) {
  return HostReply::failure(method + QStringLiteral("Failed"), message);
}

HostReply codeOnly(const QString& code) { return HostReply::failure(code, QString()); }

const QString kPcNotFound = QStringLiteral("Error: peerConnection not found!");

// The plugin whose log function is installed; log lines reach its "FlutterWebRTC.Event".
std::atomic<FlutterWebRTCPlugin*> logTarget{nullptr};
std::weak_ptr<void> logTargetAlive;
QMutex logTargetMutex;

void gstLogFunction(GstDebugCategory* category, GstDebugLevel level, const gchar*, const gchar*,
                    gint, GObject*, GstDebugMessage* message, gpointer) {
  FlutterWebRTCPlugin* plugin = logTarget.load();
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

QList<CodecCapability> installedCodecs(bool senders) {
  QList<CodecCapability> codecs;
  auto has = [&](const char* encoder, const char* decoder) {
    return hasElementFactory(senders ? encoder : decoder);
  };
  if (has("opusenc", "opusdec"))
    codecs.append({"audio", "opus", 48000, 2, {{"minptime", "10"}, {"useinbandfec", "1"}}});
  if (has("vp8enc", "vp8dec")) codecs.append({"video", "VP8", 90000, std::nullopt, {}});
  if (has("vp9enc", "vp9dec"))
    codecs.append({"video", "VP9", 90000, std::nullopt, {{"profile-id", "0"}}});
  if (has("openh264enc", "openh264dec"))
    codecs.append({"video",
                   "H264",
                   90000,
                   std::nullopt,
                   {{"level-asymmetry-allowed", "1"},
                    {"packetization-mode", "1"},
                    {"profile-level-id", "42e01f"}}});
  return motifyH264ProfileLevelId(codecs);
}

QList<CodecCapability> codecsOfKind(const QString& kind, bool senders) {
  ensureGstreamer();
  QList<CodecCapability> out;
  for (const CodecCapability& codec : installedCodecs(senders))
    if (codec.kind == kind) out.append(codec);
  return out;
}

}  // namespace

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
  return new FlutterWebRTCPlugin(messenger, std::move(settings), &messenger);
}

FlutterWebRTCPlugin* FlutterWebRTCPlugin::sharedSingleton() {
  QMutexLocker lock(&classLock);
  return shared;
}

FlutterWebRTCPlugin::FlutterWebRTCPlugin(HostMessenger& messenger, MediaBridgeSettings settings,
                                         QObject* parent)
    : QObject(parent), messenger_(messenger), settings_(std::move(settings)) {
  devicesQueue_.setMaxThreadCount(1);
  {
    QMutexLocker lock(&classLock);
    if (!shared) shared = this;
  }
  messenger_.setHandler(HostMessenger::Side::Host, QStringLiteral("FlutterWebRTC.Method"),
                        [this](const QString& method, const QVariant& arguments, Result reply) {
                          handleMethodCall(method, hostArgumentsMap(arguments), std::move(reply));
                        });
  eventChannel_ = std::make_unique<HostEventChannel>(
      messenger_, HostMessenger::Side::Host, QStringLiteral("FlutterWebRTC.Event"),
      HostEventChannel::StreamHandler{
          [this](HostEventChannel::Sink sink) { eventSink_ = std::move(sink); },
          [this] { eventSink_ = {}; }});
}

FlutterWebRTCPlugin::~FlutterWebRTCPlugin() {
  alive_.reset();
  devicesQueue_.waitForDone();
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
  qDeleteAll(platformViews_);
  qDeleteAll(peerConnections_);
  peerConnections_.clear();
  localStreams_.clear();
  localTracks_.clear();
  QMutexLocker lock(&classLock);
  if (shared == this) shared = nullptr;
}

void FlutterWebRTCPlugin::postEvent(const QVariantMap& event) {
  if (!eventSink_) {
    consoleLog(QStringLiteral("postEvent: sink is nil, skipping event dispatch"));
    return;
  }
  eventSink_(event);
}

int FlutterWebRTCPlugin::str2LogSeverity(const QString& text) {
  static const QStringList names{"verbose", "info", "warning", "error"};
  const int index = int(names.indexOf(text));
  return index < 0 ? 4 : index;
}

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

void FlutterWebRTCPlugin::initLoggerCallback(int severity) {
  ensureGstreamer();
  logSeverity_ = severity;
  {
    QMutexLocker lock(&logTargetMutex);
    logTargetAlive = alive_;
  }
  if (logTarget.exchange(this) != this)
    gst_debug_add_log_function(gstLogFunction, nullptr, nullptr);
  gst_debug_set_default_threshold(gstLevel(severity));
}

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
  initLoggerCallback(severity.isValid() ? str2LogSeverity(severity.toString()) : 4);
  if (initialized_) return;
  initialized_ = true;
  const QVariant warp = options.value(QStringLiteral("enableWARP"));
  const QVariant zero = options.value(QStringLiteral("zeroPlayoutDelay"));
  warpEnabled_ = isChannelNumber(warp) && warp.toDouble() != 0;
  zeroPlayoutDelay_ = isChannelNumber(zero) && zero.toDouble() != 0;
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

void FlutterWebRTCPlugin::startDeviceMonitor() {
  if (settings_.fakeDevices || deviceMonitor_) return;
  deviceMonitor_ = gst_device_monitor_new();
  gst_device_monitor_add_filter(deviceMonitor_, "Audio/Source", nullptr);
  gst_device_monitor_add_filter(deviceMonitor_, "Audio/Sink", nullptr);
  gst_device_monitor_add_filter(deviceMonitor_, "Video/Source", nullptr);
  GstBus* bus = gst_device_monitor_get_bus(deviceMonitor_);
  struct Target {
    FlutterWebRTCPlugin* plugin;
    std::weak_ptr<void> alive;
  };
  gst_bus_set_sync_handler(
      bus,
      [](GstBus*, GstMessage* message, gpointer data) -> GstBusSyncReply {
        const auto type = GST_MESSAGE_TYPE(message);
        if (type == GST_MESSAGE_DEVICE_ADDED || type == GST_MESSAGE_DEVICE_REMOVED ||
            type == GST_MESSAGE_DEVICE_CHANGED) {
          auto* target = static_cast<Target*>(data);
          FlutterWebRTCPlugin* plugin = target->plugin;
          postToQtThread(target->alive, [plugin] {
            consoleLog(QStringLiteral("audioDeviceModule did update devices"));
            if (plugin->eventSink_) plugin->eventSink_(QVariantMap{{"event", "onDeviceChange"}});
          });
        }
        return GST_BUS_DROP;
      },
      new Target{this, alive_}, [](gpointer data) { delete static_cast<Target*>(data); });
  gst_object_unref(bus);
  gst_device_monitor_start(deviceMonitor_);
}

QVariantList FlutterWebRTCPlugin::deviceSources() const {
  return listDevices(settings_.fakeDevices);
}

QVariantList FlutterWebRTCPlugin::listDevices(bool fakeDevices) {
  if (fakeDevices)
    return {
        QVariantMap{{"facing", "unspecified"},
                    {"deviceId", "fake-camera"},
                    {"label", "Fake camera"},
                    {"kind", "videoinput"}},
        QVariantMap{
            {"deviceId", "fake-microphone"}, {"label", "Fake microphone"}, {"kind", "audioinput"}},
        QVariantMap{{"deviceId", kSecondFakeMicrophone},
                    {"label", "Fake microphone 2"},
                    {"kind", "audioinput"}},
        QVariantMap{
            {"deviceId", "fake-speaker"}, {"label", "Null speaker"}, {"kind", "audiooutput"}}};
  ensureGstreamer();
  // Cameras first, then microphones, then speakers, each in the monitor's order. A device's id is
  // the sound server's or the kernel's name for it, which stays the same across runs.
  QVariantList cameras;
  QVariantList microphones;
  QVariantList speakers;
  GstDeviceMonitor* monitor = gst_device_monitor_new();
  gst_device_monitor_add_filter(monitor, "Audio/Source", nullptr);
  gst_device_monitor_add_filter(monitor, "Audio/Sink", nullptr);
  gst_device_monitor_add_filter(monitor, "Video/Source", nullptr);
  if (gst_device_monitor_start(monitor)) {
    GList* devices = gst_device_monitor_get_devices(monitor);
    for (GList* d = devices; d; d = d->next) {
      auto* device = GST_DEVICE(d->data);
      gchar* name = gst_device_get_display_name(device);
      const QString label = QString::fromUtf8(name);
      g_free(name);
      QString id = label;
      // PulseAudio's own devices carry the server's name of the sink or source apart from their
      // properties; that name is what pulsesink and pulsesrc open ("device"), not the label.
      gchar* internalName = nullptr;
      if (g_object_class_find_property(G_OBJECT_GET_CLASS(device), "internal-name"))
        g_object_get(device, "internal-name", &internalName, nullptr);
      if (internalName && *internalName) id = QString::fromUtf8(internalName);
      g_free(internalName);
      GstStructure* properties = id == label ? gst_device_get_properties(device) : nullptr;
      if (properties) {
        for (const char* key : {"node.name", "device.path", "api.v4l2.path", "object.path"})
          if (const char* value = gst_structure_get_string(properties, key)) {
            id = QString::fromUtf8(value);
            break;
          }
        gst_structure_free(properties);
      }
      if (gst_device_has_classes(device, "Video/Source"))
        cameras.append(QVariantMap{
            {"facing", "unspecified"}, {"deviceId", id}, {"label", label}, {"kind", "videoinput"}});
      else if (gst_device_has_classes(device, "Audio/Source"))
        microphones.append(QVariantMap{{"deviceId", id}, {"label", label}, {"kind", "audioinput"}});
      else if (gst_device_has_classes(device, "Audio/Sink"))
        speakers.append(QVariantMap{{"deviceId", id}, {"label", label}, {"kind", "audiooutput"}});
    }
    g_list_free_full(devices, gst_object_unref);
    gst_device_monitor_stop(monitor);
  }
  gst_object_unref(monitor);
  return cameras + microphones + speakers;
}

void FlutterWebRTCPlugin::withDeviceSources(std::function<void(const QVariantList&)> then) {
  // The fake devices need no sound server; real ones are listed on the serial device worker, as
  // a slow sound server would otherwise stall the UI, and the answer comes back to this thread.
  if (settings_.fakeDevices) return then(deviceSources());
  QPointer<FlutterWebRTCPlugin> self(this);
  devicesQueue_.start([self, settings = settings_, then = std::move(then)] {
    const QVariantList sources = listDevices(settings.fakeDevices);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, sources, then] {
          if (self) then(sources);
        },
        Qt::QueuedConnection);
  });
}

std::shared_ptr<LocalTrack> FlutterWebRTCPlugin::wrappedLocalTrack(const QString& id) const {
  const std::shared_ptr<LocalMediaTrack> track = localTracks_.value(id);
  if (!track) return nullptr;
  if (track->kind() == QLatin1String("audio")) return std::make_shared<LocalAudioTrack>(track);
  return std::make_shared<LocalVideoTrack>(track, track->processing());
}

LocalMediaTrack* FlutterWebRTCPlugin::trackForId(const QString& trackId) const {
  return localTracks_.value(trackId).get();
}

QList<PeerConnection*> FlutterWebRTCPlugin::remoteOwners(const QString& peerConnectionId) const {
  if (peerConnectionId.isEmpty()) return peerConnections_.values();
  PeerConnection* pc = peerConnections_.value(peerConnectionId);
  return pc ? QList<PeerConnection*>{pc} : QList<PeerConnection*>{};
}

QVariantMap FlutterWebRTCPlugin::trackMap(const LocalMediaTrack& track, bool withSettings) const {
  const QString label = track.label().isEmpty() ? track.id() : track.label();
  QVariantMap map{{"id", track.id()},           {"kind", track.kind()}, {"label", label},
                  {"enabled", track.enabled()}, {"remote", true},       {"readyState", "live"}};
  if (withSettings) map.insert(QStringLiteral("settings"), track.settings());
  return map;
}

void FlutterWebRTCPlugin::getUserMedia(const QVariantMap& constraints, const Result& result) {
  const QVariant video = constraints.value(QStringLiteral("video"));
  const bool wantsVideo = video.typeId() == QMetaType::QVariantMap ||
                          (video.typeId() == QMetaType::Bool && video.toBool());
  if (!wantsVideo) return captureUserMedia(constraints, {}, result);
  // The camera is chosen from the devices, which are listed off the UI thread.
  withDeviceSources([this, constraints, result](const QVariantList& sources) {
    captureUserMedia(constraints, sources, result);
  });
}

void FlutterWebRTCPlugin::captureUserMedia(const QVariantMap& constraints,
                                           const QVariantList& sources, const Result& result) {
  LocalMediaStream stream{newUpperUuid(), {}, {}};
  const QVariant audio = constraints.value(QStringLiteral("audio"));
  const QVariant video = constraints.value(QStringLiteral("video"));
  const bool wantsAudio = audio.typeId() == QMetaType::QVariantMap || audio.toBool();
  const bool wantsVideo = video.typeId() == QMetaType::QVariantMap ||
                          (video.typeId() == QMetaType::Bool && video.toBool());
  QVariantList audioTracks;
  QVariantList videoTracks;
  auto fail = [&](const QString& type, const QString& message) {
    result(HostReply::failure(QStringLiteral("Error ") + type, message));
  };
  if (wantsAudio) {
    QString error;
    const QString id = newUpperUuid();
    std::shared_ptr<LocalMediaTrack> track =
        LocalMediaTrack::microphone(id, settings_.fakeDevices, error, selectedInput_);
    if (!track) return fail(QStringLiteral("DOMException"), QStringLiteral("NotAllowedError"));
    QString deviceId;
    const QVariantMap map = audio.toMap();
    if (map.contains(QStringLiteral("deviceId"))) {
      deviceId = map.value(QStringLiteral("deviceId")).toString();
    } else {
      for (const QVariant& item : map.value(QStringLiteral("optional")).toList())
        if (item.toMap().contains(QStringLiteral("sourceId")))
          deviceId = item.toMap().value(QStringLiteral("sourceId")).toString();
    }
    track->setSettings({{"deviceId", deviceId},
                        {"kind", "audioinput"},
                        {"autoGainControl", true},
                        {"echoCancellation", true},
                        {"noiseSuppression", true},
                        {"channelCount", 1},
                        {"latency", 0}});
    if (voiceProcessingBypassed_) track->setProcessingBypassed(true);
    localTracks_.insert(id, track);
    stream.audioTrackIds.append(id);
    audioTracks.append(trackMap(*track, true));
  }
  if (wantsVideo) {
    const QVariant constraintsForVideo =
        video.typeId() == QMetaType::Bool
            ? QVariant(QVariantMap{{"mandatory", QVariantMap{{"minWidth", "1280"},
                                                             {"minHeight", "720"},
                                                             {"minFrameRate", "30"}}}})
            : video;
    QString error;
    const QString id = newUpperUuid();
    // The camera asked for by id when there is one, else the first.
    QStringList cameras;
    for (const QVariant& source : sources)
      if (source.toMap().value(QStringLiteral("kind")) == QLatin1String("videoinput"))
        cameras.append(source.toMap().value(QStringLiteral("deviceId")).toString());
    if (cameras.isEmpty())
      return fail(QStringLiteral("DOMException"), QStringLiteral("NotFoundError"));
    const QString asked = constraintsForVideo.toMap().value(QStringLiteral("deviceId")).toString();
    const QString device = cameras.contains(asked) ? asked : cameras.value(0);
    std::shared_ptr<LocalMediaTrack> track = LocalMediaTrack::camera(
        id, settings_.fakeDevices, videoTargets(constraintsForVideo), error, device);
    // A camera that refused to open is not allowed; one that could not be set up as asked is
    // over-constrained.
    if (!track && error == QLatin1String("NotAllowedError"))
      return fail(QStringLiteral("DOMException"), QStringLiteral("NotAllowedError"));
    if (!track) return fail(QStringLiteral("OverconstrainedError"), QString());
    videoCapturer_ = track;
    cameraDevice_ = device;
    QVariantMap settings = track->settings();
    const QString facing =
        constraintsForVideo.toMap().value(QStringLiteral("facingMode")).toString();
    if (!facing.isEmpty()) usingFrontCamera_ = facing == QLatin1String("user");
    settings.insert(QStringLiteral("deviceId"),
                    device.isEmpty() ? QStringLiteral("default") : device);
    settings.insert(QStringLiteral("kind"), QStringLiteral("videoinput"));
    settings.insert(QStringLiteral("facingMode"),
                    facing.isEmpty() ? QStringLiteral("unspecified") : facing);
    track->setSettings(settings);
    localTracks_.insert(id, track);
    stream.videoTrackIds.append(id);
    videoTracks.append(trackMap(*track, true));
  }
  localStreams_.insert(stream.id, stream);
  result(HostReply::success(QVariantMap{
      {"streamId", stream.id}, {"audioTracks", audioTracks}, {"videoTracks", videoTracks}}));
}

void FlutterWebRTCPlugin::selectAudioDevice(const QString& method, const QString& deviceId,
                                            const QVariantList& sources, const Result& result) {
  const bool input = method == QLatin1String("selectAudioInput");
  const QString kind = input ? QStringLiteral("audioinput") : QStringLiteral("audiooutput");
  for (const QVariant& source : sources) {
    const QVariantMap map = source.toMap();
    if (map.value(QStringLiteral("kind")) != kind || map.value("deviceId") != deviceId) continue;
    if (!input) {
      selectedOutput_ = deviceId;
      AudioPlayout::instance(settings_.fakeDevices).setDevice(deviceId);
      return result(HostReply::success());
    }
    // The running microphones move to the new device at once; when it does not start they stay
    // where they were, and so does the choice.
    for (const auto& track : std::as_const(localTracks_)) {
      if (track->kind() != QLatin1String("audio")) continue;
      QString error;
      if (!track->switchMicrophone(settings_.fakeDevices, deviceId, error))
        return result(failed(method, QStringLiteral("Error: ") + error));
    }
    selectedInput_ = deviceId;
    return result(HostReply::success());
  }
  return result(failed(method, QStringLiteral("Error: deviceId not found!")));
}

void FlutterWebRTCPlugin::cameraControl(const QString& method, const Result& result) {
  const std::shared_ptr<LocalMediaTrack> camera = videoCapturer_.lock();
  if (method == QLatin1String("mediaStreamTrackHasTorch"))
    return result(HostReply::success(false));  // V4L2 cameras offer no torch to switch
  if (method == QLatin1String("mediaStreamTrackSetTorch")) {
    if (!camera) {
      consoleLog(QStringLiteral("Video capturer is null. Can't set torch"));
      return result(failed(method, QStringLiteral("device is nil")));
    }
    consoleLog(QStringLiteral("Current capture device does not support torch. Can't set torch"));
    return result(failed(method, QStringLiteral("device does not support torch")));
  }
  if (method == QLatin1String("mediaStreamTrackSwitchCamera")) {
    if (!camera) {
      consoleLog(QStringLiteral("Video capturer is null. Can't switch camera"));
      return result(HostReply::failure(QStringLiteral("Error while switching camera"),
                                       QStringLiteral("Error while switching camera")));
    }
    // Linux cameras tell no position: a switch moves on to the next camera, round the list.
    usingFrontCamera_ = !usingFrontCamera_;
    QStringList cameras;
    for (const QVariant& source : deviceSources())
      if (source.toMap().value(QStringLiteral("kind")) == QLatin1String("videoinput"))
        cameras.append(source.toMap().value(QStringLiteral("deviceId")).toString());
    const qsizetype at = cameras.indexOf(cameraDevice_);
    const QString next = cameras.isEmpty() ? QString() : cameras.value((at + 1) % cameras.size());
    QString error;
    if (!camera->switchCamera(settings_.fakeDevices, next, error))
      return result(HostReply::failure(QStringLiteral("Error while switching camera"),
                                       QStringLiteral("Error while switching camera"), error));
    cameraDevice_ = next;
    return result(HostReply::success(usingFrontCamera_));
  }
  // Zoom, focus and exposure.
  static const QHash<QString, QString> what{{"mediaStreamTrackSetZoom", "set zoom"},
                                            {"mediaStreamTrackSetFocusMode", "focusMode"},
                                            {"mediaStreamTrackSetFocusPoint", "focusPoint"},
                                            {"mediaStreamTrackSetExposureMode", "exposureMode"},
                                            {"mediaStreamTrackSetExposurePoint", "exposurePoint"}};
  consoleLog(QStringLiteral("Not supported on Linux. Can't ") + what.value(method));
  result(failed(method, QStringLiteral("Not supported on Linux")));
}

void FlutterWebRTCPlugin::streamDispose(const QString& streamId, const Result& result) {
  const auto it = localStreams_.constFind(streamId);
  if (it == localStreams_.constEnd()) return result(HostReply::success());
  // One reply, whatever number of capturers the stream held: capture stops synchronously here.
  for (const QString& id : it->videoTrackIds) {
    localTracks_.remove(id);
    delete screenCasts_.take(id);
    consoleLog(QStringLiteral("video capturer stopped, trackID = ") + id);
  }
  for (const QString& id : it->audioTrackIds) localTracks_.remove(id);
  localStreams_.erase(it);
  result(HostReply::success());
}

void FlutterWebRTCPlugin::trackDispose(const QString& trackId) {
  for (LocalMediaStream& stream : localStreams_) {
    stream.audioTrackIds.removeAll(trackId);
    stream.videoTrackIds.removeAll(trackId);
  }
  localTracks_.remove(trackId);
  delete screenCasts_.take(trackId);
}

void FlutterWebRTCPlugin::runStats(const std::function<void(std::function<void()>)>& work) {
  // Statistics requests are served one after the other, as on one serial worker.
  statsQueue_.append([this, work] {
    work([this] {
      statsBusy_ = false;
      if (!statsQueue_.isEmpty()) {
        statsBusy_ = true;
        statsQueue_.takeFirst()();
      }
    });
  });
  if (!statsBusy_) {
    statsBusy_ = true;
    statsQueue_.takeFirst()();
  }
}

void FlutterWebRTCPlugin::handleMethodCall(const QString& method, const QVariantMap& args,
                                           Result result) {
  const QString pcId = args.value(QStringLiteral("peerConnectionId")).toString();
  PeerConnection* pc = peerConnections_.value(pcId);
  auto needPc = [&]() {
    if (!pc) result(failed(method, kPcNotFound));
    return pc != nullptr;
  };
  const auto arg = [&](const char* key) { return args.value(QLatin1String(key)); };

  if (method == QLatin1String("initialize")) {
    initialize(arg("options").toMap());
    return result(HostReply::success(QString(QLatin1String(""))));
  }
  if (method == QLatin1String("createPeerConnection")) {
    ensureGstreamer();
    QStringList logs;
    PeerConnection::Options options;
    options.configuration = rtcConfigurationFromMap(arg("configuration"), warpEnabled_, &logs);
    for (const QString& line : logs) consoleLog(line);
    options.constraints = parseMediaConstraints(arg("constraints"));
    options.localAddresses = localAddresses_.isEmpty() ? settings_.localAddresses : localAddresses_;
    options.zeroPlayoutDelay = zeroPlayoutDelay_;
    options.nullSpeaker = settings_.fakeDevices;
    const QString id = newUpperUuid();
    peerConnections_.insert(id, new PeerConnection(id, options, messenger_));
    return result(HostReply::success(QVariantMap{{"peerConnectionId", id}}));
  }
  if (method == QLatin1String("getUserMedia"))
    return getUserMedia(arg("constraints").toMap(), result);
  if (method == QLatin1String("createLocalMediaStream")) {
    const LocalMediaStream stream{newUpperUuid(), {}, {}};
    localStreams_.insert(stream.id, stream);
    return result(HostReply::success(QVariantMap{{"streamId", stream.id}}));
  }
  if (method == QLatin1String("getSources"))
    return withDeviceSources([result](const QVariantList& sources) {
      result(HostReply::success(QVariantMap{{"sources", sources}}));
    });
  if (method == QLatin1String("selectAudioInput") || method == QLatin1String("selectAudioOutput"))
    return withDeviceSources(
        [this, method, deviceId = arg("deviceId").toString(), result](const QVariantList& sources) {
          selectAudioDevice(method, deviceId, sources, result);
        });
  if (method == QLatin1String("mediaStreamGetTracks")) {
    const QString streamId = arg("streamId").toString();
    QVariantList audio;
    QVariantList video;
    // A remote stream first: its tracks as the connections that received them hold them.
    bool remote = false;
    for (PeerConnection* owner : remoteOwners(QString()))
      for (const RemoteTrack& t : owner->remoteTracks())
        if (t.streamId == streamId) {
          remote = true;
          const QVariantMap map{{"enabled", t.enabled}, {"id", t.id},           {"kind", t.kind},
                                {"label", t.id},        {"readyState", "live"}, {"remote", false}};
          (t.kind == QLatin1String("video") ? video : audio).append(map);
        }
    if (remote)
      return result(
          HostReply::success(QVariantMap{{"audioTracks", audio}, {"videoTracks", video}}));
    if (!localStreams_.contains(streamId)) return result(HostReply::success());
    auto listed = [&](const LocalMediaTrack& t) {
      QVariantMap map = trackMap(t, false);
      map.insert(QStringLiteral("remote"), false);
      return map;
    };
    for (const QString& id : localStreams_.value(streamId).audioTrackIds)
      if (auto* t = trackForId(id)) audio.append(listed(*t));
    for (const QString& id : localStreams_.value(streamId).videoTrackIds)
      if (auto* t = trackForId(id)) video.append(listed(*t));
    return result(HostReply::success(QVariantMap{{"audioTracks", audio}, {"videoTracks", video}}));
  }
  if (method == QLatin1String("createOffer") || method == QLatin1String("createAnswer")) {
    if (!needPc()) return;
    const MediaConstraints constraints = parseMediaConstraints(arg("constraints"));
    if (method == QLatin1String("createOffer")) return pc->createOffer(constraints, result);
    return pc->createAnswer(constraints, result);
  }
  if (method == QLatin1String("addStream") || method == QLatin1String("removeStream")) {
    const QString streamId = arg("streamId").toString();
    if (!pc || !localStreams_.contains(streamId))
      return result(
          failed(method, QStringLiteral("Error: peerConnection or mediaStream not found!")));
    if (method == QLatin1String("addStream")) {
      const LocalMediaStream stream = localStreams_.value(streamId);
      for (const QString& id : stream.audioTrackIds + stream.videoTrackIds)
        if (auto* t = trackForId(id)) pc->addTrack(*t, {streamId});
      return result(HostReply::success(QString(QLatin1String(""))));
    }
    return result(HostReply::success());
  }
  if (method == QLatin1String("setLocalDescription") ||
      method == QLatin1String("setRemoteDescription")) {
    if (!needPc()) return;
    if (method == QLatin1String("setLocalDescription"))
      return pc->setLocalDescription(arg("description").toMap(), result);
    return pc->setRemoteDescription(arg("description").toMap(), result);
  }
  if (method == QLatin1String("sendDtmf")) {
    if (!needPc()) return;
    pc->insertDtmf(arg("tone").toString(), int(arg("duration").toLongLong()),
                   int(arg("gap").toLongLong()));
    return result(HostReply::success(QVariantMap{{"result", "success"}}));
  }
  if (method == QLatin1String("addCandidate")) {
    if (!needPc()) return;
    return pc->addCandidate(arg("candidate").toMap(), result);
  }
  if (method == QLatin1String("getStats")) {
    if (!needPc()) return;
    const QString trackId = arg("trackId").isNull() ? QString() : arg("trackId").toString();
    return runStats([this, id = pcId, trackId, result](const std::function<void()>& done) {
      PeerConnection* c = peerConnections_.value(id);
      if (!c) {
        result(failed(QStringLiteral("getStats"), kPcNotFound));
        return done();
      }
      c->getStats(trackId, [result, done](HostReply reply) {
        result(std::move(reply));
        done();
      });
    });
  }
  if (method == QLatin1String("createDataChannel")) {
    // An unknown connection gets an answer rather than silence.
    if (!needPc()) return;
    DataChannel* dc = pc->createDataChannel(arg("label").toString(), arg("dataChannelDict"));
    if (!dc) return result(failed(method, QStringLiteral("Error: can't createDataChannel!")));
    return result(HostReply::success(QVariantMap{{"label", arg("label").toString()},
                                                 {"id", dc->streamId()},
                                                 {"flutterId", dc->flutterChannelId()}}));
  }
  if (method == QLatin1String("dataChannelSend")) {
    if (DataChannel* dc = pc ? pc->dataChannel(arg("dataChannelId").toString()) : nullptr)
      dc->send(arg("data"), arg("type").toString() == QLatin1String("binary"));
    return result(HostReply::success());
  }
  if (method == QLatin1String("dataChannelGetBufferedAmount")) {
    DataChannel* dc = pc ? pc->dataChannel(arg("dataChannelId").toString()) : nullptr;
    if (!dc || dc->stateText() != QLatin1String("open"))
      return result(failed(method, QStringLiteral("Error: dataChannel not found or not opened!")));
    return result(
        HostReply::success(QVariantMap{{"bufferedAmount", qint64(dc->bufferedAmount())}}));
  }
  if (method == QLatin1String("dataChannelClose")) {
    if (DataChannel* dc = pc ? pc->dataChannel(arg("dataChannelId").toString()) : nullptr) {
      dc->close();
      pc->removeDataChannel(dc->flutterChannelId());
    }
    return result(HostReply::success());
  }
  if (method == QLatin1String("streamDispose"))
    return streamDispose(arg("streamId").toString(), result);
  if (method == QLatin1String("mediaStreamTrackSetEnable")) {
    const QString trackId = arg("trackId").toString();
    const bool enabled = arg("enabled").toBool();
    if (auto* t = trackForId(trackId)) {
      t->setEnabled(enabled);
      return result(HostReply::success());
    }
    for (PeerConnection* owner : remoteOwners(arg("peerConnectionId").toString()))
      if (owner->setRemoteTrackEnabled(trackId, enabled)) return result(HostReply::success());
    return result(failed(method, QStringLiteral("Error: track not found!")));
  }
  if (method == QLatin1String("mediaStreamAddTrack") ||
      method == QLatin1String("mediaStreamRemoveTrack")) {
    const QString streamId = arg("streamId").toString();
    if (!localStreams_.contains(streamId))
      return result(codeOnly(method + QStringLiteral(": Stream is nil")));
    LocalMediaTrack* track = trackForId(arg("trackId").toString());
    if (!track) return result(codeOnly(method + QStringLiteral(": Track is nil")));
    LocalMediaStream& stream = localStreams_[streamId];
    QStringList& list =
        track->kind() == QLatin1String("audio") ? stream.audioTrackIds : stream.videoTrackIds;
    if (method == QLatin1String("mediaStreamAddTrack")) {
      if (!list.contains(track->id())) list.append(track->id());
    } else {
      list.removeAll(track->id());
    }
    return result(HostReply::success());
  }
  if (method == QLatin1String("trackDispose")) {
    trackDispose(arg("trackId").toString());
    return result(HostReply::success());
  }
  if (method == QLatin1String("restartIce")) {
    if (!pc) return result(codeOnly(QStringLiteral("restartIce: peerConnection is nil")));
    // webrtcbin 1.22 cannot restart ICE; the room client rejoins instead.
    return result(HostReply::success());
  }
  if (method == QLatin1String("peerConnectionClose") ||
      method == QLatin1String("peerConnectionDispose")) {
    if (pc) {
      pc->close();
      if (method == QLatin1String("peerConnectionDispose")) {
        peerConnections_.remove(pcId);
        pc->deleteLater();
      }
    }
    return result(HostReply::success());
  }
  if (method.startsWith(QLatin1String("mediaStreamTrack")) && methodNames().contains(method)) {
    // Camera controls: the track must be a camera track of this process.
    LocalMediaTrack* track = trackForId(arg("trackId").toString());
    if (!track) return result(codeOnly(QStringLiteral("Track is nil")));
    if (track->kind() != QLatin1String("video"))
      return result(codeOnly(QStringLiteral("Track is class of LocalAudioTrack")));
    static const QHash<QString, QString> valueKeys{
        {"mediaStreamTrackSetFocusMode", "focusMode"},
        {"mediaStreamTrackSetFocusPoint", "focusPoint"},
        {"mediaStreamTrackSetExposureMode", "exposureMode"},
        {"mediaStreamTrackSetExposurePoint", "exposurePoint"}};
    if (valueKeys.contains(method) && !args.contains(valueKeys.value(method)))
      return result(codeOnly(QStringLiteral("Track is class of LocalVideoTrack")));
    return cameraControl(method, result);
  }
  if (method == QLatin1String("setVolume")) {
    const QString trackId = arg("trackId").toString();
    const double volume = arg("volume").toDouble();
    if (auto* t = trackForId(trackId)) {
      if (t->kind() == QLatin1String("audio")) t->setVolume(volume);
      return result(HostReply::success());
    }
    for (PeerConnection* owner : remoteOwners(arg("peerConnectionId").toString()))
      if (owner->setRemoteTrackVolume(trackId, volume)) return result(HostReply::success());
    return result(failed(method, QStringLiteral("Error: track not found!")));
  }
  if (method == QLatin1String("setMicrophoneMute")) {
    if (auto* t = trackForId(arg("trackId").toString()); t && t->kind() == QLatin1String("audio"))
      t->setEnabled(!arg("mute").toBool());
    return result(HostReply::success());
  }
  if (method == QLatin1String("getLocalDescription")) {
    if (!needPc()) return;
    return result(HostReply::success(pc->localDescription()));
  }
  if (method == QLatin1String("getRemoteDescription")) {
    if (!needPc()) return;
    return result(HostReply::success(pc->remoteDescription()));
  }
  if (method == QLatin1String("setConfiguration")) {
    if (!needPc()) return;
    pc->setConfiguration(rtcConfigurationFromMap(arg("configuration"), warpEnabled_));
    return result(HostReply::success());
  }
  if (method == QLatin1String("addTrack")) {
    if (!needPc()) return;
    LocalMediaTrack* track = trackForId(arg("trackId").toString());
    if (!track) return result(failed(method, QStringLiteral("Error: track not found!")));
    QStringList streamIds;
    for (const QVariant& v : arg("streamIds").toList()) streamIds.append(v.toString());
    const RtpSenderModel* sender = pc->addTrack(*track, streamIds);
    if (!sender)
      return result(failed(method, QStringLiteral("Error: peerConnection.addTrack failed!")));
    return result(HostReply::success(pc->senderMap(*sender)));
  }
  if (method == QLatin1String("removeTrack")) {
    if (!needPc()) return;
    if (!pc->sender(arg("senderId").toString()))
      return result(failed(method, QStringLiteral("Error: sender not found!")));
    return result(
        HostReply::success(QVariantMap{{"result", pc->removeTrack(arg("senderId").toString())}}));
  }
  if (method == QLatin1String("addTransceiver")) {
    if (!needPc()) return;
    const QVariantMap init = arg("transceiverInit").toMap();
    const QString direction =
        normalizedDirection(init.value(QStringLiteral("direction"), "sendrecv").toString());
    if (args.contains(QStringLiteral("trackId"))) {
      LocalMediaTrack* track = trackForId(arg("trackId").toString());
      if (!track) return result(failed(method, QStringLiteral("Error: track not found!")));
      QStringList streamIds;
      for (const QVariant& v : init.value(QStringLiteral("streamIds")).toList())
        streamIds.append(v.toString());
      QList<RtpEncoding> encodings;
      for (const QVariant& v : init.value(QStringLiteral("sendEncodings")).toList())
        encodings.append(mapToEncoding(v.toMap()));
      const RtpSenderModel* sender = pc->addTrack(*track, streamIds, direction, encodings);
      if (!sender) return result(failed(method, QStringLiteral("Error: can't addTransceiver!")));
      return result(HostReply::success(pc->transceiverMap(sender->transceiver)));
    }
    if (!args.contains(QStringLiteral("mediaType")))
      return result(failed(method, QStringLiteral("Error: Incomplete parameters!")));
    // Types outside the table are audio; "data" has no media transceiver.
    const QString mediaType = arg("mediaType").toString();
    GstWebRTCRTPTransceiver* transceiver =
        mediaType == QLatin1String("data")
            ? nullptr
            : pc->addTransceiver(direction,
                                 rtpCapsText(codecsOfKind(mediaType == QLatin1String("video")
                                                              ? QStringLiteral("video")
                                                              : QStringLiteral("audio"),
                                                          false)));
    if (!transceiver) return result(failed(method, QStringLiteral("Error: can't addTransceiver!")));
    return result(HostReply::success(pc->transceiverMap(transceiver)));
  }
  if (method == QLatin1String("rtpSenderSetParameters")) {
    if (!needPc()) return;
    RtpSenderModel* sender = pc->sender(arg("rtpSenderId").toString());
    if (!sender) return result(failed(method, QStringLiteral("Error: sender not found!")));
    updateRtpParameters(sender->parameters, arg("parameters").toMap());
    pc->applySenderParameters(*sender);
    return result(HostReply::success(QVariantMap{{"result", true}}));
  }
  if (method == QLatin1String("rtpSenderReplaceTrack") ||
      method == QLatin1String("rtpSenderSetTrack")) {
    if (!needPc()) return;
    if (!pc->sender(arg("rtpSenderId").toString()))
      return result(failed(method, QStringLiteral("Error: sender not found!")));
    const QString trackId = arg("trackId").toString();
    LocalMediaTrack* track = trackId.isEmpty() ? nullptr : trackForId(trackId);
    if (!trackId.isEmpty() && !track)
      return result(failed(method, QStringLiteral("Error: track not found!")));
    pc->replaceTrack(arg("rtpSenderId").toString(), track);
    return result(HostReply::success());
  }
  if (method == QLatin1String("rtpSenderSetStreams")) {
    if (!needPc()) return;
    RtpSenderModel* sender = pc->sender(arg("rtpSenderId").toString());
    if (!sender) return result(failed(method, QStringLiteral("Error: sender not found!")));
    sender->streamIds.clear();
    for (const QVariant& v : arg("streamIds").toList()) sender->streamIds.append(v.toString());
    return result(HostReply::success());
  }
  if (method == QLatin1String("getSenders") || method == QLatin1String("getReceivers") ||
      method == QLatin1String("getTransceivers")) {
    if (!needPc()) return;
    QVariantList list;
    if (method == QLatin1String("getSenders")) {
      for (const RtpSenderModel& s : pc->senders()) list.append(pc->senderMap(s));
      return result(HostReply::success(QVariantMap{{"senders", list}}));
    }
    if (method == QLatin1String("getReceivers")) {
      for (const RtpReceiverModel& r : pc->receivers()) list.append(pc->receiverMap(r));
      return result(HostReply::success(QVariantMap{{"receivers", list}}));
    }
    return result(HostReply::success(QVariantMap{{"transceivers", pc->transceiverMaps()}}));
  }
  if (method.startsWith(QLatin1String("rtpTransceiver"))) {
    if (!needPc()) return;
    GstWebRTCRTPTransceiver* transceiver = pc->transceiver(arg("transceiverId").toString());
    if (!transceiver)
      return result(failed(method, QStringLiteral("Error: transcevier not found!")));
    if (method == QLatin1String("rtpTransceiverSetDirection")) {
      pc->setDirection(transceiver, arg("direction").toString());
    } else if (method == QLatin1String("rtpTransceiverStop")) {
      pc->stop(transceiver);
    } else {
      const QString direction =
          pc->direction(transceiver, method == QLatin1String("rtpTransceiverGetCurrentDirection"));
      if (direction.isEmpty()) return result(HostReply::success());
      return result(HostReply::success(QVariantMap{{"result", direction}}));
    }
    return result(HostReply::success());
  }
  if (method == QLatin1String("getRtpSenderCapabilities") ||
      method == QLatin1String("getRtpReceiverCapabilities")) {
    ensureGstreamer();
    return result(HostReply::success(
        capabilitiesReply(arg("kind").toString(),
                          installedCodecs(method == QLatin1String("getRtpSenderCapabilities")))));
  }
  if (method == QLatin1String("setCodecPreferences")) {
    const QString code = QStringLiteral("transceiverSetCodecPreferencesFailed");
    if (!pc) return result(HostReply::failure(code, kPcNotFound));
    GstWebRTCRTPTransceiver* transceiver = pc->transceiver(arg("transceiverId").toString());
    if (!transceiver)
      return result(HostReply::failure(code, QStringLiteral("Error: transcevier not found!")));
    QList<CodecCapability> preferred;
    for (const QVariant& item : arg("codecs").toList()) {
      const QVariantMap codec = item.toMap();
      const QString mimeType = codec.value(QStringLiteral("mimeType")).toString();
      const QString kind = mimeType.section(QLatin1Char('/'), 0, 0).toLower();
      const QString name = mimeType.section(QLatin1Char('/'), 1);
      consoleLog(QStringLiteral("codec %1/%2").arg(kind, name));
      const QString fmtp = codec.value(QStringLiteral("sdpFmtpLine")).toString();
      const std::optional<CodecParameters> parameters =
          fmtp.isEmpty() ? std::nullopt : std::optional(stringToParameters(fmtp));
      // Sender capabilities serve every transceiver.
      if (auto found = findCodecCapability(codecsOfKind(kind, true), kind, name, parameters))
        preferred.append(*found);
    }
    if (!pc->setCodecPreferences(transceiver, rtpCapsText(preferred)))
      return result(HostReply::failure(QStringLiteral("SetCodecPreferencesError"),
                                       QStringLiteral("invalid codec preferences")));
    return result(HostReply::success());
  }
  if (method == QLatin1String("getSignalingState") ||
      method == QLatin1String("getIceGatheringState") ||
      method == QLatin1String("getIceConnectionState") ||
      method == QLatin1String("getConnectionState")) {
    if (!needPc()) return;
    const QString state =
        method == QLatin1String("getSignalingState")       ? pc->signalingState()
        : method == QLatin1String("getIceGatheringState")  ? pc->iceGatheringState()
        : method == QLatin1String("getIceConnectionState") ? pc->iceConnectionState()
                                                           : pc->connectionState();
    return result(HostReply::success(QVariantMap{{"state", state}}));
  }
  if (method == QLatin1String("setLogSeverity")) {
    initLoggerCallback(str2LogSeverity(arg("severity").toString()));
    return result(HostReply::success());
  }
  if (method == QLatin1String("startLocalRecording") ||
      method == QLatin1String("stopLocalRecording")) {
    const bool on = method == QLatin1String("startLocalRecording");
    for (const auto& track : std::as_const(localTracks_))
      if (track->kind() == QLatin1String("audio")) track->setRecording(on);
    return result(HostReply::success());
  }
  if (method == QLatin1String("isVoiceProcessingEnabled"))
    return result(HostReply::success(initialized_));
  if (method == QLatin1String("isVoiceProcessingBypassed"))
    return result(HostReply::success(initialized_ && voiceProcessingBypassed_));
  if (method == QLatin1String("setIsVoiceProcessingBypassed")) {
    if (initialized_) {
      voiceProcessingBypassed_ = arg("value").toBool();
      for (const auto& track : std::as_const(localTracks_))
        track->setProcessingBypassed(voiceProcessingBypassed_);
    }
    return result(HostReply::success());
  }
  if (method == QLatin1String("getMicrophoneMuteMode"))
    return result(HostReply::success(muteMode_));
  if (method == QLatin1String("setMicrophoneMuteMode")) {
    const QString mode = arg("mode").toString();
    if (muteModeForString(mode) == -1)
      return result(HostReply::failure(method + QStringLiteral(" failed"),
                                       QStringLiteral("Error: invalid mute mode: ") + mode));
    if (initialized_) muteMode_ = mode;
    return result(HostReply::success());
  }
  if (method == QLatin1String("isMicrophoneMuted"))
    return result(HostReply::success(initialized_ && microphoneMuted_));
  if (method == QLatin1String("setMicrophoneMuted")) {
    if (!isChannelNumber(arg("muted")))
      return result(HostReply::failure(method + QStringLiteral(" failed"),
                                       QStringLiteral("Error: muted is required")));
    if (initialized_) {
      microphoneMuted_ = arg("muted").toBool();
      for (const auto& track : std::as_const(localTracks_))
        if (track->kind() == QLatin1String("audio")) track->setMuted(microphoneMuted_);
    }
    return result(HostReply::success());
  }
  if (handleVideoMethodCall(method, args, result)) return;
  if (handleDesktopCapturerMethodCall(method, args, result)) return;
  if (handleFrameCryptorMethodCall(method, args, result)) return;
  // The last family: it answers every name nobody knows as not implemented.
  if (handleDataPacketCryptorMethodCall(method, args, result)) return;
  result(HostReply::notImplemented());
}

#include "moc_flutter_webrtc_plugin.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
