/*
 * Turns realtime call news into ringing and the member's press into an answer.
 * IncomingCallListener reads each event as a ringing notice or a call update and filters out calls
 * already offered, shown or joined. It then offers the call to CallKitService, and
 * DesktopIncomingCall's popup rings only when that service does not take it. Presses come back
 * over the host channel into one shared stream, where the ringing call picks out its own by call
 * id and opens the call, declines it or opens the full page. The popup's shown id and the page's
 * shown id together keep a second popup from ringing.
 */
#include "call/incoming_call.h"

#include "call/active_call.h"
#include "call/calls_app_router.h"
#include "call/incoming_call_page.h"
#include "call_data/call_kit_service.h"
#include "call_domain/usecases/call_usecases.h"
#include "common/detached_task.h"
#include "common/domain_resources/injector.h"
#include "common/graphemes.h"
#include "common/host/host_popup.h"
#include "common/logger.h"
#include "desktop/desktop_windows.h"
#include "localization/translations.h"
#include "realtime/realtime_usecases.h"
#include "ui_kit/util/color_utils.h"

namespace calls {

namespace {
const QString kChannel = QStringLiteral("tarvo/incoming_call");
// The order must match DesktopCallAction, since the position is cast to the enum in one direction
// and the enum indexes this array in the other. "decline" sits at index 2, which is
// DesktopCallAction::decline; moving one list without the other would turn one button into
// another.
constexpr std::array kActionNames{"acceptVideo", "acceptAudio", "decline", "dismiss", "open"};

// Built at first use and shared by the whole process: the host handler adds to it and actions()
// hands out its stream, so a listener has to filter by call id.
StreamController<DesktopCallActionRecord>& actionController() {
  static StreamController<DesktopCallActionRecord> controller;
  return controller;
}

// Runs before each popup call and before the action stream is handed out, so the handler is asked
// for before the popup can report a press. A name missing from kActionNames is dropped here and
// never reaches the stream.
void listenToHost() {
  listenToHostPopup(kChannel, QStringLiteral("callId"),
                    [](const QString& name, const QString& callId) {
                      if (const auto action = desktopCallActionFrom(name))
                        actionController().add({*action, callId});
                    });
}

// The parameters are taken by value because a coroutine's reference parameters may be gone once it
// suspends.
QCoro::Task<void> invokePopup(QString method, QVariantMap arguments) {
  listenToHost();
  auto task = invokeHostPopup(
      packageLogCategory(), kChannel, method, std::move(arguments),
      QStringLiteral("Call: incoming call popup ") + method + QStringLiteral(" failed "));
  co_await std::move(task);
}

// Two cases give nullopt: the user is not among the participants, or is listed without a state.
// Callers treat both as unknown, not as an answer.
std::optional<CallParticipantState> stateOf(const CallEntity& call, const QString& ssoId) {
  const auto member = call.participant(ssoId);
  return member ? member->state : std::nullopt;
}
}  // namespace

// An unknown name gives nullopt instead of a default action, while "open" gives index 4 and so
// DesktopCallAction::open.
std::optional<DesktopCallAction> desktopCallActionFrom(const QString& name) {
  const auto index = hostPopupActionIndex(kActionNames, name);
  return index ? std::optional(DesktopCallAction(*index)) : std::nullopt;
}

QString enumText(DesktopCallAction action) {
  return QStringLiteral("DesktopCallAction.") + QLatin1String(kActionNames[size_t(action)]);
}

// The colour goes out as 0xAARRGGBB in 64 bits: opaque black is 4278190080, which is above the
// 2147483647 a signed 32-bit value can hold and would turn negative there.
QVariantMap DesktopCallAlert::showArguments(const Popup& p) {
  QVariantMap map{{"callId", p.callId},
                  {"title", p.title},
                  {"subtitle", p.subtitle},
                  {"initials", p.initials},
                  {"color", qint64(p.color.rgba())},
                  {"acceptVideo", p.acceptVideo},
                  {"acceptAudio", p.acceptAudio},
                  {"decline", p.decline},
                  {"close", p.close}};
  if (p.photoUrl) map.insert(QStringLiteral("photoUrl"), *p.photoUrl);
  return map;
}

QCoro::Task<void> DesktopCallAlert::show(Popup popup) {
  const QString method = QStringLiteral("show");
  const QVariantMap arguments = showArguments(popup);
  co_await invokePopup(method, arguments);
}

QCoro::Task<void> DesktopCallAlert::hide(QString callId) {
  const QString method = QStringLiteral("hide");
  const QVariantMap arguments{{"callId", callId}};
  co_await invokePopup(method, arguments);
}

Stream<DesktopCallActionRecord> DesktopCallAlert::actions() {
  listenToHost();
  return actionController().stream();
}

bool stoppedRinging(const CallEntity& call, const QString& ssoId) {
  if (!call.isLive()) return true;
  const auto member = call.participant(ssoId);
  return member && member->state && *member->state != CallParticipantState::ringing;
}

QString callerInitials(const QString& name) { return firstGraphemes(name, 2, LetterCase::upper); }

DesktopIncomingCall& DesktopIncomingCall::instance() {
  static DesktopIncomingCall call;
  return call;
}

// The override is looked up on each call, so a locator set after construction still takes effect.
ServiceLocator& DesktopIncomingCall::services() const { return locator ? *locator : getIt(); }

void DesktopIncomingCall::ring(const CallRingingEntity& notice, const QString& ssoId) {
  // The earlier timer and subscriptions go first, so nothing left from the previous call can end
  // or answer the new one. No hide is sent for the earlier popup; only the new show follows.
  stop();
  const QString callId = notice.call.id;
  shownCallId_ = callId;
  const QString callerName = notice.caller ? notice.caller->name() : QString();
  // Without a caller, or with an empty caller name, the initials and the colour are taken from the
  // notice's title, so the avatar still has something to show.
  const QString display = callerName.isEmpty() ? notice.title() : callerName;
  DesktopCallAlert::Popup popup{callId,
                                notice.title(),
                                notice.isDirect()
                                    ? tr(QStringLiteral("call_is_calling_you"))
                                    : tr(QStringLiteral("call_is_calling"), {callerName}),
                                callerInitials(display),
                                ColorUtils().colorForString(display),
                                notice.caller ? notice.caller->photoUrl : std::nullopt,
                                tr(QStringLiteral("call_accept_with_video")),
                                tr(QStringLiteral("call_accept_with_audio")),
                                tr(QStringLiteral("call_decline_call")),
                                tr(QStringLiteral("close"))};
  detachLogged(DesktopCallAlert::show(popup), "showing the incoming call");
  // The limit ends the popup without declining, so the call may go on ringing elsewhere. The id is
  // captured by value and checked again in end().
  ringTimer_ =
      Clock::current().start(std::chrono::seconds(50), false, [this, callId] { end(callId); });
  ServiceLocator& l = services();
  // Updates are optional: without both use cases the popup still rings, and then only a press, the
  // time limit or a newer ring ends it.
  if (l.isRegistered<StreamRealtimeEventsUseCase>() && l.isRegistered<ParseCallUpdatedUseCase>()) {
    const auto parse = l.get<ParseCallUpdatedUseCase>();
    updates_ = l.get<StreamRealtimeEventsUseCase>()->call().listen(
        [this, parse, callId, ssoId](const RealtimeEvent& event) {
          const auto call = parse->call(event.body);
          if (!call || call->id != callId) return;
          if (stoppedRinging(*call, ssoId)) end(callId);
        });
  }
  // The stream carries presses for any call, so records with another call id are ignored. The
  // notice is captured by value because the caller's reference does not last until the press.
  actions_ = DesktopCallAlert::actions().listen(
      [this, notice, ssoId, callId](const DesktopCallActionRecord& record) {
        if (record.callId == callId) onAction(notice, ssoId, record.action);
      });
}

// Forgets the ringing on this side only. It sends no hide to the host; end() does that.
void DesktopIncomingCall::stop() {
  shownCallId_.reset();
  updates_.cancel();
  actions_.cancel();
  ringTimer_.reset();
}

void DesktopIncomingCall::end(const QString& callId) {
  // An empty shownCallId_ equals no id, so a late end after stop() does nothing, and an end meant
  // for an earlier call cannot hide the popup of a newer one.
  if (shownCallId_ != callId) return;
  stop();
  detachLogged(DesktopCallAlert::hide(callId), "hiding the incoming call");
}

void DesktopIncomingCall::onAction(const CallRingingEntity& notice, const QString& ssoId,
                                   DesktopCallAction action) {
  // Whatever was pressed, the ringing is over first: the timer can no longer fire and a second
  // press finds no listener.
  stop();
  const QString callId = notice.call.id;
  switch (action) {
    case DesktopCallAction::acceptVideo:
    case DesktopCallAction::acceptAudio: {
      const bool video = action == DesktopCallAction::acceptVideo;
      // A set acceptOpener replaces the router entirely; the two never both run.
      if (acceptOpener) {
        acceptOpener(callId, notice.title(), video);
        return;
      }
      CallsAppRouter::showCall({{"title", notice.title()}, {"callId", callId}, {"video", video}},
                               notice.title());
      return;
    }
    // Dismissing the popup is an answer and declines the call, unlike the 50 s limit, which only
    // hides it.
    case DesktopCallAction::decline:
    case DesktopCallAction::dismiss:
      detachLogged(decline(callId), "declining the call");
      return;
    case DesktopCallAction::open:
      IncomingCallPageState::open(notice, ssoId);
      return;
  }
}

// A failed decline is only logged. The ringing has been forgotten by then, so nothing is shown
// again and nothing is retried.
QCoro::Task<void> DesktopIncomingCall::decline(QString callId) {
  const auto useCase = services().get<DeclineCallUseCase>();
  const DeclineCallUseCaseParams params{callId, std::nullopt};
  const Either<void> declined = co_await useCase->call(params);
  if (!declined)
    consoleLog(QStringLiteral("Call: decline failed ") + failureLogText(declined.error()));
}

IncomingCallListener& IncomingCallListener::instance() {
  static IncomingCallListener listener;
  return listener;
}

ServiceLocator& IncomingCallListener::services() const { return locator_ ? *locator_ : getIt(); }

void IncomingCallListener::start(const QString& ssoId) {
  // A second start replaces the subscriptions instead of adding to them; otherwise each event
  // would be handled twice, possibly for two different users.
  stop();
  ServiceLocator& l = services();
  const auto ringing = l.get<ParseCallRingingUseCase>();
  const auto updated = l.get<ParseCallUpdatedUseCase>();
  realtime_ = l.get<StreamRealtimeEventsUseCase>()->call().listen(
      [this, ringing, updated, ssoId](const RealtimeEvent& event) {
        // The ringing parser goes first, and an event it accepts is not read as an update as well.
        if (const auto notice = ringing->call(event.body)) {
          onRinging(*notice, ssoId);
          return;
        }
        if (const auto call = updated->call(event.body)) onCallUpdated(*call, ssoId);
      });
  CallKitService& kit = CallKitService::instance();
  callKit_ = kit.events.stream().listen([](const CallKitEvent&) {});
  kit.saveLabels();
  recents_ = kit.recentsCallRequests.stream().listen([](const CallKitRecentsRequest&) {});
  // AnsweredCall::start() brings the page back only when the service holds an answered call; the
  // direct openPage() covers a call that is already running without one.
  AnsweredCall::start();
  AnsweredCall::openPage();
}

Subscription& AnsweredCall::events() {
  static Subscription subscription;
  return subscription;
}

void AnsweredCall::start() {
  CallKitService& kit = CallKitService::instance();
  // A system call interface reports answers through its events and its answered call; the
  // desktop's never does, so nothing more follows from either.
  if (!events().active()) events() = kit.events.stream().listen([](const CallKitEvent&) {});
  if (kit.answeredCall()) openPage();
}

void AnsweredCall::stop() { events().cancel(); }

void AnsweredCall::openPage() {
  ActiveCalls& calls = ActiveCalls::instance();
  if (!calls.current() || calls.callPageOpen() || calls.minimized()) return;
  if (!DesktopWindows::instance().mainNavigator()) return;
  CallsAppRouter::showCall({{"resumed", true}, {"title", calls.title()}}, calls.title());
}

// The offered and waiting ids survive a stop, so after a restart a waiting call that has already
// rung is not rung again.
void IncomingCallListener::stop() {
  if (realtime_) realtime_->cancel();
  realtime_.reset();
  callKit_.cancel();
  recents_.cancel();
  AnsweredCall::stop();
}

bool IncomingCallListener::ringsOnScreen() const {
  return DesktopIncomingCall::instance().shownCallId() || IncomingCallPageState::shownCallId();
}

// True from the moment the call page is open, even before there is a current call, and also for a
// current call whose page is closed.
bool IncomingCallListener::inCall() const {
  return ActiveCalls::instance().callPageOpen() || ActiveCalls::instance().current();
}

// A controller can exist before its call is known. This then gives nullopt although inCall() may
// be true, so the two answers are not interchangeable.
std::optional<QString> IncomingCallListener::activeCallId() const {
  const auto* c = ActiveCalls::instance().controller();
  if (!c || !c->call()) return std::nullopt;
  return c->call()->id;
}

// Repeated notices are normal here: a call that has ended, one the system already rings, and the
// one the member is in are all dropped, as is any notice while another call rings on screen.
void IncomingCallListener::onRinging(const CallRingingEntity& notice, const QString& ssoId) {
  if (!notice.call.isLive()) return;
  if (ringsOnScreen()) return;
  if (offeredIds_.contains(notice.call.id)) return;
  if (activeCallId() == notice.call.id) return;
  detachLogged(ringCall(notice, ssoId), "ringing a call");
}

QCoro::Task<void> IncomingCallListener::ringCall(CallRingingEntity notice, QString ssoId) {
  const QString id = notice.call.id;
  // The id stays only if showIncoming returns true, so offeredIds_ ends up holding just the calls
  // the system rings. That set decides in onCallUpdated whether endRinging is called.
  offeredIds_.insert(id);
  const bool systemRings = CallKitService::instance().showIncoming(
      id, notice.conversationId, notice.title(), notice.call.startedWithVideo);
  if (systemRings) co_return;
  offeredIds_.remove(id);
  // ringIfBusy() gets here without having checked the screen, so it is checked now. During a call
  // no popup is shown, which means a waiting call can ring only through the system.
  if (ringsOnScreen() || inCall()) co_return;
  DesktopIncomingCall::instance().ring(notice, ssoId);
}

void IncomingCallListener::onCallUpdated(const CallEntity& call, const QString& ssoId) {
  if (!offeredIds_.contains(call.id)) {
    ringIfBusy(call, ssoId);
    return;
  }
  const auto state = stateOf(call, ssoId);
  // Busy keeps an offered call ringing, because a waiting call is rung precisely while the user is
  // busy. An unknown state keeps it ringing too; any other known state, or a call no longer live,
  // ends it.
  if (!call.isLive() ||
      (state && *state != CallParticipantState::ringing && *state != CallParticipantState::busy)) {
    offeredIds_.remove(call.id);
    CallKitService::instance().endRinging(call.id);
  }
}

void IncomingCallListener::ringIfBusy(const CallEntity& call, const QString& ssoId) {
  const auto state = stateOf(call, ssoId);
  // Logged before the checks below, so updates that lead to no ringing also leave a trace.
  if (inCall())
    consoleLog(QStringLiteral("Call: %1 updated during a call: %2, the user %3")
                   .arg(call.id, call.status ? value(*call.status) : QStringLiteral("null"),
                        state ? value(*state) : QStringLiteral("null")));
  // A missing status or state compares unequal and returns here, so a call needs both a ringing
  // status and a busy user to ring as waiting.
  if (call.status != CallStatus::ringing || state != CallParticipantState::busy) return;
  if (activeCallId() == call.id) return;
  if (waitingRungIds_.contains(call.id)) return;
  // Marked before ringing and not cleared in this class, so a waiting call gets one attempt: three
  // busy updates for the same id ring once, even if that attempt showed nothing.
  waitingRungIds_.insert(call.id);
  consoleLog(
      QStringLiteral("Call: %1 rings as a waiting call, the user busy in another").arg(call.id));
  // An update carries no ringing notice, so one is assembled from the call, with the person who
  // started it as the caller.
  CallRingingEntity notice;
  notice.call = call;
  notice.conversationId = call.conversationId;
  notice.caller = call.startedBy;
  detachLogged(ringCall(notice, ssoId), "ringing a waiting call");
}

}  // namespace calls
