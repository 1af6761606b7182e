#pragma once
#include "media_bridge/host/gst_forward.h"
// The host end of the media bridge: the method channel "FlutterWebRTC.Method", the plugin-wide
// event channel "FlutterWebRTC.Event", and the registries that map the ids the application holds
// to live objects (peer connections, local streams and tracks). Everything here runs on the Qt
// thread; GStreamer's threads reach it only through postToQtThread.
#include <QHash>
#include <QObject>
#include <QSize>
#include <QStringList>
#include <QThreadPool>
#include <functional>
#include <memory>

#include "common/host/host_channel.h"

class DataPacketCryptor;
class FlutterRTCFrameCapturer;
class FlutterRTCVideoRenderer;
class FlutterRTCVideoPlatformView;
class FlutterRTCVideoPlatformViewFactory;
class VideoFrameSource;
class FrameCryptor;
class KeyProvider;
class LocalMediaTrack;
class LocalTrack;
class PeerConnection;
class PortalScreenCast;
struct FrameCryptorEntry;

struct MediaBridgeSettings {
  // Test sources instead of devices: a sine microphone, a test-pattern camera, a null speaker.
  bool fakeDevices = false;
  // When not empty, ICE gathers on these addresses only (tests: 127.0.0.1).
  QStringList localAddresses;
  // With the fake devices, the one format the test camera offers (size and most frames a second);
  // unset, it offers 320 x 240, 640 x 480 and 1280 x 720 at 30.
  QSize fakeCameraSize;
  int fakeCameraFrameRate = 0;
};

struct LocalMediaStream {
  QString id;
  QStringList audioTrackIds;
  QStringList videoTrackIds;
};

class FlutterWebRTCPlugin : public QObject {
  Q_OBJECT
public:
  // Registers the bridge's channels on the messenger; called once by the host at start-up. Loads
  // nothing of GStreamer: that waits for the application's first "initialize".
  static FlutterWebRTCPlugin* registerWithMessenger(HostMessenger& messenger,
                                                    MediaBridgeSettings settings = {});
  static FlutterWebRTCPlugin* sharedSingleton();
  FlutterWebRTCPlugin(HostMessenger& messenger, MediaBridgeSettings settings,
                      QObject* parent = nullptr);
  ~FlutterWebRTCPlugin() override;

  // Every method name of the table, in the order the table tests them.
  static const QStringList& methodNames();
  void handleMethodCall(const QString& method, const QVariantMap& arguments,
                        const std::function<void(HostReply)>& result);

  PeerConnection* peerConnection(const QString& id) const { return peerConnections_.value(id); }
  LocalMediaTrack* localTrack(const QString& id) const { return localTracks_.value(id).get(); }
  // A registered local track as other native code takes it: a `LocalAudioTrack` for a microphone,
  // a `LocalVideoTrack` with the track's processing for a camera or a shared screen; null when
  // the id is not registered.
  std::shared_ptr<LocalTrack> wrappedLocalTrack(const QString& id) const;
  bool initialized() const { return initialized_; }
  const MediaBridgeSettings& settings() const { return settings_; }

  // Log severities of "initialize" and "setLogSeverity".
  static int str2LogSeverity(const QString& text);
  static QString stringForMuteMode(int mode);
  static int muteModeForString(const QString& text);

  void postEvent(const QVariantMap& event);

  // The view factory of "rtc_video_platform_view": a native view under the view's id, with its
  // controller and event channel. The program draws video through textures; nothing embeds one.
  FlutterRTCVideoPlatformView* createPlatformView(qint64 viewId);
  FlutterRTCVideoPlatformViewFactory& platformViewFactory() const { return *platformViewFactory_; }
  FlutterRTCVideoRenderer* renderer(qint64 textureId) const { return renders_.value(textureId); }

private:
  // The method families of the table, each in its own source; false when the method is not
  // theirs. A connection's negotiation, states, statistics and close (peer_connection_methods.cpp).
  bool handlePeerConnectionMethodCall(const QString& method, const QVariantMap& args,
                                      const std::function<void(HostReply)>& result);
  bool handleDataChannelMethodCall(const QString& method, const QVariantMap& args,
                                   const std::function<void(HostReply)>& result);
  // Senders, receivers, transceivers and codecs (rtp_methods.cpp).
  bool handleRtpMethodCall(const QString& method, const QVariantMap& args,
                           const std::function<void(HostReply)>& result);
  // Capture, local streams and tracks, camera controls (media_stream_methods.cpp).
  bool handleMediaStreamMethodCall(const QString& method, const QVariantMap& args,
                                   const std::function<void(HostReply)>& result);
  // Device lists and choices, the audio device module's settings (device_methods.cpp).
  bool handleDeviceMethodCall(const QString& method, const QVariantMap& args,
                              const std::function<void(HostReply)>& result);
  // Screens and windows to share; false when the method is not theirs.
  bool handleDesktopCapturerMethodCall(const QString& method, const QVariantMap& args,
                                       const std::function<void(HostReply)>& result);
  // The video's "width" and "height" bound the size the source goes out at (`displayCaptureSize`).
  void getDisplayMedia(const QVariantMap& constraints,
                       const std::function<void(HostReply)>& result);
  // Under Wayland: the portal's chooser picks the source, PipeWire carries its frames.
  void getPortalDisplayMedia(int fps, QSize bound, const std::function<void(HostReply)>& result);
  // Renderers and frame capture; false when the method is not theirs.
  bool handleVideoMethodCall(const QString& method, const QVariantMap& args,
                             const std::function<void(HostReply)>& result);
  // The video of a stream's first video track, or of the one named `trackId` when it has it.
  std::shared_ptr<VideoFrameSource> streamVideo(const QString& streamId, const QString& ownerTag,
                                                const QString& trackId) const;
  // The frame cryptor and key provider methods, then the data-packet cryptor ones; false when the
  // method is not theirs.
  bool handleFrameCryptorMethodCall(const QString& method, const QVariantMap& args,
                                    const std::function<void(HostReply)>& result);
  bool handleDataPacketCryptorMethodCall(const QString& method, const QVariantMap& args,
                                         const std::function<void(HostReply)>& result);
  // The registered provider, or nullptr after answering the failure.
  std::shared_ptr<KeyProvider> getKeyProviderForId(const QVariantMap& args,
                                                   const std::function<void(HostReply)>& result);
  void createFrameCryptor(const QVariantMap& args, const std::function<void(HostReply)>& result);
  void initialize(const QVariantMap& options);
  void initLoggerCallback(int severity);
  void startDeviceMonitor();
  QStringList allowedAddresses(const QStringList& ignoreMask) const;
  void getUserMedia(const QVariantMap& constraints, const std::function<void(HostReply)>& result);
  void captureUserMedia(const QVariantMap& constraints, const QVariantList& sources,
                        const std::function<void(HostReply)>& result);
  void selectAudioDevice(const QString& method, const QString& deviceId,
                         const QVariantList& sources, const std::function<void(HostReply)>& result);
  // Lists the devices off the UI thread (the fake ones at once) and hands them to `then` here.
  void withDeviceSources(std::function<void(const QVariantList&)> then);
  static QVariantList listDevices(bool fakeDevices);
  void streamDispose(const QString& streamId, const std::function<void(HostReply)>& result);
  void trackDispose(const QString& trackId);
  LocalMediaTrack* trackForId(const QString& trackId) const;
  // The connections whose remote tracks a track call looks at: the named one, or all of them.
  QList<PeerConnection*> remoteOwners(const QString& peerConnectionId) const;
  // The cameras, microphones and speakers as "getSources" lists them.
  QVariantList deviceSources() const;
  QVariantMap trackMap(const LocalMediaTrack& track, bool withSettings) const;
  // A shared screen's or window's track, its settings saying which ("displaySurface").
  QVariantMap displayTrackMap(const LocalMediaTrack& track, bool window) const;

  HostMessenger& messenger_;
  MediaBridgeSettings settings_;
  std::unique_ptr<HostEventChannel> eventChannel_;
  HostEventChannel::Sink eventSink_;
  bool initialized_ = false;
  int logSeverity_ = 4;
  bool zeroPlayoutDelay_ = false;
  bool warpEnabled_ = false;
  QStringList networkIgnoreMask_;
  QStringList localAddresses_;
  QString muteMode_ = QStringLiteral("voiceProcessing");
  // The microphone and speaker chosen by "selectAudioInput" and "selectAudioOutput".
  QString selectedInput_;
  QString selectedOutput_;
  bool microphoneMuted_ = false;
  bool voiceProcessingBypassed_ = false;
  QStringList fieldTrials_;
  // The camera now capturing (the last one started), its device and the targets it was asked
  // for; camera switching restarts it on the next camera at those targets.
  std::weak_ptr<LocalMediaTrack> videoCapturer_;
  QString cameraDevice_;
  bool usingFrontCamera_ = false;
  // Camera controls; `track` is a camera track of this process.
  void cameraControl(const QString& method, const std::function<void(HostReply)>& result);
  GstDeviceMonitor* deviceMonitor_ = nullptr;
  QHash<QString, PeerConnection*> peerConnections_;
  QHash<QString, LocalMediaStream> localStreams_;
  QHash<QString, std::shared_ptr<LocalMediaTrack>> localTracks_;
  // The portal sessions of the shared screens under Wayland, by track id; a session ends with
  // its track.
  QHash<QString, PortalScreenCast*> screenCasts_;
  QHash<qint64, FlutterRTCVideoRenderer*> renders_;
  std::unique_ptr<FlutterRTCVideoPlatformViewFactory> platformViewFactory_;
  // Key providers outlive the cryptors made with them: each cryptor holds its provider, and
  // disposing a provider only takes it out of this registry.
  QHash<QString, std::shared_ptr<KeyProvider>> keyProviders_;
  QHash<QString, std::shared_ptr<FrameCryptorEntry>> frameCryptors_;
  QHash<QString, std::shared_ptr<DataPacketCryptor>> dataCryptors_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  // The worker statistics requests queue on, one after the other.
  bool statsBusy_ = false;
  QList<std::function<void()>> statsQueue_;
  QThreadPool devicesQueue_;  // one thread: device listings run one after another
  void runStats(const std::function<void(std::function<void()>)>& work);
};
