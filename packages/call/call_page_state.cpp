/*
 * Runs one call page from open() to close(). open() takes the running call or begins one, then a
 * detached coroutine waits for the connection; a failure ends in fail(), or in offerToJoin() for a
 * companion no longer in the call. leave() only asks the window or route to go, while close(),
 * which the destructor also runs, either keeps a connected call minimised or gives it up. The
 * flags opened_, closed_ and leaving_ keep these steps from running twice. Coroutines that outlive
 * a wait hold the page in a QPointer, because it can be destroyed while they are suspended.
 */
#include "call/call_page_state.h"
#include "call/calls_app_router.h"

#include "common/detached_task.h"
#include "common/logger.h"
#include "conversation/calls/active_call.h"
#include "desktop/app_router.h"
#include "desktop/desktop_permissions.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"
#include "localization/translations.h"
#include "ui_kit/routing/app_popup.h"

#include <qcoro/qcorosignal.h>

#include <QDateTime>
#include <QPointer>

namespace calls {

namespace {
const QString kWindowKey = QStringLiteral("call");

// The leave question of the page (a page already gone lets the window close).
QCoro::Task<bool> askToLeaveOf(QPointer<CallPageState> page) {
  if (!page) co_return true;
  co_return co_await page->askToLeave();
}

// Without a platform instance the microphone counts as granted, so a failed call is worded from
// its error code and not blamed on the microphone.
QCoro::Task<bool> microphoneGranted() {
  PermissionHandlerPlatform* platform = PermissionHandlerPlatform::instance();
  if (!platform) co_return true;
  const PermissionStatus status = co_await platform->checkPermissionStatus(Permission::microphone);
  co_return status == PermissionStatus::granted || status == PermissionStatus::limited;
}
}  // namespace

QString callFailureKey(bool companion, bool microphoneGranted,
                       const CallLiveKitController::FailureText& failureText,
                       const std::optional<QString>& errorCode) {
  // This test comes first: a refused microphone with the code "call_full" gives
  // "call_microphone_required", but a companion with the same input goes on to the code.
  if (!companion && !microphoneGranted) return QStringLiteral("call_microphone_required");
  if (failureText)
    if (const auto own = failureText(errorCode); own && !own->isEmpty()) return *own;
  // These codes double as snack bar keys and are returned unchanged; "not_in_call" is not among
  // them, so it becomes "call_failed" unless failureText words it.
  static const QStringList known{"call_full", "call_not_live", "calls_not_supported",
                                 "calls_unavailable"};
  if (errorCode && known.contains(*errorCode)) return *errorCode;
  return QStringLiteral("call_failed");
}

namespace {
// The refusals the page words itself; any other code gives the fallback.
QString failureKey(const std::optional<QString>& code,
                   std::initializer_list<std::pair<const char*, const char*>> known,
                   const char* fallback) {
  // An absent code equals no entry and so ends at the fallback.
  for (const auto& [from, key] : known)
    if (code == QLatin1String(from)) return QString::fromLatin1(key);
  return QString::fromLatin1(fallback);
}
}  // namespace

QString lobbyFailureKey(const std::optional<QString>& errorCode) {
  return failureKey(errorCode,
                    {{"call_full", "call_full"},
                     {"not_in_call", "call_lobby_not_in_call"},
                     {"call_not_live", "call_not_live"}},
                    "call_lobby_failed");
}

QString inviteFailureKey(const std::optional<QString>& errorCode) {
  // "not_in_call" gets a different key here than in the lobby table, so the two tables can't be
  // merged.
  return failureKey(errorCode,
                    {{"call_full", "call_full"},
                     {"not_in_call", "call_not_in_call"},
                     {"call_not_live", "call_not_live"}},
                    "call_invite_failed");
}

CallPageState::CallPageState(QObject* parent) : QObject(parent) {}

// Covers a page destroyed without close(); after an earlier close(), or with no open(), the call
// returns at once.
CallPageState::~CallPageState() { close(); }

bool CallPageState::canAddPeople() const { return bool(CallPageHooks::callPeoplePicker()); }

void CallPageState::open() {
  if (opened_) return;
  opened_ = true;
  ActiveCalls& calls = ActiveCalls::instance();
  // A resumed page that finds no current call takes the same path as a new one: it begins a call
  // and connects it below.
  const auto running = resumed_ ? calls.current() : nullptr;
  call_ = running ? running : ActiveCall::begin(title_);
  emit controllerChanged();
  calls.setMinimized(false);
  // Paired with pageClosed() in close(); the router reads this state to decide whether a page must
  // still be pushed.
  calls.pageOpened();
  CallLiveKitController* controller = call_->controller.get();
  // `was` starts from the present state, so a resumed call that is already connected is noticed
  // when it drops. Going false, true, false leaves on the last change; a call that never connected
  // doesn't leave here, as onConnected() handles that.
  disconnectWorker_ = connect(controller, &CallLiveKitController::stateChanged, this,
                              [this, controller, was = controller->connected()]() mutable {
                                const bool now = controller->connected();
                                if (was && !now && !closed_) leave();
                                was = now;
                              });
  cameraWorker_ = connect(controller, &CallLiveKitController::cameraUnavailable, this, [this] {
    if (!closed_) AppRouter::showSnackBar(QStringLiteral("call_camera_unavailable"), true);
  });
  if (inWindow_) {
    QPointer<CallPageState> self(this);
    // The guard is held by DesktopWindows, not by the page, hence the QPointer in both functions.
    // The question applies only while the call is connected or connecting.
    DesktopWindows::instance().setCloseGuard(kWindowKey,
                                             {[self] {
                                                const auto* c = self ? self->controller() : nullptr;
                                                return c && (c->connected() || c->connecting());
                                              },
                                              [self] { return askToLeaveOf(self); }});
  }
  if (!running) {
    // Set before start() or join(), since it governs what is published at the join; a running call
    // keeps its own microphone state.
    controller->setMicrophoneAtJoin(microphone_);
    QCoro::Task<bool> connecting =
        callId_.isEmpty() ? controller->start(conversationId_, title_, video_)
                          : controller->join(callId_, std::nullopt, title_, video_, companion_);
    detachLogged(onConnected(std::move(connecting)), "the call's connect");
  } else if (call_->connection) {
    // The router is already connecting this call, so the page only waits for the result and must
    // not start a second connection.
    detachLogged(onConnected(call_->connection), "the room call's connect");
  }
}

QCoro::Task<void> CallPageState::onConnected(QCoro::Task<bool> connecting) {
  QPointer<CallPageState> self(this);
  const bool ok = co_await std::move(connecting);
  // The order matters: `closed_` is a member and may be read only once `self` is known to be
  // alive.
  if (!self || ok || closed_) co_return;
  const CallLiveKitController* c = self->controller();
  if (self->companion_ && c && c->errorCode() == QLatin1String("not_in_call")) {
    self->offerToJoin();
    co_return;
  }
  self->fail();
}

void CallPageState::offerToJoin() {
  // The member's other device left the call: this one may join it in its own right.
  const QString callId = callId_;
  // Copied before leave(), because the confirmation runs later, when this page may be gone.
  const QString title = title_;
  leave();
  detachLogged(ui_kit::AppPopup::openConfirmPopup(
                   QStringLiteral("join_call"), ::tr(QStringLiteral("call_no_longer_in_call_desc")),
                   [callId, title] {
                     AppRouter::back();
                     CallsAppRouter::openJoinCallPage(callId, title, false, false);
                   },
                   ::tr(QStringLiteral("call_no_longer_in_call"))),
               "offering to join the call");
}

// Taking the shared_ptr by value keeps the connection alive during the wait; the router's
// connecting coroutine holds only a weak one.
QCoro::Task<void> CallPageState::onConnected(std::shared_ptr<PendingConnection> connection) {
  QPointer<CallPageState> self(this);
  const bool ok = co_await connection->wait();
  if (!self || ok || closed_) co_return;
  self->fail();
}

void CallPageState::fail() {
  CallLiveKitController* c = controller();
  if (!c) return;
  QPointer<CallPageState> self(this);
  // The page and controller are passed as parameters, not captured: parameters are copied into the
  // coroutine frame, while the lambda object itself dies at the end of this statement.
  detachLogged(
      [](QPointer<CallPageState> self, QPointer<CallLiveKitController> c) -> QCoro::Task<void> {
        const bool granted = co_await microphoneGranted();
        if (!self || !c || self->closed_) co_return;
        const QString key =
            callFailureKey(self->companion_, granted, c->failureText(), c->errorCode());
        AppRouter::showSnackBar(key, true);
        self->leave();
      }(self, c),
      "wording a failed call");
}

void CallPageState::hangUp() {
  CallLiveKitController* c = controller();
  if (!c) return;
  if (c->connected()) {
    c->hangUpFromUi();  // the fall of `connected` closes the page
    return;
  }
  // A call that isn't connected yet has no fall of `connected` to close the page, so leave() is
  // called directly.
  detachLogged(c->abandon(), "giving up the call");
  leave();
}

void CallPageState::minimize() {
  CallLiveKitController* c = controller();
  if (!c || !c->connected() || inWindow_) return;
  // Popping the route is enough: when the page goes away, close() finds the call connected and
  // marks it minimised.
  popPage();
}

void CallPageState::popPage() {
  // Once: a second pop would take the page under this one.
  if (leaving_) return;
  leaving_ = true;
  // The route stays until the page has slid down and calls finishLeaving(); leaving_ is already
  // set, so a hang-up during the slide adds no second pop.
  if (slides_) {
    emit slideOutRequested();
    return;
  }
  finishLeaving();
}

void CallPageState::finishLeaving() {
  if (Navigator* n = DesktopWindows::instance().mainNavigator()) n->pop();
}

void CallPageState::leave() {
  if (inWindow_) {
    DesktopWindows& windows = DesktopWindows::instance();
    // The guard comes off first, as this close is already decided and needs no leave question.
    windows.removeCloseGuard(kWindowKey);
    if (QQuickWindow* w = windows.windowOf(kWindowKey)) windows.close(w);
    return;
  }
  emit leaveRequested();
  popPage();
}

void CallPageState::close() {
  if (!opened_ || closed_) return;
  closed_ = true;
  // Both workers are cut before the call is given up, so the state changes that follow can't call
  // leave() or show a snack bar for a closing page.
  disconnect(disconnectWorker_);
  disconnect(cameraWorker_);
  ActiveCalls& calls = ActiveCalls::instance();
  calls.pageClosed();
  if (inWindow_) DesktopWindows::instance().removeCloseGuard(kWindowKey);
  if (!call_) return;
  CallLiveKitController* c = call_->controller.get();
  // Only a page over the main window hands its call on; closing the call window ends even a
  // connected call.
  if (!inWindow_ && c->connected()) {
    calls.setMinimized(true);
    return;
  }
  detachLogged(c->abandon(), "giving up the call");
  call_->end();
}

QCoro::Task<bool> CallPageState::askToLeave() {
  DesktopWindows& windows = DesktopWindows::instance();
  Navigator* n = windows.navigatorOf(windows.windowOf(kWindowKey));
  if (!n) co_return true;
  const QString name = QStringLiteral("call_leave_%1").arg(QDateTime::currentMSecsSinceEpoch());
  // Three states: empty while the dialog is open, then false or true. It is shared because the
  // slot and this coroutine both use it.
  auto answer = std::make_shared<std::optional<bool>>();
  QPointer<Navigator> navigator(n);
  // Connected before the dialog is shown and before the wait below, so the answer is stored by the
  // time the coroutine resumes.
  const QMetaObject::Connection completed = connect(
      n, &Navigator::routeCompleted, this, [name, answer](const QString& done, const QVariant& v) {
        if (done == name) *answer = v.toBool();  // dismissed: no value, so false
      });
  n->showDialog(name, QStringLiteral("qrc:/Tarvo/Call/LeaveCallDialog.qml"), {}, true,
                QColor::fromRgba(0x66000000));
  QPointer<CallPageState> self(this);
  // routeCompleted also fires for other routes, so one signal isn't enough; the loop goes on until
  // this dialog's name has answered, or the navigator or page is gone.
  while (!*answer && navigator && self)
    co_await qCoro(navigator.data(), &Navigator::routeCompleted);
  if (self) disconnect(completed);
  co_return answer->value_or(false);
}

void CallPageState::addPeople() {
  CallLiveKitController* c = controller();
  // invite() uses the controller and the picker without testing them first, so both are checked
  // here.
  if (!c || !c->connected() || !CallPageHooks::callPeoplePicker()) return;
  detachLogged(invite(), "adding people to the call");
}

QCoro::Task<void> CallPageState::invite() {
  QPointer<CallPageState> self(this);
  QPointer<CallLiveKitController> c = controller();
  const QSet<QString> excluded = c->inCallSsoIds();
  const auto picked = co_await CallPageHooks::callPeoplePicker()(excluded);
  // A cancelled picker and an empty choice both end quietly, with no request sent.
  if (!self || !c || closed_ || !picked || picked->isEmpty()) co_return;
  const QStringList& ids = *picked;
  const auto invited = co_await c->invite(ids);
  if (!self || !c || closed_) co_return;
  if (!invited) {
    AppRouter::showSnackBar(inviteFailureKey(c->errorCode()), true);
    co_return;
  }
  if (invited->busy.isEmpty()) co_return;
  QStringList names;
  for (const QString& sso : invited->busy) {
    // A busy member missing from the returned call is shown by id: with "a1" known as Ana and "b2"
    // unknown, the text lists "Ana, b2".
    const auto member = invited->call.participant(sso);
    names << (member ? member->user.name() : sso);
  }
  AppRouter::showSnackBar(
      ::tr(QStringLiteral("call_invite_busy"), {names.join(QStringLiteral(", "))}));
}

void CallPageState::answerLobbyGuest(const QString& guestId, bool admit) {
  CallLiveKitController* c = controller();
  if (!c) return;
  for (const auto& guest : c->lobbyGuests())
    if (guest.id == guestId) {
      // answer() takes the guest by value, since the controller's lobby list may change while the
      // answer is awaited.
      detachLogged(answer(guest, admit), "answering a lobby guest");
      return;
    }
  // The guest has already left the lobby; the signal is still sent so that whoever waits for this
  // answer is released.
  emit lobbyAnswered(guestId);
}

QCoro::Task<void> CallPageState::answer(LobbyGuestEntity guest, bool admit) {
  QPointer<CallPageState> self(this);
  QPointer<CallLiveKitController> c = controller();
  const bool answered = co_await c->answerLobbyGuest(guest, admit);
  if (!self) co_return;
  if (!answered && c && !closed_) AppRouter::showSnackBar(lobbyFailureKey(c->errorCode()), true);
  // Sent after a refusal too, and even once the page is closed, as long as the object exists.
  emit lobbyAnswered(guest.id);
}

}  // namespace calls

#include "moc_call_page_state.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
