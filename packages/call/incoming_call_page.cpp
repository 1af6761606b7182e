/*
 * Holds the state of the full incoming call page from its push on the main navigator to its
 * removal. open() passes the notice to the page as properties, and show() then starts the
 * ringtone, the time limit and the update subscription. Accept, decline, back, the limit and a
 * call update all end in removePage(), with closed_ letting only the first of them count. The
 * shown call's id is kept in one process-wide slot, which the listener reads to hold back other
 * calls.
 */
#include "call/incoming_call_page.h"

#include "call/calls_app_router.h"
#include "call/incoming_call.h"
#include "call_domain/usecases/call_usecases.h"
#include "common/detached_task.h"
#include "common/domain_resources/injector.h"
#include "common/logger.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"
#include "localization/translations.h"
#include "realtime/realtime_usecases.h"
#include "ui_kit/util/ringtone.h"
#include "ui_kit/util/sound_player.h"

#include <QDateTime>
#include <QPointer>

namespace calls {

namespace {
// One slot for the process: the page shown last owns it, and release() clears it only for the page
// whose id it holds.
std::optional<QString>& shownId() {
  static std::optional<QString> id;
  return id;
}
}  // namespace

QString incomingCallSubtitle(const CallRingingEntity& notice) {
  if (notice.isDirect())
    return ::tr(notice.call.startedWithVideo ? QStringLiteral("call_incoming_video")
                                             : QStringLiteral("call_incoming"));
  return ::tr(QStringLiteral("call_is_calling"),
              {notice.caller ? notice.caller->name() : QString()});
}

IncomingCallPageState::IncomingCallPageState(QObject* parent) : QObject(parent) {}

// Only release() runs here: a page being destroyed must not emit signals or pop a route.
IncomingCallPageState::~IncomingCallPageState() { release(); }

const std::optional<QString>& IncomingCallPageState::shownCallId() { return shownId(); }

bool IncomingCallPageState::ringing() const { return ringtone_ && ringtone_->isRinging(); }

// The keys must match the property names declared on this class, since the page receives its data
// through them.
QVariantMap IncomingCallPageState::pageProperties(const CallRingingEntity& notice,
                                                  const QString& ssoId) {
  return {{"callId", notice.call.id},
          {"title", notice.title()},
          {"subtitle", incomingCallSubtitle(notice)},
          {"video", notice.call.startedWithVideo},
          {"ssoId", ssoId}};
}

void IncomingCallPageState::open(const CallRingingEntity& notice, const QString& ssoId) {
  Navigator* navigator = DesktopWindows::instance().mainNavigator();
  if (!navigator) {
    consoleLog(QStringLiteral("Call: no navigator to show the incoming call on"));
    return;
  }
  // The time in milliseconds tells one push from another, so removePage() can recognise its own
  // route even when the same call was opened before.
  const QString route = QStringLiteral("incoming_call_%1").arg(QDateTime::currentMSecsSinceEpoch());
  QVariantMap properties = pageProperties(notice, ssoId);
  // Without this the page would not know its route, and removePage() pops nothing for an empty
  // name.
  properties.insert(QStringLiteral("routeName"), route);
  navigator->push(route, QString::fromLatin1(pageUrl), properties);
}

ServiceLocator& IncomingCallPageState::services() const {
  // The popup's locator is used here too, so an override set there covers the page's declines and
  // updates as well.
  ServiceLocator* own = DesktopIncomingCall::instance().locator;
  return own ? *own : getIt();
}

void IncomingCallPageState::show() {
  // Runs once per page and not after a close, so showing again starts no second ringtone or timer.
  // The call id and user id must be set by now, as the lines below rely on them.
  if (shown_ || closed_) return;
  shown_ = true;
  shownId() = callId_;
  ringtone_ = new Ringtone(this);
  ringtone_->start();
  if (SoundPlayer* player = ringtone_->player())
    connect(player, &SoundPlayer::errorOccurred, this, [](const QString& error) {
      consoleLog(QStringLiteral("Call: ringtone failed ") + error);
    });
  // This signal also notifies `ringing`, which has just changed although closed_ has not.
  emit closedChanged();
  // The limit starts anew with the page: a call opened 30 s into its popup can ring for 80 s in
  // all. Reaching it closes the page without declining.
  closeTimer_ = Clock::current().start(std::chrono::seconds(50), false, [this] { close(); });
  ServiceLocator& l = services();
  if (l.isRegistered<StreamRealtimeEventsUseCase>() && l.isRegistered<ParseCallUpdatedUseCase>()) {
    const auto parse = l.get<ParseCallUpdatedUseCase>();
    updates_ = l.get<StreamRealtimeEventsUseCase>()->call().listen(
        [this, parse](const RealtimeEvent& event) {
          if (const auto call = parse->call(event.body); call && call->id == callId_)
            onCallUpdated(*call);
        });
  }
}

void IncomingCallPageState::onCallUpdated(const CallEntity& call) {
  if (stoppedRinging(call, ssoId_)) close();
}

void IncomingCallPageState::accept(bool video) {
  if (closed_) return;
  // Set before anything else, so an update or a second press during the steps below finds the page
  // closed.
  closed_ = true;
  stopRinging();
  emit closedChanged();
  // Copied before the page is removed, so nothing after the pop has to read this object. The page
  // goes first because removePage() pops only the top route; a call page pushed earlier would
  // leave this one in place.
  const QString callId = callId_;
  const QString title = title_;
  removePage();
  if (const auto& opener = DesktopIncomingCall::instance().acceptOpener) {
    opener(callId, title, video);
    return;
  }
  CallsAppRouter::showCall({{"title", title}, {"callId", callId}, {"video", video}}, title);
}

void IncomingCallPageState::decline() {
  if (closed_) return;
  stopRinging();
  const QString callId = callId_;
  // The page goes before the request is sent, so the member does not wait for the reply; a failed
  // decline is only logged.
  close();
  detachLogged(sendDecline(callId), "declining the call");
}

void IncomingCallPageState::back() {
  if (!closed_) {
    decline();
    return;
  }
  // A closed page can still be in the stack if another route lay over it when it closed. Going
  // back to it then tries the removal again.
  removePage();
}

void IncomingCallPageState::close() {
  if (closed_) return;
  // Set before the signal, so a handler that calls back into accept, decline or close returns at
  // once.
  closed_ = true;
  stopRinging();
  emit closedChanged();
  removePage();
}

QCoro::Task<void> IncomingCallPageState::sendDecline(QString callId) {
  const auto useCase = services().get<DeclineCallUseCase>();
  const DeclineCallUseCaseParams params{callId, std::nullopt};
  const Either<void> declined = co_await useCase->call(params);
  if (!declined)
    consoleLog(QStringLiteral("Call: decline failed ") + failureLogText(declined.error()));
}

void IncomingCallPageState::stopRinging() {
  if (ringtone_) ringtone_->stop();
}

void IncomingCallPageState::removePage() {
  release();
  Navigator* navigator = DesktopWindows::instance().mainNavigator();
  // Only this page goes: a route pushed over it in the meantime stays.
  if (navigator && !routeName_.isEmpty() && !navigator->routes().isEmpty() &&
      navigator->routes().last() == routeName_)
    navigator->pop();
}

// Runs again from the destructor after removePage(), so every step tolerates repetition. The
// shown_ test keeps a page that was never shown from clearing the id of another page for the same
// call.
void IncomingCallPageState::release() {
  if (shownId() == callId_ && shown_) shownId().reset();
  updates_.cancel();
  closeTimer_.reset();
  stopRinging();
}

}  // namespace calls

#include "moc_incoming_call_page.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
