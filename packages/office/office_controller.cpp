/*
 * Keeps a snapshot of an office lobby, follows that office's realtime channel and turns the page's
 * actions into use case calls. load() runs one read at a time and holds channel events back until
 * its answer is stored; onRealtime() then applies them, resolving the member's own knock or asking
 * for another read. State changes are announced through changed(), which refills the row models.
 * Entering a room goes through OfficeRoomCalls, and a watched call that drops leads back to the
 * member's own office. Coroutines check a QPointer after a wait before they touch the controller
 * again.
 */
#include "office_controller.h"

#include "call/active_call.h"
#include "call/calls_app_router.h"
#include "common/detached_task.h"
#include "common/domain_resources/member_lifetime.h"
#include "common/logger.h"
#include "desktop/app_router.h"
#include "office_knocks.h"
#include "office_layout.h"
#include "office_rows.h"
#include "realtime/realtime_usecases.h"

#include <qcoro/qcorotimer.h>
#include <QTimer>

using namespace std::chrono_literals;

OfficeRoomCalls& OfficeRoomCalls::current() {
  static OfficeRoomCalls calls = [] {
    OfficeRoomCalls c;
    c.open = [](Join join, FailureText text, QString title, bool video) {
      return calls::CallsAppRouter::openRoomCall(std::move(join), std::move(text), std::move(title),
                                                 video);
    };
    c.active = [] { return calls::ActiveCalls::instance().controller(); };
    c.connectResult = []() -> QCoro::Task<std::optional<bool>> {
      const auto call = calls::ActiveCalls::instance().current();
      if (!call || !call->connection) co_return std::nullopt;
      // The connection is copied into the coroutine frame, so the wait doesn't depend on which
      // call is current later. enterRoomCallTask() counts the empty result, for no call or no
      // connection, as not connected.
      const auto connection = call->connection;
      co_return co_await connection->wait();
    };
    return c;
  }();
  return calls;
}

std::optional<QString> officeJoinFailureText(const std::optional<QString>& code,
                                             const QString& title) {
  if (!code) return std::nullopt;
  if (*code == QLatin1String("knock_first"))
    return title + QStringLiteral("'s door is closed. Knock to enter.");
  if (*code == QLatin1String("door_dnd"))
    return title + QStringLiteral(" doesn't want to be disturbed");
  if (*code == QLatin1String("room_full")) return title + QStringLiteral(" is full");
  if (*code == QLatin1String("call_full"))
    return QStringLiteral("The call in ") + title + QStringLiteral(" is full");
  // This code comes from joinForCall(), not from a failed request: the join worked but brought no
  // session, so the text says the member is seated.
  if (*code == QLatin1String("room_seated"))
    return QStringLiteral("You're in ") + title +
           QStringLiteral(". The call starts once someone joins you.");
  return std::nullopt;
}

OfficeController::OfficeController(ServiceLocator* locator, QObject* parent)
    : BaseGetXController(parent), locator_(locator) {
  // The row models are refilled only here, so code that alters the lobby, the knock or the entered
  // room has to emit changed() afterwards or the cards keep their old rows.
  connect(this, &OfficeController::changed, this, [this] {
    roomCards_->setRows(roomRows());
    officeCards_->setRows(officeRows());
    floorCards_->setRows(floorRows());
  });
}

OfficeController::~OfficeController() = default;

OfficeController* OfficeController::found() {
  return ControllerRegistry::instance().find<OfficeController>(QString::fromLatin1(tag)).get();
}

ServiceLocator& OfficeController::services() const { return locator_ ? *locator_ : getIt(); }

void OfficeController::say(const QString& text, bool error) {
  if (AppRouter::hasNavigationContext()) AppRouter::showSnackBar(text, error);
}

// Stores a lobby that came with another request's answer, without touching loading_ or the held
// events. The office id is copied out first because the lobby is moved away before follow() needs
// it.
void OfficeController::setLobby(OfficeLobbyEntity lobby, quint64 generation) {
  if (generation != MemberLifetime::instance().generation()) return;
  const QString officeId = lobby.officeId;
  lobby_ = std::move(lobby);
  lobbyGeneration_ = generation;
  follow(officeId);
  emit changed();
  OfficeKnocks::lobbyRead(*lobby_);
}

const OfficeLobbyEntity* OfficeController::currentLobby() const {
  if (!lobby_ || lobbyGeneration_ != MemberLifetime::instance().generation()) return nullptr;
  return &*lobby_;
}

// ---- derived values ----

int OfficeController::onlineCount() const {
  if (!lobby_) return 0;
  return int(
      std::count_if(lobby_->offices.begin(), lobby_->offices.end(),
                    [](const OfficeEntity& o) { return o.status != OfficeStatus::offline; }));
}

int OfficeController::offlineCount() const {
  return lobby_ ? int(lobby_->offices.size()) - onlineCount() : 0;
}

QString OfficeController::presenceSummary() const {
  if (!lobby_) return {};
  return QString::number(onlineCount()) + QStringLiteral(" of ") +
         QString::number(lobby_->offices.size()) + QStringLiteral(" online");
}

// A room being entered wins over the lobby, which may not list the member there until the next
// read. Otherwise the member is looked up by id among the people present, and the first room that
// lists them counts.
std::optional<QString> OfficeController::hereRoomId() const {
  if (enteredRoomId_) return enteredRoomId_;
  if (!me_ || !lobby_) return std::nullopt;
  for (const auto& room : lobby_->rooms)
    for (const auto& person : room.present)
      if (person.id == me_->id) return room.id;
  return std::nullopt;
}

int OfficeController::selectedSpace() const {
  if (!lobby_) return -1;
  for (int i = 0; i < lobby_->spaces.size(); ++i)
    if (lobby_->spaces[i].id == lobby_->officeId) return i;
  return -1;
}

QList<OfficeSpaceEntity> OfficeController::spaces() const {
  return lobby_ ? lobby_->spaces : QList<OfficeSpaceEntity>();
}

QStringList OfficeController::spaceNames() const {
  QStringList names;
  for (const auto& space : spaces()) names << space.name;
  return names;
}

QString OfficeController::officeTitle() const {
  const QString name = lobby_ ? lobby_->officeName.trimmed() : QString();
  return name.isEmpty() ? QStringLiteral("Office") : name;
}

// ---- lifecycle ----

void OfficeController::onInit() {
  BaseGetXController::onInit();
  if (services().isRegistered<StreamRealtimeEventsUseCase>()) {
    QPointer<OfficeController> self(this);
    // Events are offered to catchUp_ and not handled directly, so those that arrive during a read
    // reach onRealtime() after it. The QPointer covers a callback that comes once the controller
    // is gone.
    realtime_ = services().get<StreamRealtimeEventsUseCase>()->call().listen(
        [self](const RealtimeEvent& event) {
          if (self) self->catchUp_.offer(event);
        });
  }
  if (services().isRegistered<WhenSubscribedUseCase>()) {
    // The lobby was read without its channel (the connection was not up): once the server
    // follows the channel, the lobby is read again, and what the channel brings waits for it.
    QPointer<OfficeController> self(this);
    late_ = services().get<WhenSubscribedUseCase>()->late().listen(
        [self](const RealtimeSubscribedLate& late) {
          if (!self || !self->subscribedOfficeId_ ||
              late.channel != QStringLiteral("office:") + *self->subscribedOfficeId_)
            return;
          // load() returns at once while a read is running, so calling it here would lose the
          // request; the flag makes the running read start another when it ends.
          if (self->loading_) {
            self->readAgain_ = true;
            return;
          }
          detachLogged(self->load(), "reading the lobby again once its channel came");
        });
  }
  detachLogged(load(), "loading the office");
}

// Cancels the event sources first, then drops what they had queued. The channel and the member's
// pending knock are given up through detached requests, which don't hold up closing.
void OfficeController::onClose() {
  realtime_.cancel();
  late_.cancel();
  readAgain_ = false;
  catchUp_.reset();
  reloadTimer_.reset();
  if (subscribedOfficeId_ && services().isRegistered<UnsubscribeOfficeUseCase>())
    detachLogged(services().get<UnsubscribeOfficeUseCase>()->call(*subscribedOfficeId_),
                 "leaving the office channel");
  subscribedOfficeId_.reset();
  disconnect(callWorker_);
  if (myKnock_)
    detachLogged(services().get<CancelKnockUseCase>()->call(*std::exchange(myKnock_, {})),
                 "withdrawing the member's knock");
  BaseGetXController::onClose();
}

void OfficeController::onNewEvent(const EventViewModel& event) {
  if (event.tag == QLatin1String("organizationChanged")) {
    detachLogged(organizationChanged(), "reloading the office for the new organisation");
  } else if (event.tag == QLatin1String("logout")) {
    services().get<GetOfficeLobbyUseCase>()->reset();
  }
}

QCoro::Task<void> OfficeController::organizationChanged() {
  QPointer<OfficeController> self(this);
  // What the old organisation's channels brought is not the new one's to apply.
  catchUp_.reset();
  readAgain_ = false;
  // A read still running would store the old organisation's lobby when it ends, so the state is
  // cleared only after it has finished. readAgain_ is cleared before the wait so that an earlier
  // request doesn't make that read start another one.
  co_await waitForLoad();
  if (!self) co_return;
  services().get<GetOfficeLobbyUseCase>()->reset();
  floorId_.reset();
  lobby_.reset();
  myKnock_.reset();
  emit changed();
  co_await load();
}

// ---- loading ----

QCoro::Task<void> OfficeController::load(std::optional<QString> officeId) {
  // A call made during a read returns without reading, so callers that need a fresh answer go
  // through waitForLoad() or readAgain_. No co_await stands between this check and setting the
  // flag, so two calls can't both pass.
  if (loading_) co_return;
  QPointer<OfficeController> self(this);
  loading_ = true;
  failed_ = false;
  emit changed();
  // A read asked before the member's end (an organisation switch) answers for the old member.
  const quint64 generation = MemberLifetime::instance().generation();
  // Channel events are held from here until release(), so news that arrives after the request is
  // applied on top of the answer and not overwritten by it.
  const RealtimeCatchUp::Read held = catchUp_.hold();
  // The read again below asks exactly what this one asked, whatever floor is picked meanwhile.
  auto read = [useCase = services().get<GetOfficeLobbyUseCase>(), officeId, floorId = floorId_] {
    return officeId ? useCase->ofOffice(*officeId) : useCase->call(floorId);
  };
  std::optional<Either<OfficeLobbyEntity>> loaded = co_await read();
  if (!self) co_return;
  // follow() stands before the registration check because it must run for a successful read either
  // way. It returns true only for a newly followed office: with the use case registered, the first
  // load of office A reads twice and the next load of A reads once.
  if (*loaded && follow((*loaded)->officeId) && services().isRegistered<WhenSubscribedUseCase>()) {
    // This lobby was read before its office's channel was followed: a knock made between the
    // two is in neither. Once the server follows the channel the lobby is read again, and what
    // the channel brings meanwhile waits for that answer.
    co_await services().get<WhenSubscribedUseCase>()->office((*loaded)->officeId);
    if (!self) co_return;
    auto again = co_await read();
    if (!self) co_return;
    // A failed second read leaves the first answer in use, so a lobby that was read isn't turned
    // into an error.
    if (again) loaded = std::move(again);
  }
  const Either<OfficeLobbyEntity>& result = *loaded;
  if (!result) {
    if (!lobby_) failed_ = true;
  } else {
    if (const OfficeEntity* mine = result->myOffice(); mine && mine->occupant) me_ = mine->occupant;
    lobby_ = *result;
    // The generation from before the request is stored, not the present one: if it went from 4 to
    // 5 during the read, currentLobby() compares 4 with 5 and returns null.
    lobbyGeneration_ = generation;
    follow(lobby_->officeId);
  }
  // loading_ has to be false before release(), because the events let go there may call load(),
  // which would return at once with the flag still set.
  loading_ = false;
  emit changed();
  if (const OfficeLobbyEntity* lobby = currentLobby(); result && lobby)
    OfficeKnocks::lobbyRead(*lobby);
  catchUp_.release(held);
  // The channel came while this read ran, after the read had gone out without it.
  if (std::exchange(readAgain_, false)) co_await load();
}

// Keeps at most one office subscribed, asking to leave the old channel before joining the next. An
// empty id or the office already followed changes nothing and returns false.
bool OfficeController::follow(const QString& officeId) {
  if (officeId.isEmpty() || subscribedOfficeId_ == officeId) return false;
  if (subscribedOfficeId_ && services().isRegistered<UnsubscribeOfficeUseCase>())
    detachLogged(services().get<UnsubscribeOfficeUseCase>()->call(*subscribedOfficeId_),
                 "leaving the office channel");
  subscribedOfficeId_ = officeId;
  if (services().isRegistered<SubscribeOfficeUseCase>())
    services().get<SubscribeOfficeUseCase>()->call(officeId);
  return true;
}

// Polls in one-shot waits of 50 ms: a read that ends after 120 ms is noticed at about 150 ms.
// loading_ is tested again after each wait, since another caller may have started a new read in
// between.
QCoro::Task<void> OfficeController::waitForLoad() {
  QPointer<OfficeController> self(this);
  while (self && self->loading_) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(50);
    co_await timer;
  }
}

QCoro::Task<void> OfficeController::showFloor(QString floorId) {
  if (floorId_ == floorId) co_return;
  QPointer<OfficeController> self(this);
  // The choice is stored before the wait and load() takes it when it starts, so of two quick picks
  // the later one is what ends up being read.
  floorId_ = floorId;
  co_await waitForLoad();
  if (self) co_await load();
}

QCoro::Task<void> OfficeController::pickSpace(int index) {
  const QList<OfficeSpaceEntity> all = spaces();
  // spaces() is empty without a lobby, so the range test also keeps lobby_ from being dereferenced
  // when there is none.
  if (index < 0 || index >= all.size() || all[index].id == lobby_->officeId) co_return;
  QPointer<OfficeController> self(this);
  const QString officeId = all[index].id;
  floorId_.reset();
  co_await waitForLoad();
  if (self) co_await load(officeId);
}

// ---- realtime ----

void OfficeController::onRealtime(const RealtimeEvent& event) {
  const auto knock = services().get<ParseKnockEventUseCase>()->call(event.body);
  if (!knock) {
    const auto name = event.body.find("event");
    if (name == event.body.end() || !name->is_string()) return;
    const QString text = fromStd(name->get<std::string>());
    if (text != QLatin1String("presence.changed") && !text.startsWith(QLatin1String("office.")))
      return;
    QPointer<OfficeController> self(this);
    // Storing a new timer replaces the pending one, so a burst ends in a single reload: events at
    // 0, 0.4 and 0.8 s lead to one at about 1.8 s.
    reloadTimer_ = Clock::current().start(1s, false, [self] {
      if (self) detachLogged(self->load(), "reloading the office");
    });
    return;
  }
  if (!myKnock_ || knock->knock.id != myKnock_->id) {
    detachLogged(load(), "reloading the office after a knock");
    return;
  }
  if (knock->knock.state == OfficeKnockState::waiting) return;
  myKnock_.reset();
  emit changed();
  // The door may be missing from the lobby on show, for instance when that shows another floor,
  // hence the neutral name.
  const OfficeEntity* door = lobby_ ? lobby_->office(knock->knock.roomId) : nullptr;
  const QString name = door ? door->title : QStringLiteral("the room");
  switch (knock->knock.state) {
    case OfficeKnockState::admitted:
      enterRoom(knock->knock.roomId, name);
      break;
    case OfficeKnockState::declined:
      say(name + QStringLiteral(" can't let you in right now"));
      break;
    case OfficeKnockState::cancelled:
      say(QStringLiteral("The door closed"));
      break;
    case OfficeKnockState::expired:
      say(QStringLiteral("No one answered the door"));
      break;
    // The knock ended in a way this program has no words for: it is no longer shown as pending.
    case OfficeKnockState::unknown:
    case OfficeKnockState::waiting:
      break;
  }
}

// ---- knocks ----

QCoro::Task<void> OfficeController::knockOn(OfficeEntity office) {
  QPointer<OfficeController> self(this);
  if (myKnock_) {
    // Knocking again on the same door does nothing, while another door first withdraws the pending
    // knock, because myKnock_ can hold only one.
    if (myKnock_->roomId == office.id) co_return;
    co_await cancelKnock();
    if (!self) co_return;
  }
  // A second tap while the first knock is on its way knocks once.
  if (knocking_) co_return;
  knocking_ = true;
  const auto knock = services().get<KnockUseCase>();
  const Either<OfficeKnockEntity> result = co_await knock->call(office.id);
  if (!self) co_return;
  knocking_ = false;
  if (result) {
    myKnock_ = *result;
    emit changed();
    co_return;
  }
  const std::optional<QString> code = callFailureCode(result.error());
  const QString& title = office.title;
  if (code == QStringLiteral("door_open")) {
    enterRoom(office.id, title);
  } else if (code == QStringLiteral("nobody_online")) {
    say(title + QStringLiteral(" isn't around to let you in. Send them a message instead."), true);
  } else if (code == QStringLiteral("door_dnd")) {
    say(title + QStringLiteral(" doesn't want to be disturbed"), true);
  } else if (code == QStringLiteral("already_knocking")) {
    say(QStringLiteral("You're already knocking on ") + title + QStringLiteral("'s door"));
  } else if (code == QStringLiteral("knock_cooldown")) {
    say(QStringLiteral("Wait a minute before knocking again"), true);
  } else {
    say(QStringLiteral("Couldn't knock"), true);
  }
}

QCoro::Task<void> OfficeController::cancelKnock() {
  if (!myKnock_) co_return;
  // The knock is cleared before the request goes out, so the page updates at once, a second call
  // returns early and the request works on its own copy. A later event for this knock no longer
  // matches myKnock_ and just reloads the lobby.
  const OfficeKnockEntity knock = *std::exchange(myKnock_, {});
  emit changed();
  const auto cancel = services().get<CancelKnockUseCase>();
  co_await cancel->call(knock);
}

QCoro::Task<void> OfficeController::answerKnock(QString roomId, bool admit) {
  QPointer<OfficeController> self(this);
  const auto answer = services().get<AnswerKnockUseCase>();
  const AnswerKnockUseCaseParams params{roomId, admit, std::nullopt};
  const quint64 generation = MemberLifetime::instance().generation();
  const Either<OfficeLobbyEntity> result = co_await answer->call(params);
  if (!self) co_return;
  if (!result) {
    say(QStringLiteral("Couldn't answer the knock"), true);
    co_return;
  }
  setLobby(*result, generation);
  if (admit) enterRoom(roomId, QStringLiteral("Your office"));
}

// ---- rooms and calls ----

namespace {
// The join the call layer runs once it settled the camera: a seated answer (alone in the room, no
// call yet) is handed on as the failure whose text the call layer shows.
QCoro::Task<Either<CallSessionEntity>> joinForCall(std::shared_ptr<JoinRoomUseCase> join,
                                                   QString roomId, std::shared_ptr<bool> seated,
                                                   bool video) {
  const JoinRoomUseCaseParams params{roomId, video};
  const Either<OfficeRoomJoinEntity> joined = co_await join->call(params);
  if (!joined) co_return left(joined.error());
  // An error passes through and a session goes to the call layer. A join without a session sets
  // the flag shared with enterRoomCallTask(), which is how that function tells being seated from a
  // real failure.
  if (joined->session) co_return *joined->session;
  *seated = true;
  co_return left(ServerFailure(Json{{"code", "room_seated"}}, 200));
}
}  // namespace

QCoro::Task<bool> OfficeController::enterRoomCallTask(QString roomId, bool muted, QString title,
                                                      bool video, ServiceLocator* locator) {
  auto seated = std::make_shared<bool>(false);
  ServiceLocator& services = locator ? *locator : getIt();
  auto join = services.get<JoinRoomUseCase>();
  OfficeRoomCalls& calls = OfficeRoomCalls::current();
  OfficeRoomCalls::Join joinFunction = [join, roomId, seated](bool withVideo) {
    return joinForCall(join, roomId, seated, withVideo);
  };
  OfficeRoomCalls::FailureText failureText = [title](const std::optional<QString>& code) {
    return officeJoinFailureText(code, title);
  };
  auto opening = calls.open(std::move(joinFunction), std::move(failureText), title, video);
  co_await std::move(opening);
  auto result = calls.connectResult();
  const std::optional<bool> outcome = co_await std::move(result);
  const bool connected = outcome.value_or(false);
  if (connected && muted) {
    // toggleMicrophone() flips the state, so it is called only while the microphone is on;
    // otherwise a muted entry would switch it on.
    if (auto* controller = calls.active(); controller && controller->microphoneOn()) {
      auto toggle = controller->toggleMicrophone();
      co_await std::move(toggle);
    }
  }
  // Being seated alone counts as entered although no call connected, so enterSpace() keeps the
  // room.
  co_return connected || *seated;
}

void OfficeController::enterRoomCall(const QString& roomId, const QString& title, bool muted,
                                     bool video, ServiceLocator* locator) {
  detachLogged(enterRoomCallTask(roomId, muted, title, video, locator), "entering a room's call");
}

void OfficeController::enterRoom(const QString& roomId, const QString& title) {
  enterRoomCall(roomId, title, !micOn_, cameraOn_, locator_);
  detachLogged(load(), "reloading the office after entering a room");
}

QCoro::Task<void> OfficeController::enterSpace(OfficeRoomEntity room) {
  if (hereRoomId() == room.id) co_return;
  QPointer<OfficeController> self(this);
  // The room is marked as entered before the join, so the page shows it at once. The old call's
  // watch is dropped because opening a new call hangs up the running one, and that must not send
  // the member back to their office.
  enteredRoomId_ = room.id;
  disconnect(callWorker_);
  emit changed();
  const bool entered = co_await enterRoomCallTask(room.id, !micOn_, room.name, cameraOn_, locator_);
  // If the member went elsewhere during the join, enteredRoomId_ belongs to that later action and
  // this one leaves it alone.
  if (!self || enteredRoomId_ != room.id) co_return;
  if (!entered) {
    enteredRoomId_.reset();
    emit changed();
    co_return;
  }
  detachLogged(load(), "reloading the office after entering a room");
  watchCall(room.id);
}

void OfficeController::watchCall(const QString& roomId) {
  calls::CallLiveKitController* call = OfficeRoomCalls::current().active();
  if (!call) return;
  watchedCall_ = call;
  // The lambda keeps its own copy of this state, so only a change from connected to not connected
  // leads home: true, true, false acts once, on the third signal. A call that starts out
  // unconnected can connect first without being taken for a dropped one.
  bool last = call->connected();
  callWorker_ = connect(call, &calls::CallLiveKitController::stateChanged, this,
                        [this, roomId, last]() mutable {
                          if (!watchedCall_) return;
                          const bool now = watchedCall_->connected();
                          if (now == last) return;
                          last = now;
                          if (!now && enteredRoomId_ == roomId)
                            detachLogged(backToMyOffice(), "going back to the member's office");
                        });
}

QCoro::Task<void> OfficeController::backToMyOffice() {
  QPointer<OfficeController> self(this);
  // Dropping the watch and clearing the entered room before the hang-up keeps the resulting
  // disconnect from starting this function again.
  disconnect(callWorker_);
  enteredRoomId_.reset();
  emit changed();
  // Copied by value, since a reload during the hang-up may replace lobby_.
  const std::optional<OfficeEntity> mine =
      lobby_ && lobby_->myOffice() ? std::optional(*lobby_->myOffice()) : std::nullopt;
  if (auto* call = OfficeRoomCalls::current().active()) {
    auto hangUp = call->hangUp();
    co_await std::move(hangUp);
  }
  if (!self) co_return;
  if (mine) {
    const auto join = services().get<JoinRoomUseCase>();
    const JoinRoomUseCaseParams params{mine->id, false};
    const Either<OfficeRoomJoinEntity> joined = co_await join->call(params);
    if (!self) co_return;
    if (!joined)
      consoleLog(QStringLiteral("Office: back to my office failed ") +
                 failureLogText(joined.error()));
  }
  co_await load();
}

// ---- QML ----

void OfficeController::reload() { detachLogged(load(), "loading the office"); }
void OfficeController::openFloor(const QString& floorId) {
  detachLogged(showFloor(floorId), "showing a floor");
}
void OfficeController::openSpace(int index) {
  detachLogged(pickSpace(index), "switching the office");
}
void OfficeController::knock(const QString& officeRoomId) {
  // An id that the lobby on show doesn't hold is ignored. knockOn() takes the office by value, so
  // it keeps its copy if a reload replaces the lobby.
  if (const OfficeEntity* office = lobby_ ? lobby_->office(officeRoomId) : nullptr)
    detachLogged(knockOn(*office), "knocking");
}
void OfficeController::withdrawKnock() { detachLogged(cancelKnock(), "withdrawing a knock"); }
void OfficeController::answer(const QString& officeRoomId, bool admit) {
  detachLogged(answerKnock(officeRoomId, admit), "answering a knock");
}
void OfficeController::enter(const QString& roomId) {
  if (!lobby_) return;
  for (const auto& room : lobby_->rooms)
    if (room.id == roomId) detachLogged(enterSpace(room), "entering a room");
}
void OfficeController::goBack() { detachLogged(backToMyOffice(), "going back"); }

QVariantList OfficeController::roomRows() const {
  if (!lobby_) return {};
  return office_rows::rooms(*lobby_, hereRoomId(), me_);
}
QVariantList OfficeController::officeRows() const {
  if (!lobby_) return {};
  return office_rows::offices(*lobby_, hereRoomId(), myKnock_ ? myKnock_->roomId : QString());
}
QVariantList OfficeController::floorRows() const {
  if (!lobby_) return {};
  return office_rows::floors(*lobby_);
}

// Asking changes the answer: the first active call records the person, and an idle one removes
// them. Active, active, idle, active gives true, false, false, true, so a card should ask once per
// showing and keep the result.
bool OfficeController::presenceRippleDue(const QString& personId, bool idle) {
  if (idle) {
    rippled_.remove(personId);
    return false;
  }
  if (rippled_.contains(personId)) return false;
  rippled_.insert(personId);
  return true;
}

#include "moc_office_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
