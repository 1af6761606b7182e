/*
 * Carries one call from the permission question to the hang-up and keeps the lists and flags its
 * page draws. The ways in (start, join and connectTo) ask for media, fetch a session from the
 * service and meet in connectSession, which sets up encryption, joins the room and publishes.
 * While the call runs, realtime events replace call_ and room signals lead to refreshParticipants,
 * which rebuilds the participants and their video renderers from the room. The room is taken down
 * in disconnectRoom; hangUp adds the leave that tells the service. The steps are coroutines, so
 * the controller may be gone or the call abandoned after an await: a QPointer answers the first
 * question and abandoned_ the second, and both must be looked at again before members are used.
 */
#include "call/call_live_kit_controller.h"
#include "call/video_renderers.h"

#include "call/screen_share.h"
#include "call_data/call_kit_service.h"
#include "call_domain/usecases/call_usecases.h"
#include "common/bounded_task.h"
#include "common/detached_task.h"
#include "common/domain_resources/injector.h"
#include "common/logger.h"
#include "common/secret_wipe.h"
#include "desktop/app_router.h"
#include "desktop/desktop_permissions.h"
#include "live_kit/e2ee_manager.h"
#include "live_kit/hardware.h"
#include "live_kit/media_devices.h"
#include "localization/translations.h"
#include "media_bridge/rtc_video_renderer.h"
#include "realtime/realtime_usecases.h"
#include "ui_kit/util/ringtone.h"

#include <qcoro/qcorosignal.h>

#include <QScopeGuard>
#include <QSet>

namespace calls {

namespace {
bool granted(PermissionStatus s) {
  return s == PermissionStatus::granted || s == PermissionStatus::limited ||
         s == PermissionStatus::provisional;
}

QVariantMap userRow(const CallUserEntity& user) {
  return {{"ssoId", user.ssoId},
          {"name", user.name()},
          {"photoUrl", user.photoUrl.value_or(QString())}};
}
}  // namespace

QCoro::Task<bool> askPermission(Permission permission) {
  PermissionHandlerPlatform* platform = PermissionHandlerPlatform::instance();
  // Without a permission service (tests, a bare start-up) the desktop grants media.
  if (!platform) co_return true;
  const QList<Permission> asked{permission};
  const auto answers = co_await platform->requestPermissions(asked);
  // A permission missing from the platform's answer counts as denied.
  co_return granted(answers.value(permission, PermissionStatus::denied));
}

// Keeps one device per trimmed label, in the order listed, because the menu shows labels and two
// equal rows could not be told apart. The chosen device takes over its label's place so that its
// tick stays visible: a "Mic", b "Mic " and c "USB" with b chosen give b, c. Devices without a
// label share the empty one and shrink to a single row.
QList<MediaDevice> distinctByName(const QList<MediaDevice>& devices, const QString& chosenId) {
  QList<MediaDevice> kept;
  QHash<QString, qsizetype> byLabel;
  for (const auto& d : devices) {
    const QString label = d.label.trimmed();
    const auto it = byLabel.constFind(label);
    if (it == byLabel.constEnd()) {
      byLabel.insert(label, kept.size());
      kept.append(d);
    } else if (d.deviceId == chosenId && kept[*it].deviceId != chosenId) {
      kept[*it] = d;
    }
  }
  return kept;
}

// A wanted device that is still listed stays; one that was unplugged, or was never chosen, gives
// way to the first in the list. Nothing is picked only when the list is empty.
std::optional<QString> pickDevice(const QList<MediaDevice>& devices, const QString& wanted) {
  if (devices.isEmpty()) return std::nullopt;
  for (const auto& d : devices)
    if (d.deviceId == wanted) return wanted;
  return devices.first().deviceId;
}

// Either sign is enough: the role attribute or the start of the identity. refreshParticipants
// leaves whoever matches out of the participants and takes the presence as the room's word that a
// transcription runs, so a wider match here hides people from the page.
bool isScribe(const CallParticipant& p) {
  const QString role = p.attributes.value(QStringLiteral("tarvo.role"));
  return role == QLatin1String("transcriber") || role == QLatin1String("scribe") ||
         p.identity.startsWith(QLatin1String("agent-")) ||
         p.identity.startsWith(QLatin1String("transcriber"));
}

CallLiveKitController::CallLiveKitController(ServiceLocator* locator, QObject* parent)
    : Controller(parent), locator_(locator) {
  // The ringback depends on the call's status and on the connected and companion flags. Code that
  // changes one of them has to emit one of these two signals, or the sound would go on or stay
  // silent.
  connect(this, &CallLiveKitController::callChanged, this, [this] { updateRingback(); });
  connect(this, &CallLiveKitController::stateChanged, this, [this] { updateRingback(); });
  transcriptionTimer_.setSingleShot(true);
  connect(&transcriptionTimer_, &QTimer::timeout, this, [this] {
    // The room never agreed: it is the judge again.
    const auto before = transcriptionState();
    // The state is taken before the override goes, so that publishTranscription can tell whether
    // the page has to hear of it.
    transcriptionOverride_.reset();
    if (!transcriptionOn()) transcriptionMine_ = false;
    publishTranscription(before);
  });
  viewportTimer_.setSingleShot(true);
  viewportTimer_.setInterval(100);
  connect(&viewportTimer_, &QTimer::timeout, this, [this] { applyVideoViewports(); });
}

void CallLiveKitController::updateRingback() {
  const bool wanted = connected_ && isRinging() && !companion_;
  // Both signals arrive for many other reasons too; comparing with what already plays keeps the
  // tone from starting over on each of them.
  if (wanted == ringbackPlaying_) return;
  ringbackPlaying_ = wanted;
  if (!wanted) {
    if (ringback_) ringback_->stop();
    return;
  }
  // The kit's ringtone player: it plays nothing where there is no audio output, where a player
  // would only stall when stopped.
  if (!ringback_)
    ringback_ =
        new Ringtone(this, QUrl(QStringLiteral("qrc:/Tarvo/Call/assets/sounds/ringback.wav")));
  ringback_->start();
}

CallLiveKitController::~CallLiveKitController() {
  for (auto* r : std::as_const(renderers_)) releaseVideoRenderer(r);
}

// The locator given to the constructor wins; without one the global one is asked anew at each
// call.
ServiceLocator& CallLiveKitController::locator() const { return locator_ ? *locator_ : getIt(); }

// A companion joins with automatic subscription off, so this is how it gets its pictures, and
// pictures only. It runs at every change of the participants; subscribedVideos_ keeps it from
// asking twice. A track is noted only once setSubscribed answered true, so one that was refused is
// tried again at the next change.
void CallLiveKitController::subscribeToVideos() {
  if (!room_) return;
  for (const auto& p : room_->remoteParticipants())
    for (const auto& t : p.tracks)
      if (t.type == livekit::VIDEO && !subscribedVideos_.contains(t.sid) &&
          room_->setSubscribed(t.sid, true))
        subscribedVideos_.insert(t.sid);
}

// Each view has one entry, keyed by its address. An empty track id or a size without area takes
// the entry out; until then the view's last size goes on counting for its track.
void CallLiveKitController::setVideoViewport(const QObject* view, const QString& trackSid,
                                             QSize size) {
  if (trackSid.isEmpty() || size.isEmpty())
    viewports_.remove(view);
  else
    viewports_.insert(view, {trackSid, size});
  // Layouts settle through several sizes in a row; the server hears the last.
  viewportTimer_.start();
}

void CallLiveKitController::applyVideoViewports() {
  if (!room_) return;
  QHash<QString, QSize> largest;
  // A track shown in several views is asked for at a size that covers them all: 320 x 180 and 100
  // x 400 make 320 x 400.
  for (const auto& [sid, size] : std::as_const(viewports_))
    largest[sid] = largest.value(sid).expandedTo(size);
  // A track in no view gets an invalid QSize from the lookup, which reports it as not shown.
  // Tracks whose stream has not arrived are passed over, and the refresh that brings the stream
  // starts the timer again.
  for (const auto& p : room_->remoteParticipants())
    for (const auto& t : p.tracks)
      if (t.type == livekit::VIDEO && t.stream) room_->setTrackShown(t.sid, largest.value(t.sid));
}

// Both subscriptions are optional. Without the realtime services the call still runs on the room's
// own signals, but the service's changes to the call and the lobby do not come in.
void CallLiveKitController::onInit() {
  ServiceLocator& l = locator();
  if (l.isRegistered<StreamRealtimeEventsUseCase>())
    events_ = l.get<StreamRealtimeEventsUseCase>()->call().listen(
        [this](const RealtimeEvent& event) { onEvent(event); });
  if (l.isRegistered<WhenSubscribedUseCase>())
    late_ =
        l.get<WhenSubscribedUseCase>()->late().listen([this](const RealtimeSubscribedLate& late) {
          // What the lobby's channel brought before the server followed it is in no event.
          if (late.personal && connected_) loadLobby();
        });
}

std::tuple<bool, bool, bool, bool> CallLiveKitController::transcriptionState() const {
  return {transcriptionOn(), canToggleTranscription(), transcriptionBusy_, transcriptionMine_};
}

// Callers take transcriptionState() before they change anything and hand it in afterwards; the
// signal goes out only when one of the four values differs. refreshParticipants comes through here
// at every room change, so an unconditional signal would redraw the controls for nothing.
void CallLiveKitController::publishTranscription(std::tuple<bool, bool, bool, bool> before) {
  if (before != transcriptionState()) emit transcriptionChanged();
}

// Asks the service for the opposite of what is shown; the transcriber itself appears in the room
// later. Until then transcriptionOverride_ carries the service's word, and it ends when the room
// agrees or the timer runs out. Only the side that began a transcription may end it, which
// transcriptionMine_ remembers. Without a call, or while a request is under way, it answers false
// and sends nothing.
QCoro::Task<bool> CallLiveKitController::toggleTranscription() {
  if (!call_ || call_->id.isEmpty() || transcriptionBusy_) co_return false;
  const bool wanted = !transcriptionOn();
  if (!wanted && !transcriptionMine_) co_return false;  // someone else's transcription
  auto before = transcriptionState();
  transcriptionBusy_ = true;
  publishTranscription(before);
  QPointer<CallLiveKitController> self(this);
  const auto useCase = locator().get<SetCallTranscriptionUseCase>();
  const SetCallTranscriptionUseCaseParams params{call_->id, wanted};
  const Either<void> done = co_await useCase->call(params);
  if (!self) co_return false;
  // Taken afresh, because the room may have changed the state while the request was out.
  before = transcriptionState();
  transcriptionBusy_ = false;
  if (done) {
    transcriptionOverride_ = wanted;
    transcriptionMine_ = wanted;
    transcriptionTimer_.start(transcriptionOverrideTime);
  }
  publishTranscription(before);
  co_return bool(done);
}

void CallLiveKitController::toggleTranscriptionFromUi() {
  if (transcriptionBusy_) return;
  // The pointer is passed as a parameter and not captured: parameters are kept in the coroutine's
  // frame, while captures would die with the temporary lambda at the first suspension.
  detachLogged(
      [](QPointer<CallLiveKitController> self) -> QCoro::Task<void> {
        const bool done = co_await self->toggleTranscription();
        if (self && !done)
          AppRouter::showSnackBar(QStringLiteral("call_transcription_failed"), true);
      }(this),
      "switching the transcription");
}

// Counts the operations under way, so that a closing controller can wait for the last of them.
// Roads nest: a start that hangs up holds two, the count falls from 2 to 1 without a signal, and
// only the outer one's end lets settled() go out.
class CallLiveKitController::Road {
public:
  explicit Road(CallLiveKitController* controller) : controller_(controller) {
    ++controller->roads_;
  }
  ~Road() {
    if (!controller_ || --controller_->roads_ > 0) return;
    // On a later turn: whoever waits for it may let the controller go, which must not happen
    // while the road's own frame still unwinds inside it.
    QTimer::singleShot(0, controller_.data(), [c = controller_] {
      // Counted again, since a new road may have opened before this turn came.
      if (c && c->roads_ == 0) emit c->settled();
    });
  }
  // A copy would count down at its end without ever having counted up.
  Road(const Road&) = delete;
  Road& operator=(const Road&) = delete;

private:
  QPointer<CallLiveKitController> controller_;
};

// The shared pointer lives in this coroutine's frame and is what keeps the controller alive until
// the loop ends. Abandoning comes first, so that a connect under way gives up instead of being
// waited for in full. The count is read again after each signal, because another road may have
// opened by then.
QCoro::Task<void> CallLiveKitController::giveUpAndSettle(
    std::shared_ptr<CallLiveKitController> keep) {
  co_await keep->abandon();
  while (keep->roads_ > 0) co_await qCoro(keep.get(), &CallLiveKitController::settled);
}

// The event sources are cut before the call is abandoned, so no late event can refill the lobby or
// the call during the hang-up. A controller that no shared pointer owns cannot be held, and its
// hang-up then lasts only as long as the controller does.
void CallLiveKitController::onClose() {
  transcriptionTimer_.stop();
  events_.cancel();
  late_.cancel();
  lobbyEvents_.reset();
  // Whoever closes the controller usually lets go of it at once, while its hang-up still waits
  // for the room to fall silent: the leave would never go out. The controller stays until its
  // roads ended.
  if (auto keep = weak_from_this().lock())
    detachLogged(giveUpAndSettle(std::move(keep)), "abandoning the call");
  else
    detachLogged(abandon(), "abandoning the call");
}

// A body that reads as a call update is used up here. Anything else is offered to lobbyEvents_,
// which loadLobby and answerLobbyGuest hold while their request is out, so that an older answer
// does not overwrite a newer event.
void CallLiveKitController::onEvent(const RealtimeEvent& event) {
  ServiceLocator& l = locator();
  if (!l.isRegistered<ParseCallUpdatedUseCase>()) return;
  if (auto updated = l.get<ParseCallUpdatedUseCase>()->call(event.body)) {
    onCallUpdated(*updated);
    return;
  }
  lobbyEvents_.offer(event);
}

// An event carries the whole waiting list, so it replaces the one held and is not merged into it.
// Events for another call, or from before the room is connected, are dropped; loadLobby reads the
// list once the connection stands.
void CallLiveKitController::onLobbyEvent(const Json& body) {
  ServiceLocator& l = locator();
  if (!l.isRegistered<ParseMeetingLobbyUseCase>()) return;
  if (const auto lobby = l.get<ParseMeetingLobbyUseCase>()->call(body);
      lobby && connected_ && call_ && lobby->callId == call_->id)
    setLobby(QList<LobbyGuestEntity>(lobby->waiting.begin(), lobby->waiting.end()));
}

void CallLiveKitController::setLobby(QList<LobbyGuestEntity> guests) {
  if (guests == lobbyGuests_) return;
  lobbyGuests_ = std::move(guests);
  emit lobbyChanged();
}

// Only a call that belongs to a meeting has a lobby; for others this does nothing.
void CallLiveKitController::loadLobby() {
  if (!call_ || !call_->meetingId) return;
  detachLogged(
      [](QPointer<CallLiveKitController> self, QString meetingId) -> QCoro::Task<void> {
        // Held before the first await, so that events arriving during the wait for the channel are
        // covered as well.
        const RealtimeCatchUp::Read read = self->lobbyEvents_.hold();
        // A read begun later (its channel came) answers newer than this one.
        const quint64 mine = ++self->lobbyReads_;
        // The lobby's events come on the member's own channel: the read waits until the server
        // follows it, so a knock comes in the answer or after it.
        if (self->locator().isRegistered<WhenSubscribedUseCase>()) {
          co_await self->locator().get<WhenSubscribedUseCase>()->personal();
          if (!self) co_return;
        }
        const auto useCase = self->locator().get<GetMeetingLobbyUseCase>();
        const Either<QList<LobbyGuestEntity>> guests = co_await useCase->call(meetingId);
        if (!self) co_return;
        // With two reads under way, the first numbered 1 and the second 2, lobbyReads_ stands at
        // 2: the first one's answer no longer matches and is dropped, whichever comes back first.
        if (!guests)
          consoleLog(QStringLiteral("Call: lobby failed ") + failureLogText(guests.error()));
        else if (self->connected_ && mine == self->lobbyReads_)
          self->setLobby(*guests);
        // Released after a failed or outdated read too, or the lobby's events would stay held.
        self->lobbyEvents_.release(read);
      }(this, *call_->meetingId),
      "reading the lobby");
}

// True means that the guest no longer waits, whether this answer did it or an earlier one. A real
// failure leaves the list as it was and puts its code in errorCode_.
QCoro::Task<bool> CallLiveKitController::answerLobbyGuest(LobbyGuestEntity guest, bool admit) {
  if (!call_ || !call_->meetingId) co_return false;
  errorCode_.reset();
  QPointer<CallLiveKitController> self(this);
  const auto useCase = locator().get<AnswerLobbyGuestUseCase>();
  const AnswerLobbyGuestUseCaseParams params{*call_->meetingId, guest.id, admit};
  // The answer is the lobby after this guest's: a knock heard meanwhile goes on top of it.
  const RealtimeCatchUp::Read read = lobbyEvents_.hold();
  const Either<QList<LobbyGuestEntity>> waiting = co_await useCase->call(params);
  if (!self) co_return false;
  bool answered = true;
  if (waiting) {
    setLobby(*waiting);
  } else if (const auto code = callFailureCode(waiting.error());
             code == QLatin1String("guest_not_in_lobby")) {
    // Somebody else answered this guest first. The request brought no list, so the guest alone is
    // taken out of the one held here.
    QList<LobbyGuestEntity> rest = lobbyGuests_;
    rest.removeIf([&](const LobbyGuestEntity& g) { return g.id == guest.id; });
    setLobby(rest);
  } else {
    errorCode_ = code;
    emit stateChanged();
    answered = false;
  }
  lobbyEvents_.release(read);
  co_return answered;
}

QVariantList CallLiveKitController::lobbyRows() const {
  QVariantList rows;
  for (const auto& g : lobbyGuests_) rows.append(QVariantMap{{"id", g.id}, {"name", g.name}});
  return rows;
}

// call_ is replaced first because the steps below read it: names come from its members and the
// answer from its status. An update for another call is ignored. A call that is no longer live
// ends the room without a leave, since there is nothing left to leave.
void CallLiveKitController::onCallUpdated(const CallEntity& call) {
  if (!call_ || call.id != call_->id) return;
  call_ = call;
  emit callChanged();
  refreshParticipants();
  markAnswered();
  if (!call.isLive()) detachLogged(disconnectRoom(), "ending the room");
}

bool CallLiveKitController::isRinging() const {
  return call_ && call_->status == CallStatus::ringing;
}

// 0 stands for "not answered yet"; callStatusText shows a duration only above it.
qint64 CallLiveKitController::answeredAtMs() const {
  return call_ && call_->answeredAt ? call_->answeredAt->toMSecsSinceEpoch() : 0;
}

// Has three outcomes: nothing when the microphone is refused, which stops the call; false for a
// voice call; true for a video call. A refused camera turns a video call into a voice call and
// does not fail it.
QCoro::Task<std::optional<bool>> CallLiveKitController::requestMedia(bool video) {
  if (!co_await askPermission(Permission::microphone)) co_return std::nullopt;
  if (!video) co_return false;
  co_return co_await askPermission(Permission::camera);
}

QCoro::Task<bool> CallLiveKitController::start(QString conversationId, QString title, bool video) {
  const Road road(this);
  title_ = title;
  // What an earlier round left behind must go: a standing abandoned_ would stop this one at its
  // first check, and a standing leftCallId_ would suppress the leave when the same call is joined
  // again.
  abandoned_ = false;
  leftCallId_.clear();
  QPointer<CallLiveKitController> self(this);
  const auto effective = co_await requestMedia(video);
  if (!self || !effective || abandoned_) co_return false;
  const auto useCase = locator().get<StartCallUseCase>();
  const StartCallUseCaseParams params{conversationId, *effective};
  const Either<CallSessionEntity> session = co_await useCase->call(params);
  // abandoned_ is not checked here on purpose. The service has opened a session by now, which has
  // to be left again, and connectSession does that once it has stored the call.
  if (!self) co_return false;
  if (!session) {
    // The failure carries the call that is already running, so the start turns into joining it,
    // with the media the member has already granted.
    if (const auto* running = session.error().as<CallAlreadyActiveFailure>()) {
      const QString runningId = running->call.id;
      const std::optional<QString> noToken;
      co_return co_await joinCall(runningId, *effective, noToken, false);
    }
    co_return fail(session.error());
  }
  co_return co_await connectSession(*session, *effective);
}

// A companion is a second device of someone in the call. It publishes nothing, so it asks for no
// permission and joins without video of its own.
QCoro::Task<bool> CallLiveKitController::join(QString callId, std::optional<QString> appToken,
                                              QString title, bool video, bool companion) {
  const Road road(this);
  title_ = title;
  companion_ = companion;
  abandoned_ = false;
  leftCallId_.clear();
  emit stateChanged();
  if (companion) co_return co_await joinCall(callId, false, appToken, true);
  QPointer<CallLiveKitController> self(this);
  const auto effective = co_await requestMedia(video);
  if (!self || !effective || abandoned_) co_return false;
  co_return co_await joinCall(callId, *effective, appToken, false);
}

// Opens no road of its own: start and join hold theirs until this task is done.
QCoro::Task<bool> CallLiveKitController::joinCall(QString callId, bool video,
                                                  std::optional<QString> appToken, bool companion) {
  consoleLog(QStringLiteral("Call: joining %1%2")
                 .arg(callId, companion ? QStringLiteral(" as a second device") : QString()));
  QPointer<CallLiveKitController> self(this);
  const auto useCase = locator().get<JoinCallUseCase>();
  const JoinCallUseCaseParams params{callId, appToken, companion};
  const Either<CallSessionEntity> session = co_await useCase->call(params);
  if (!self) co_return false;
  if (!session) co_return fail(session.error());
  co_return co_await connectSession(*session, video);
}

// The same way in as start, with the request supplied by the caller. The function is taken by
// value and so stays alive in this frame while its task is awaited; a reference could dangle by
// then.
QCoro::Task<bool> CallLiveKitController::connectTo(JoinFunction joinFunction,
                                                   FailureText failureText, QString title,
                                                   bool video) {
  const Road road(this);
  title_ = title;
  failureText_ = std::move(failureText);
  abandoned_ = false;
  leftCallId_.clear();
  QPointer<CallLiveKitController> self(this);
  const auto effective = co_await requestMedia(video);
  if (!self || !effective || abandoned_) co_return false;
  const Either<CallSessionEntity> session = co_await joinFunction(*effective);
  if (!self) co_return false;
  if (!session) co_return fail(session.error());
  co_return co_await connectSession(*session, *effective);
}

// Answers false so that a caller can log, publish the code and end in one statement.
bool CallLiveKitController::fail(const Failure& failure) {
  consoleLog(QStringLiteral("Call: request failed ") + failureLogText(failure));
  errorCode_ = callFailureCode(failure);
  emit stateChanged();
  return false;
}

// Brings a fetched session to a running room, or undoes what it began. Setbacks are gathered in
// gaveUp (the member's wish, without an error text) and error; each later step runs only while
// neither is set, and both end in the one clean-up near the bottom. That way connecting_ is
// cleared and the room closed wherever the connect stopped.
QCoro::Task<bool> CallLiveKitController::connectSession(CallSessionEntity session, bool video) {
  // The call's shared key leaves the answer at once, its text wiped in the buffer every copy of
  // the answer shares. It lives on in the bridge's key provider alone, which ends with the call;
  // a connect given up before the encryption step wipes this copy too.
  QByteArray key = session.livekit.e2eeKey.toUtf8();
  wipeSecret(session.livekit.e2eeKey);
  const auto wipeKey = qScopeGuard([&key] { wipeSecret(key); });
  call_ = session.call;
  errorCode_.reset();
  emit callChanged();
  // Checked only after call_ is set: hangUp needs the call's id to tell the service, and a hang-up
  // made before the session arrived had none.
  if (abandoned_) {
    co_await hangUp();
    co_return false;
  }
  connecting_ = true;
  emit stateChanged();
  QPointer<CallLiveKitController> self(this);
  std::optional<QString> error;
  bool gaveUp = false;
  QPointer<live_kit::Room> joining;  // the room this connect made, while it lives
  if (!companion_)
    CallKitService::instance().showActive(call_->id, call_->conversationId, title_, video);
  if (abandoned_) gaveUp = true;

  if (!gaveUp) {
    // End-to-end encryption with the call's shared key: every track sealed, every packet too.
    auto e2ee = co_await live_kit::E2eeManager::create(std::exchange(key, {}));
    if (!self) co_return false;
    if (!e2ee) {
      error = e2ee.error();
    } else {
      e2ee_ = e2ee->manager;
    }
    if (abandoned_) gaveUp = true;
  }
  if (!gaveUp && !error) {
    room_ = std::make_unique<live_kit::Room>();
    live_kit::Room* room = room_.get();
    room->e2ee = e2ee_;
    room->dynacast = true;
    // Connected before the join, so that nothing the room reports while joining is missed. These
    // connections all have the controller as receiver, which lets disconnectRoom cut them in one
    // call.
    connect(room, &live_kit::Room::participantsChanged, this, [this] {
      if (companion_) subscribeToVideos();
      refreshParticipants();
    });
    connect(room, &live_kit::Room::localTracksChanged, this, [this] { refreshParticipants(); });
    connect(room, &live_kit::Room::disconnected, this,
            [this](livekit::DisconnectReason reason) { onRoomDisconnected(reason); });
    if (!companion_) {
      // Video calls are watched from a distance, voice calls held to the ear.
      setSpeaker(video);
      // Fills the menus once. The connection below has the room as its context, so it ends when
      // the room is deleted.
      refreshDevices();
      // A headset plugged in or out mid-call shows in the menu at once.
      connect(&live_kit::MediaDevices::instance(), &live_kit::MediaDevices::deviceChanged, room,
              [this](const QList<MediaDeviceInfo>& devices) { applyDevices(devices); });
    }
    consoleLog(QStringLiteral("Call: connecting to the room") +
               (companion_ ? QStringLiteral(" as a second device") : QString()));
    live_kit::SignalOptions options;
    // A companion takes no sound, as the call is already heard on the first device;
    // subscribeToVideos picks the pictures one by one.
    options.autoSubscribe = !companion_;
    options.joinTimeout = connectTimeout;
    // While the join is awaited, disconnectRoom may take the room out of room_ and delete it on a
    // later turn. The guarded pointer then reads null, where the plain one would dangle.
    joining = room;
    const bool joined = co_await room->connect(session.livekit.url, session.livekit.token, options);
    if (!self) co_return false;
    // Asked before the join's own result: a hang-up cuts the join short, and that would otherwise
    // be told as a connection error.
    if (abandoned_) {
      gaveUp = true;
    } else if (!joined) {
      error = joining && joining->lastError() ? joining->lastError()->message
                                              : QStringLiteral("the join failed");
    } else if (companion_) {
      microphoneOn_ = false;
      cameraOn_ = false;
    } else {
      if (microphoneAtJoin_) {
        consoleLog(QStringLiteral("Call: opening the microphone"));
        const auto mic = co_await boundedBy(room->setMicrophoneEnabled(true), publishTimeout);
        if (!self) co_return false;
        // An empty mic means that the time ran out; a filled one may still hold the publishing's
        // own error.
        if (!mic)
          error = QStringLiteral("the microphone was not published within %1 ms")
                      .arg(publishTimeout.count());
        else if (!*mic)
          error = mic->error();
      } else {
        consoleLog(QStringLiteral("Call: joining with the microphone closed"));
      }
      if (!error && room_.get() != joining)
        error = QStringLiteral("the room closed while publishing");
      if (!error) {
        microphoneOn_ = microphoneAtJoin_;
        // A camera that does not open is no reason to end the call: it goes on with the picture
        // off.
        bool camera = false;
        if (video) {
          camera = co_await setCamera(true);
          if (!self) co_return false;
        }
        cameraOn_ = camera;
      }
    }
  }
  // Giving up may have cut a step short; it is said as what it was.
  if (abandoned_) gaveUp = true;
  if (gaveUp || error) {
    consoleLog(gaveUp
                   ? QStringLiteral("Call: given up while connecting")
                   : QStringLiteral("Call: connection error ") + live_kit::withoutTokens(*error));
    connecting_ = false;
    emit stateChanged();
    // A call that ended meanwhile, or a member who went on on another device, is not left: the
    // room ends without a word to the service (as it does once connected).
    const bool movedAway =
        joining && joining->disconnectReason() == livekit::DUPLICATE_IDENTITY && !gaveUp;
    // onCallUpdated may have replaced call_ during the awaits above, so this reads its present
    // status and not the one the session came with.
    const bool ended = call_ && !call_->isLive();
    // The page words it as the call's end rather than as a failure to connect.
    if (ended && !gaveUp) {
      errorCode_ = QStringLiteral("call_not_live");
      emit stateChanged();
    }
    if (movedAway || ended)
      co_await disconnectRoom();
    else
      co_await hangUp();
    co_return false;
  }
  consoleLog(QStringLiteral("Call: connected"));
  // No signal of its own: setConnected publishes both flags together, so the page does not see a
  // moment in which the call is neither connecting nor connected.
  connecting_ = false;
  setConnected(true);
  refreshParticipants();
  // Comes after setConnected, because an answer that finds connected_ false is dropped.
  loadLobby();
  co_return true;
}

void CallLiveKitController::setConnected(bool connected) {
  if (connected_ == connected) return;
  connected_ = connected;
  emit stateChanged();
  markAnswered();
}

// Needs both halves, a connected room and an active call, and they come in either order: a joiner
// finds the call active, a caller waits in the room for the answer. It is therefore called after
// each of the two changes, and answered_ lets it through once.
void CallLiveKitController::markAnswered() {
  if (answered_ || !connected_ || !call_ || call_->status != CallStatus::active) return;
  answered_ = true;
  CallKitService::instance().setConnected(call_->id);
  setSpeaker(speakerPreferred_, speakerForced_);
}

// The preference is stored only after the hardware took it, so markAnswered applies a setting that
// has worked before. Force counts only together with on.
void CallLiveKitController::setSpeaker(bool on, bool force) {
  const auto applied = live_kit::Hardware::instance().setSpeakerphoneOn(on, on && force);
  if (!applied) {
    consoleLog(QStringLiteral("Call: speaker ") +
               (on ? QStringLiteral("on") : QStringLiteral("off")) + QStringLiteral(" failed ") +
               applied.error());
    return;
  }
  speakerPreferred_ = on;
  speakerForced_ = on && force;
}

// There are three cases. A connected call is hung up; a connect that has a room is cut short; a
// connect still at its permissions, its request or its encryption only finds the flag set and
// stops at its next check.
QCoro::Task<void> CallLiveKitController::abandon() {
  abandoned_ = true;
  if (connected_) {
    co_await hangUp();
  } else if (connecting_ && room_) {
    // A join or publish under way ends now rather than when it would have finished; the connect
    // then takes the abandon path, which hangs up.
    room_->disconnect();
  }
}

QCoro::Task<void> CallLiveKitController::hangUp() {
  QPointer<CallLiveKitController> self(this);
  // A connect under way gives up when it next looks (and hangs up in turn, which ends here).
  abandoned_ = true;
  // The member's end hangs up, and so does the controller's own close that follows it, or a
  // connect that the first hang-up cut short: the call is left once, and the second waits for the
  // first one's own end (never for every road to close: the waiting one may be inside a road).
  if (hangingUp_) {
    co_await qCoro(this, &CallLiveKitController::hangUpEnded);
    co_return;
  }
  const Road road(this);
  // Copied now, as call_ may be replaced during the awaits below.
  const QString id = callId();
  hangingUp_ = true;
  // Taken before the room goes quiet: the member's services may end meanwhile, and the leave still
  // goes out through the ones it was begun with.
  const bool leaves = !id.isEmpty() && !companion_ && id != leftCallId_;
  // Noted before the first await, so that a second hang-up for the same call does not send another
  // leave.
  if (leaves) leftCallId_ = id;
  const auto leave = leaves ? locator().get<LeaveCallUseCase>() : nullptr;
  co_await disconnectRoom();
  if (!self) co_return;
  if (leave) {
    // A failed leave is only logged: the room is already closed on this side, and the member has
    // gone either way.
    const Either<void> left = co_await leave->call(id);
    if (!self) co_return;
    if (!left) consoleLog(QStringLiteral("Call: leave failed ") + failureLogText(left.error()));
  }
  // Cleared before the signal, so that a waiter resumed by it no longer finds a hang-up under way.
  hangingUp_ = false;
  emit hangUpEnded();
}

// Takes the room down and resets what was drawn from it, without telling the service. It may be
// entered again while it waits, for instance by a hang-up and the room's own end: the first entry
// has moved room_ out, so the second finds no room and only repeats the resets.
QCoro::Task<void> CallLiveKitController::disconnectRoom() {
  std::unique_ptr<live_kit::Room> room = std::move(room_);
  // The call's key goes with the room that used it.
  e2ee_.reset();
  QPointer<CallLiveKitController> self(this);
  // The room is quiet before anything else is taken apart, and the page keeps its last state until
  // then.
  if (room) co_await room->silence();
  if (!self) co_return;
  // Read after the wait and cleared at once, so that of two overlapping runs only the first
  // reports the change.
  const bool wasConnected = connected_;
  connected_ = false;
  subscribedVideos_.clear();
  screenSharing_ = false;
  sharedSourceName_.clear();
  sharedSourceIsWindow_ = false;
  const auto transcription = transcriptionState();
  transcriberPresent_ = false;
  transcriptionOverride_.reset();
  transcriptionTimer_.stop();
  transcriptionMine_ = false;
  publishTranscription(transcription);
  participants_.clear();
  lobbyEvents_.reset();
  setLobby({});
  // room_ is empty by now, so no track is wanted and all the renderers are released while the room
  // they drew from still exists.
  syncRenderers();
  if (wasConnected) emit stateChanged();
  emit participantsChanged();
  if (call_ && !call_->id.isEmpty()) CallKitService::instance().end(call_->id);
  if (room) {
    // Cut before the disconnect below, whose signal would otherwise lead through
    // onRoomDisconnected back into this method.
    QObject::disconnect(room.get(), nullptr, this, nullptr);
    room->disconnect();
    // The room may be the one reporting its end right now: it goes once its signal returned.
    room.release()->deleteLater();
  }
}

// Handles an end that came from the room, so no leave is sent. A duplicate identity means that the
// same member joined from elsewhere; leaving would then concern the device that goes on with the
// call.
void CallLiveKitController::onRoomDisconnected(livekit::DisconnectReason reason) {
  consoleLog(QStringLiteral("Call: room disconnected %1").arg(int(reason)));
  if (reason == livekit::DUPLICATE_IDENTITY)
    AppRouter::showSnackBar(QStringLiteral("call_moved_to_another_device"), true);
  detachLogged(disconnectRoom(), "ending the room");
}

// The flag follows the room and changes only once the room has switched. Without a room just the
// flag flips, and a connect that succeeds later sets it anew from microphoneAtJoin_.
QCoro::Task<void> CallLiveKitController::toggleMicrophone() {
  if (companion_) co_return;
  const bool wanted = !microphoneOn_;
  if (room_) {
    QPointer<CallLiveKitController> self(this);
    const auto done = co_await room_->setMicrophoneEnabled(wanted);
    if (!self) co_return;
    if (!done) {
      consoleLog(QStringLiteral("Call: microphone %1 failed ")
                     .arg(wanted ? QStringLiteral("on") : QStringLiteral("off")) +
                 done.error());
      co_return;
    }
  }
  microphoneOn_ = wanted;
  emit stateChanged();
  refreshParticipants();
  if (call_) CallKitService::instance().setMuted(call_->id, !wanted);
}

QCoro::Task<void> CallLiveKitController::toggleCamera() {
  const bool wanted = !cameraOn_;
  QPointer<CallLiveKitController> self(this);
  // Only switching on asks for the permission; switching off must work without one.
  if (wanted && !co_await askPermission(Permission::camera)) co_return;
  if (!self) co_return;
  if (co_await setCamera(wanted) && self) {
    cameraOn_ = wanted;
    emit stateChanged();
    refreshParticipants();
  }
}

QCoro::Task<void> CallLiveKitController::toggleScreenShare(std::optional<QString> desktopSourceId) {
  const bool wanted = !screenSharing_;
  if (room_) {
    QPointer<CallLiveKitController> self(this);
    const auto done = co_await room_->setScreenShareEnabled(wanted, desktopSourceId);
    if (!self) co_return;
    if (!done)
      consoleLog(QStringLiteral("Call: screen share %1 failed ")
                     .arg(wanted ? QStringLiteral("on") : QStringLiteral("off")) +
                 done.error());
  }
  // screenSharing_ is not set in this method. The refresh derives it from the published tracks, so
  // a share that failed or was cancelled leaves it off.
  refreshParticipants();
}

// Without a room there is nothing to switch and the answer is true, so toggleCamera can still flip
// its flag. Only a failure to switch on is signalled as an unavailable camera.
QCoro::Task<bool> CallLiveKitController::setCamera(bool on) {
  if (!room_) co_return true;
  QPointer<CallLiveKitController> self(this);
  const auto done = co_await room_->setCameraEnabled(on);
  if (!self) co_return false;
  if (!done) {
    consoleLog(QStringLiteral("Call: camera %1 failed ")
                   .arg(on ? QStringLiteral("on") : QStringLiteral("off")) +
               done.error());
    if (on) emit cameraUnavailable();
    co_return false;
  }
  co_return true;
}

void CallLiveKitController::refreshDevices() {
  detachLogged(
      [](QPointer<CallLiveKitController> self) -> QCoro::Task<void> {
        const auto devices = co_await live_kit::MediaDevices::enumerate();
        // The list may come after the close, when nobody draws the menus any more.
        if (!self || self->isClosed()) co_return;
        if (!devices) {
          consoleLog(QStringLiteral("Call: listing audio devices failed ") + devices.error());
          co_return;
        }
        self->applyDevices(*devices);
      }(this),
      "listing audio devices");
}

void CallLiveKitController::applyDevices(const QList<MediaDeviceInfo>& devices) {
  QList<MediaDevice> inputs;
  QList<MediaDevice> outputs;
  for (const MediaDeviceInfo& d : devices) {
    const MediaDevice device{d.deviceId, d.label, d.kind};
    if (d.kind == QLatin1String("audioinput")) inputs.append(device);
    if (d.kind == QLatin1String("audiooutput")) outputs.append(device);
  }
  // The pick has to come before the thinning: distinctByName keeps the chosen one among devices of
  // equal name, so it needs the final id. When the chosen device was unplugged, the tick moves to
  // the first one left. Kinds other than audio input and output are passed over.
  microphoneId_ = pickDevice(inputs, microphoneId_.value_or(QString()));
  microphones_ = distinctByName(inputs, microphoneId_.value_or(QString()));
  speakerId_ = pickDevice(outputs, speakerId_.value_or(QString()));
  speakers_ = distinctByName(outputs, speakerId_.value_or(QString()));
  emit devicesChanged();
}

QCoro::Task<void> CallLiveKitController::selectMicrophone(MediaDevice device) {
  return selectDevice(std::move(device), false);
}

QCoro::Task<void> CallLiveKitController::selectSpeaker(MediaDevice device) {
  return selectDevice(std::move(device), true);
}

// During a call the new id is stored only after the platform switched, so the tick shows what is
// in use. Without a room the choice is just remembered.
QCoro::Task<void> CallLiveKitController::selectDevice(MediaDevice device, bool output) {
  if (room_) {
    QPointer<CallLiveKitController> self(this);
    std::optional<QString> failed;
    if (output) {
      const auto chosen = co_await Helper::selectAudioOutput(device.deviceId);
      if (!chosen) failed = chosen.error();
    } else {
      const auto chosen = co_await MediaDeviceNative::selectAudioInput(device.deviceId);
      if (!chosen) failed = chosen.error();
    }
    if (!self) co_return;
    if (failed) {
      consoleLog((output ? QStringLiteral("Call: picking the speaker failed ")
                         : QStringLiteral("Call: picking the microphone failed ")) +
                 *failed);
      // The old microphone goes on and stays ticked; the member hears why nothing changed.
      if (!output) AppRouter::showSnackBar(QStringLiteral("call_microphone_unavailable"), true);
      co_return;
    }
  }
  (output ? speakerId_ : microphoneId_) = device.deviceId;
  emit devicesChanged();
}

// The answer holds the call with the invited people in it, and it replaces call_, so they show as
// ringing without waiting for an event. Nothing is returned without a call or after a failure,
// whose code is then in errorCode_.
QCoro::Task<std::optional<CallInviteEntity>> CallLiveKitController::invite(QStringList ssoIds) {
  if (!call_) co_return std::nullopt;
  errorCode_.reset();
  QPointer<CallLiveKitController> self(this);
  const auto useCase = locator().get<InviteToCallUseCase>();
  const InviteToCallUseCaseParams params{call_->id, ssoIds};
  const Either<CallInviteEntity> invited = co_await useCase->call(params);
  if (!self) co_return std::nullopt;
  if (!invited) {
    errorCode_ = callFailureCode(invited.error());
    emit stateChanged();
    co_return std::nullopt;
  }
  call_ = invited->call;
  emit callChanged();
  refreshParticipants();
  co_return *invited;
}

// Rebuilds the whole list from the room at each change instead of patching it, so a missed signal
// is made good by the next one. Without a room, or with a disconnected one, the list is empty. The
// local participant always goes in first, which the sharing check below and nameOf rely on.
void CallLiveKitController::refreshParticipants() {
  QList<CallParticipant> list;
  bool transcriber = false;
  QString sharedName;
  bool sharedWindow = false;
  if (room_ && room_->state() != live_kit::Room::State::disconnected) {
    const auto& local = room_->localParticipant();
    CallParticipant me{local.sid, local.identity,   local.name,       true,
                       false,     local.attributes, local.audioLevel, local.speaking};
    for (const auto& t : room_->localTracks()) {
      if (t.source == livekit::MICROPHONE) me.microphoneMuted = t.muted;
      // A shared screen is shown before the camera.
      const bool screen = t.source == livekit::SCREEN_SHARE;
      // Works in either order of the tracks: a camera is taken only while no track is chosen, a
      // screen replaces whatever was. A muted track does not count as video.
      if ((t.source == livekit::CAMERA || screen) && !t.muted &&
          (me.videoTrackSid.isEmpty() || screen)) {
        me.hasVideo = true;
        me.videoTrackSid = t.sid;
      }
      if (screen && !t.muted) {
        me.hasScreenShare = true;
        // A track the capture could not name goes by its id, which means nothing to a person.
        if (t.track.label != t.track.id) sharedName = t.track.label;
        sharedWindow = t.track.settings.value(QStringLiteral("displaySurface")).toString() ==
                       QLatin1String("window");
      }
    }
    // Without an id from the server the local side has not joined yet and gets no row.
    if (!local.sid.isEmpty()) list.append(me);
    for (const auto& r : room_->remoteParticipants()) {
      CallParticipant p{r.sid,       r.identity,   r.name,       false,
                        r.isAgent(), r.attributes, r.audioLevel, r.speaking};
      for (const auto& t : r.tracks) {
        if (t.source == livekit::MICROPHONE) p.microphoneMuted = t.muted;
        // A remote video counts only once its stream is here; until then the participant is drawn
        // without a picture.
        const bool shown = t.type == livekit::VIDEO && !t.muted && t.stream;
        if (shown && t.source == livekit::SCREEN_SHARE) p.hasScreenShare = true;
        if (shown && (p.videoTrackSid.isEmpty() || t.source == livekit::SCREEN_SHARE)) {
          p.hasVideo = true;
          p.videoTrackSid = t.sid;
        }
      }
      if (isScribe(p)) {
        transcriber = true;
        continue;
      }
      list.append(p);
    }
  }
  const bool sharing = !list.isEmpty() && list.first().isLocal && list.first().hasScreenShare;
  participants_ = list;
  const auto before = transcriptionState();
  transcriberPresent_ = transcriber;
  // The room caught up with the service's word: it is the judge again.
  if (transcriptionOverride_ == transcriberPresent_) {
    transcriptionOverride_.reset();
    transcriptionTimer_.stop();
  }
  // Once the transcription is off, the right to stop it lapses; the next one may be somebody
  // else's.
  if (!transcriptionOn()) transcriptionMine_ = false;
  publishTranscription(before);
  screenSharing_ = sharing;
  sharedSourceName_ = sharing ? sharedName : QString();
  sharedSourceIsWindow_ = sharing && sharedWindow;
  syncRenderers();
  // A video that just arrived is switched off until a view shows it.
  if (room_ && !viewportTimer_.isActive()) viewportTimer_.start();
  emit participantsChanged();
}

// Compares the tracks that have video now with the renderers held, by track id. Only the
// differences are acted on, so a picture that is already running does not start over at each
// refresh.
void CallLiveKitController::syncRenderers() {
  QHash<QString, MediaStreamNative> wanted;
  if (room_) {
    for (const auto& t : room_->localTracks())
      if (t.type == livekit::VIDEO) wanted.insert(t.sid, t.stream);
    for (const auto& r : room_->remoteParticipants())
      for (const auto& t : r.tracks)
        if (t.type == livekit::VIDEO && t.stream) wanted.insert(t.sid, *t.stream);
  }
  // The loop moves on by hand because erase already returns the next entry; a step in the loop's
  // head would skip one.
  for (auto it = renderers_.begin(); it != renderers_.end();) {
    if (wanted.contains(it.key())) {
      ++it;
      continue;
    }
    releaseVideoRenderer(it.value());
    it = renderers_.erase(it);
  }
  for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
    if (renderers_.contains(it.key())) continue;
    renderers_.insert(it.key(), startVideoRenderer(it.value(), this,
                                                   QStringLiteral("Call: a video view failed ")));
  }
}

// Null for a track that syncRenderers has not started a renderer for, or has already released.
RTCVideoRenderer* CallLiveKitController::videoRenderer(const QString& trackSid) {
  return renderers_.value(trackSid, nullptr);
}

// The member's own other device comes first, told by an equal sso id behind a different identity.
// Next comes the name the service has for the member, and the room's own name is the last resort,
// for people who are not among the call's members.
QString CallLiveKitController::nameOf(const CallParticipant& p) const {
  const QString sso = live_kit::ssoIdOf(p.identity);
  if (!p.isLocal && !participants_.isEmpty() && participants_.first().isLocal &&
      live_kit::ssoIdOf(participants_.first().identity) == sso)
    return ::tr(QStringLiteral("call_you_other_device"));
  if (call_)
    if (const auto member = call_->participant(sso)) {
      QString name = member->user.name();
      if (!name.isEmpty()) return name;
    }
  return p.name;
}

QVariantList CallLiveKitController::participantRows() const {
  QVariantList rows;
  for (const auto& p : participants_)
    rows.append(QVariantMap{{"sid", p.sid},
                            {"identity", p.identity},
                            {"name", p.isLocal ? ::tr(QStringLiteral("call_you")) : nameOf(p)},
                            {"isLocal", p.isLocal},
                            {"speaking", p.speaking},
                            {"audioLevel", p.audioLevel},
                            {"muted", p.microphoneMuted},
                            {"hasVideo", p.hasVideo},
                            {"hasScreenShare", p.hasScreenShare},
                            {"videoTrackSid", p.videoTrackSid}});
  return rows;
}

// Lists the people still being called while others already talk; as long as the call itself rings
// the list stays empty. The service's state may lag behind the room, so anyone already in the room
// is left out even when still marked as ringing.
QList<CallParticipantEntity> CallLiveKitController::ringingParticipants() const {
  QList<CallParticipantEntity> out;
  if (!call_ || call_->status != CallStatus::active) return out;
  QSet<QString> inRoom;
  for (const auto& p : participants_) inRoom.insert(live_kit::ssoIdOf(p.identity));
  for (const auto& member : call_->participants)
    if (member.state == CallParticipantState::ringing && !inRoom.contains(member.user.ssoId))
      out.append(member);
  return out;
}

QVariantList CallLiveKitController::ringingRows() const {
  QVariantList rows;
  for (const auto& member : ringingParticipants()) rows.append(userRow(member.user));
  return rows;
}

// Counts people and not devices: a member on a laptop and a phone plus one other make three rows
// but two people, and callStatusText shows the number only above two.
int CallLiveKitController::peopleCount() const {
  QSet<QString> people;
  for (const auto& p : participants_) people.insert(live_kit::ssoIdOf(p.identity));
  return int(people.size());
}

// The loudest participant, the local one included; 0 in an empty room.
double CallLiveKitController::voiceLevel() const {
  double level = 0;
  for (const auto& p : participants_) level = std::max(level, double(p.audioLevel));
  return level;
}

// Taken from the service's member list and not from the room, so people who are being called and
// have not joined yet are in it. Members in another state are left out.
QSet<QString> CallLiveKitController::inCallSsoIds() const {
  QSet<QString> ids;
  if (!call_) return ids;
  for (const auto& member : call_->participants)
    if (member.state == CallParticipantState::joined ||
        member.state == CallParticipantState::ringing)
      ids.insert(member.user.ssoId);
  return ids;
}

namespace {
QVariantList deviceRows(const QList<MediaDevice>& devices) {
  QVariantList rows;
  for (const auto& d : devices)
    rows.append(QVariantMap{{"deviceId", d.deviceId}, {"label", d.label}});
  return rows;
}

// QML knows only the id, so the whole device is looked up in the list behind the menu; an id that
// has gone from it does nothing. The task gets its own copy of the device, since applyDevices may
// replace the list while it runs.
void selectFromUi(const QList<MediaDevice>& devices, const QString& deviceId,
                  const std::function<QCoro::Task<void>(MediaDevice)>& select, const char* what) {
  for (const auto& d : devices)
    if (d.deviceId == deviceId) detachLogged(select(d), what);
}
}  // namespace

QVariantList CallLiveKitController::microphoneRows() const { return deviceRows(microphones_); }
QVariantList CallLiveKitController::speakerRows() const { return deviceRows(speakers_); }

// QML cannot await a task, so this and the switches below let it run detached, with a label that
// names it in the log.
void CallLiveKitController::toggleMicrophoneFromUi() {
  detachLogged(toggleMicrophone(), "the microphone switch");
}
void CallLiveKitController::toggleCameraFromUi() {
  detachLogged(toggleCamera(), "the camera switch");
}
void CallLiveKitController::shareScreenFromUi() {
  detachLogged(shareScreen(this), "the screen share switch");
}
void CallLiveKitController::hangUpFromUi() { detachLogged(hangUp(), "the hang-up"); }
void CallLiveKitController::selectMicrophoneFromUi(const QString& deviceId) {
  selectFromUi(
      microphones_, deviceId, [this](MediaDevice d) { return selectMicrophone(std::move(d)); },
      "picking the microphone");
}
void CallLiveKitController::selectSpeakerFromUi(const QString& deviceId) {
  selectFromUi(
      speakers_, deviceId, [this](MediaDevice d) { return selectSpeaker(std::move(d)); },
      "picking the speaker");
}

}  // namespace calls

#include "moc_call_live_kit_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
