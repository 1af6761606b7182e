#pragma once
// The controller of one call: it turns "start a call here", "join that call" or "enter that room"
// into a connected media room with the member's microphone (and camera) published, keeps what the
// call screens draw (participants, toggles, status, lobby) and tears everything down again.
// `calls::ActiveCall` makes one per call and registers it under the call's tag.
#include "call_domain/entities/call_entities.h"
#include "common/stream.h"
#include "desktop/desktop_permissions.h"
#include "live_kit/room.h"
#include "media_bridge/rtc_video_renderer.h"
#include "realtime/realtime_catch_up.h"
#include "ui_kit/controllers/base/controller.h"

#include <QtQml/qqmlregistration.h>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QTimer>
#include <QVariantList>
#include <functional>
#include <memory>
#include <tuple>

class Ringtone;

class ServiceLocator;

namespace live_kit {
class E2eeManager;
}

namespace calls {

// An audio device as the device menu lists it.
struct MediaDevice {
  QString deviceId;
  QString label;
  QString kind;  // "audioinput" or "audiooutput"
  bool operator==(const MediaDevice&) const = default;
};

// One entry per label (trimmed; unlabelled devices share the empty label) in first-met order; a
// later device of a kept label replaces it only when it is the chosen one and the kept one is not.
QList<MediaDevice> distinctByName(const QList<MediaDevice>& devices, const QString& chosenId);
// The id itself when a device has it, else the first device's id; none for no devices.
std::optional<QString> pickDevice(const QList<MediaDevice>& devices, const QString& wanted);

// A participant as the call screens draw it.
struct CallParticipant {
  QString sid;
  QString identity;
  QString name;  // the room's name for it
  bool isLocal = false;
  bool isAgent = false;
  QMap<QString, QString> attributes;
  float audioLevel = 0;
  bool speaking = false;
  bool microphoneMuted = true;  // no microphone published counts as muted
  bool hasVideo = false;        // a camera track is published, unmuted and has media
  bool hasScreenShare = false;
  QString videoTrackSid;  // the track shown in the tile ("" without one)
};

// Asks the platform for a media permission; true when granted (always, without a permission
// service).
QCoro::Task<bool> askPermission(Permission permission);

// A transcriber sits in the room without being shown: "tarvo.role" transcriber or scribe, or an
// identity beginning with "agent-" or "transcriber".
bool isScribe(const CallParticipant& participant);

class CallLiveKitController : public Controller,
                              public std::enable_shared_from_this<CallLiveKitController> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the active call")
  Q_PROPERTY(bool connecting READ connecting NOTIFY stateChanged)
  Q_PROPERTY(bool connected READ connected NOTIFY stateChanged)
  Q_PROPERTY(bool microphoneOn READ microphoneOn NOTIFY stateChanged)
  Q_PROPERTY(bool cameraOn READ cameraOn NOTIFY stateChanged)
  Q_PROPERTY(bool screenSharing READ screenSharing NOTIFY participantsChanged)
  // What the member shares: the source's name when the capture knows it (empty under the desktop
  // portal, which names none), and whether it is a window rather than a screen.
  Q_PROPERTY(QString sharedSourceName READ sharedSourceName NOTIFY participantsChanged)
  Q_PROPERTY(bool sharedSourceIsWindow READ sharedSourceIsWindow NOTIFY participantsChanged)
  Q_PROPERTY(bool companion READ companion NOTIFY stateChanged)
  Q_PROPERTY(bool hasCall READ hasCall NOTIFY callChanged)
  Q_PROPERTY(bool isRinging READ isRinging NOTIFY callChanged)
  Q_PROPERTY(QString callId READ callId NOTIFY callChanged)
  // Milliseconds since the epoch of the answer; 0 before it.
  Q_PROPERTY(qint64 answeredAtMs READ answeredAtMs NOTIFY callChanged)
  Q_PROPERTY(QVariantList participants READ participantRows NOTIFY participantsChanged)
  Q_PROPERTY(QVariantList ringingParticipants READ ringingRows NOTIFY participantsChanged)
  Q_PROPERTY(int peopleCount READ peopleCount NOTIFY participantsChanged)
  Q_PROPERTY(double voiceLevel READ voiceLevel NOTIFY participantsChanged)
  Q_PROPERTY(bool transcriberPresent READ transcriberPresent NOTIFY participantsChanged)
  Q_PROPERTY(bool transcriptionOn READ transcriptionOn NOTIFY transcriptionChanged)
  Q_PROPERTY(bool canToggleTranscription READ canToggleTranscription NOTIFY transcriptionChanged)
  Q_PROPERTY(bool transcriptionBusy READ transcriptionBusy NOTIFY transcriptionChanged)
  Q_PROPERTY(bool transcriptionMine READ transcriptionMine NOTIFY transcriptionChanged)
  Q_PROPERTY(QString errorCode READ errorCodeText NOTIFY stateChanged)
  Q_PROPERTY(QVariantList microphones READ microphoneRows NOTIFY devicesChanged)
  Q_PROPERTY(QString microphoneId READ microphoneIdText NOTIFY devicesChanged)
  Q_PROPERTY(QVariantList speakers READ speakerRows NOTIFY devicesChanged)
  Q_PROPERTY(QString speakerId READ speakerIdText NOTIFY devicesChanged)
  // Guests waiting in the meeting's lobby: {"id", "name"} in the service's order.
  Q_PROPERTY(QVariantList lobbyGuests READ lobbyRows NOTIFY lobbyChanged)

public:
  explicit CallLiveKitController(ServiceLocator* locator = nullptr, QObject* parent = nullptr);
  ~CallLiveKitController() override;

  using Controller::start;  // the registry's start; the call's is below
  using JoinFunction = std::function<QCoro::Task<Either<CallSessionEntity>>(bool video)>;
  using FailureText = std::function<std::optional<QString>(const std::optional<QString>& code)>;

  QCoro::Task<bool> start(QString conversationId, QString title, bool video);
  QCoro::Task<bool> join(QString callId, std::optional<QString> appToken, QString title, bool video,
                         bool companion = false);
  QCoro::Task<bool> connectTo(JoinFunction joinFunction, FailureText failureText, QString title,
                              bool video);
  // The page gives up: a connect under way hangs up when it next looks; a connected call hangs up.
  QCoro::Task<void> abandon();
  QCoro::Task<void> hangUp();

  // Whether the next connect publishes the microphone (on unless set); off, the member opens it
  // in the call.
  void setMicrophoneAtJoin(bool on) { microphoneAtJoin_ = on; }
  QCoro::Task<void> toggleMicrophone();
  QCoro::Task<void> toggleCamera();
  // Starts sharing the source (a desktop capturer source id; none: the main display) or stops the
  // share; `screenSharing` always follows the room's own state.
  QCoro::Task<void> toggleScreenShare(std::optional<QString> desktopSourceId = {});
  QCoro::Task<void> selectMicrophone(MediaDevice device);
  QCoro::Task<void> selectSpeaker(MediaDevice device);
  // Prefers the loudspeaker (on) or not, forced even over a headset when `force`; the preference
  // is kept and applied again once the call is answered. A refusal is logged and keeps the last.
  void setSpeaker(bool on, bool force = false);
  bool speakerPreferred() const { return speakerPreferred_; }
  bool speakerForced() const { return speakerForced_; }
  // Lists the microphones and speakers again (once a room exists, and whenever asked).
  void refreshDevices();
  // The device menu's lists from the host's devices.
  void applyDevices(const QList<MediaDeviceInfo>& devices);
  // The service's word on the call: a later state of this call replaces it; a call no longer live
  // ends the room without a leave.
  void onCallUpdated(const CallEntity& call);
  // Lets a lobby guest in or turns them away; false on a refusal (errorCode then says why). A guest
  // no longer waiting leaves the list and counts as answered.
  QCoro::Task<bool> answerLobbyGuest(LobbyGuestEntity guest, bool admit);
  const QList<LobbyGuestEntity>& lobbyGuests() const { return lobbyGuests_; }
  QVariantList lobbyRows() const;
  // Starts or stops the call's transcription at the service; false when refused or not allowed
  // (only the member who started it may stop it). A success shows at once and holds until the
  // room agrees (the transcriber joins or leaves), at most `transcriptionOverrideTime`.
  QCoro::Task<bool> toggleTranscription();
  // Invites people; none on failure (errorCode then says why).
  QCoro::Task<std::optional<CallInviteEntity>> invite(QStringList ssoIds);

  Q_INVOKABLE void toggleMicrophoneFromUi();
  Q_INVOKABLE void toggleCameraFromUi();
  // The control bar's share button: stops a share, else asks the host's permission and shows the
  // picker, then shares what the member chose.
  Q_INVOKABLE void shareScreenFromUi();
  Q_INVOKABLE void hangUpFromUi();
  // The bar's transcription button: a refusal says so in a snack bar.
  Q_INVOKABLE void toggleTranscriptionFromUi();
  Q_INVOKABLE void selectMicrophoneFromUi(const QString& deviceId);
  Q_INVOKABLE void selectSpeakerFromUi(const QString& deviceId);
  // The renderer drawing a participant's video (null without video). Owned by the controller.
  Q_INVOKABLE RTCVideoRenderer* videoRenderer(const QString& trackSid);
  // Adaptive stream: a view shows `trackSid` at `size` device pixels (an empty size or no track:
  // it shows nothing). Each subscribed remote video is asked for at its largest view, or switched
  // off while no view shows it; the views' reports are gathered for a moment first.
  void setVideoViewport(const QObject* view, const QString& trackSid, QSize size);

  bool connecting() const { return connecting_; }
  bool connected() const { return connected_; }
  bool microphoneOn() const { return microphoneOn_; }
  bool cameraOn() const { return cameraOn_; }
  bool screenSharing() const { return screenSharing_; }
  const QString& sharedSourceName() const { return sharedSourceName_; }
  bool sharedSourceIsWindow() const { return sharedSourceIsWindow_; }
  bool companion() const { return companion_; }
  bool hasCall() const { return call_.has_value(); }
  bool isRinging() const;
  // The ringback loops while the room is connected and nobody answered the call yet (not on a
  // second device).
  bool ringbackPlaying() const { return ringbackPlaying_; }
  QString callId() const { return call_ ? call_->id : QString(); }
  qint64 answeredAtMs() const;
  const std::optional<CallEntity>& call() const { return call_; }
  const QList<CallParticipant>& participants() const { return participants_; }
  QVariantList participantRows() const;
  QList<CallParticipantEntity> ringingParticipants() const;
  QVariantList ringingRows() const;
  int peopleCount() const;
  double voiceLevel() const;
  QSet<QString> inCallSsoIds() const;
  bool transcriberPresent() const { return transcriberPresent_; }
  bool transcriptionOn() const { return transcriptionOverride_.value_or(transcriberPresent_); }
  bool canToggleTranscription() const { return !transcriptionOn() || transcriptionMine_; }
  bool transcriptionBusy() const { return transcriptionBusy_; }
  bool transcriptionMine() const { return transcriptionMine_; }
  const std::optional<QString>& errorCode() const { return errorCode_; }
  QString errorCodeText() const { return errorCode_.value_or(QString()); }
  const FailureText& failureText() const { return failureText_; }
  const QList<MediaDevice>& microphones() const { return microphones_; }
  QVariantList microphoneRows() const;
  QString microphoneIdText() const { return microphoneId_.value_or(QString()); }
  const QList<MediaDevice>& speakers() const { return speakers_; }
  QVariantList speakerRows() const;
  QString speakerIdText() const { return speakerId_.value_or(QString()); }
  const QString& title() const { return title_; }
  // The name the screens show: the member's own other device, else the call's name for that
  // member, else the room's.
  QString nameOf(const CallParticipant& participant) const;
  live_kit::Room* room() const { return room_.get(); }
  // How long a connect may take before it fails (tests shorten it).
  std::chrono::milliseconds connectTimeout{20000};
  // How long publishing the microphone may take once the room is entered (tests shorten it).
  std::chrono::milliseconds publishTimeout{20000};
  // How long a started or stopped transcription shows before the room must agree (tests shorten
  // it).
  std::chrono::milliseconds transcriptionOverrideTime{20000};

signals:
  void stateChanged();
  void callChanged();
  void participantsChanged();
  void devicesChanged();
  void lobbyChanged();
  void transcriptionChanged();
  // Turning the camera on failed: the page says so.
  void cameraUnavailable();
  // The last road under way (a connect, a hang-up) ended; said on a later turn.
  void settled();
  // A hang-up ended (the room torn down and the leave answered).
  void hangUpEnded();

protected:
  void onInit() override;
  void onClose() override;

private:
  // Counts a road while it runs (a connect from its start, a hang-up).
  class Road;
  // Gives the call up, then waits until no road of it is under way, holding the controller: its
  // leave goes out however soon every owner let go of it.
  static QCoro::Task<void> giveUpAndSettle(std::shared_ptr<CallLiveKitController> keep);
  QCoro::Task<std::optional<bool>> requestMedia(bool video);
  QCoro::Task<bool> joinCall(QString callId, bool video, std::optional<QString> appToken,
                             bool companion);
  QCoro::Task<bool> connectSession(CallSessionEntity session, bool video);
  bool fail(const Failure& failure);
  QCoro::Task<void> disconnectRoom();
  QCoro::Task<bool> setCamera(bool on);
  void refreshParticipants();
  void updateRingback();
  // Makes the room use the device (an input, or an output when `output`), then keeps its id.
  QCoro::Task<void> selectDevice(MediaDevice device, bool output);
  void onRoomDisconnected(livekit::DisconnectReason reason);
  void onEvent(const RealtimeEvent& event);
  void onLobbyEvent(const Json& body);
  void loadLobby();
  void setLobby(QList<LobbyGuestEntity> guests);
  void setConnected(bool connected);
  // Once per call, when it is connected and the service says it is answered: the system call
  // interface hears so and the loudspeaker preference is applied again.
  void markAnswered();
  void syncRenderers();
  // A second device takes every remote video and nothing else.
  void subscribeToVideos();
  void applyVideoViewports();

  ServiceLocator* locator_;
  ServiceLocator& locator() const;
  std::optional<CallEntity> call_;
  bool connecting_ = false;
  bool connected_ = false;
  bool microphoneOn_ = true;
  bool microphoneAtJoin_ = true;
  bool cameraOn_ = false;
  bool screenSharing_ = false;
  QString sharedSourceName_;
  bool sharedSourceIsWindow_ = false;
  bool companion_ = false;
  bool abandoned_ = false;
  // A hang-up under way: one asked for meanwhile waits for its end instead of leaving the call
  // again, and a connect that gives up after it sends no second leave for the same call.
  bool hangingUp_ = false;
  QString leftCallId_;
  int roads_ = 0;
  bool answered_ = false;
  bool speakerPreferred_ = false;
  bool speakerForced_ = false;
  bool ringbackPlaying_ = false;
  Ringtone* ringback_ = nullptr;
  bool transcriberPresent_ = false;
  std::optional<bool> transcriptionOverride_;  // the service's word until the room agrees
  bool transcriptionMine_ = false;
  bool transcriptionBusy_ = false;
  QTimer transcriptionTimer_;
  // Emits transcriptionChanged when what the transcription control shows changed.
  void publishTranscription(std::tuple<bool, bool, bool, bool> before);
  std::tuple<bool, bool, bool, bool> transcriptionState() const;
  QList<CallParticipant> participants_;
  QList<MediaDevice> microphones_;
  QList<MediaDevice> speakers_;
  QList<LobbyGuestEntity> lobbyGuests_;
  // Each "meeting.lobby" event is the whole lobby at that moment: one heard while a read of the
  // lobby runs is newer than what that read may answer, so it is applied after the answer.
  RealtimeCatchUp lobbyEvents_{[this](const RealtimeEvent& event) { onLobbyEvent(event.body); }};
  std::optional<QString> microphoneId_;
  std::optional<QString> speakerId_;
  std::optional<QString> errorCode_;
  FailureText failureText_;
  QString title_;
  std::unique_ptr<live_kit::Room> room_;
  std::shared_ptr<live_kit::E2eeManager> e2ee_;
  Subscription events_;
  // The member's channel subscribed after a lobby read went out without it: the lobby is read
  // again.
  Subscription late_;
  quint64 lobbyReads_ = 0;  // the latest read of the lobby, whose answer alone is applied
  QHash<QString, RTCVideoRenderer*> renderers_;  // by track sid
  QSet<QString> subscribedVideos_;               // a second device's subscriptions
  QHash<const QObject*, std::pair<QString, QSize>> viewports_;
  QTimer viewportTimer_;
};

}  // namespace calls
