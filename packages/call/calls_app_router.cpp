/*
 * Chooses where a call is shown and keeps to one current call at a time. Opening by conversation
 * or by id gives way to a call already running, while openRoomCall() hangs it up and replaces it.
 * New calls go through showCall(), which tries the call window and falls back to pushOnPhone().
 * The property map travels unchanged to the page, where `resumed` makes it take the current call
 * instead of beginning its own.
 */
#include "call/calls_app_router.h"

#include "common/detached_task.h"
#include "common/logger.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"

#include <qcoro/qcorotimer.h>

#include <QDateTime>
#include <QPointer>
#include <QQuickWindow>
#include <QTimer>

namespace calls {

namespace {
QString& lastRoute() {
  static QString name;
  return name;
}
}  // namespace

QString CallsAppRouter::lastPushedRoute() { return lastRoute(); }

void CallsAppRouter::openCallPage(const QString& conversationId, const QString& title, bool video,
                                  bool microphone) {
  // With a call running, the arguments are dropped and that call comes forward; no second one is
  // begun.
  if (ActiveCalls::instance().current()) {
    openActiveCall();
    return;
  }
  showCall({{"conversationId", conversationId},
            {"title", title},
            {"video", video},
            {"microphone", microphone}},
           title);
}

void CallsAppRouter::openJoinCallPage(const QString& callId, const QString& title, bool companion,
                                      bool video) {
  if (ActiveCalls::instance().current()) {
    openActiveCall();
    return;
  }
  showCall({{"callId", callId}, {"title", title}, {"companion", companion}, {"video", video}},
           title);
}

void CallsAppRouter::openActiveCall() {
  ActiveCalls& calls = ActiveCalls::instance();
  if (!calls.current()) return;
  if (DesktopWindows::instance().focus(QStringLiteral("call"))) return;
  // Reached when there is no call window to focus. A page already over the main window isn't
  // pushed again.
  if (!calls.callPageOpen()) pushOnPhone({{"resumed", true}, {"title", calls.title()}});
}

QCoro::Task<void> CallsAppRouter::openRoomCall(CallLiveKitController::JoinFunction joinFunction,
                                               CallLiveKitController::FailureText failureText,
                                               QString title, bool video) {
  ActiveCalls& calls = ActiveCalls::instance();
  if (const auto running = calls.current()) {
    co_await running->controller->hangUp();
    // Let the old page close before the new call begins; past 2 s it ends anyway.
    for (int i = 0; i < 40 && calls.callPageOpen(); ++i) {
      // Each round waits 50 ms, so 40 rounds make the 2 s limit; a page that closes after 120 ms
      // is noticed at 150 ms.
      QTimer timer;
      timer.setSingleShot(true);
      timer.start(50);
      co_await timer;
    }
    running->end();
  }
  const auto call = ActiveCall::begin(title);
  // Set before showCall(), because the page's open() looks for it to learn whether the connection
  // failed.
  call->connection = std::make_shared<PendingConnection>();
  // Weak, so the connecting coroutine doesn't keep the pending connection alive; if it is gone by
  // then, the result is dropped.
  std::weak_ptr<PendingConnection> pending = call->connection;
  // Everything is passed as a parameter and so lives in the coroutine frame; the shared controller
  // stays alive until connectTo() returns, even if the call ends earlier.
  detachLogged(
      [](std::shared_ptr<CallLiveKitController> controller,
         CallLiveKitController::JoinFunction join, CallLiveKitController::FailureText text,
         QString title, bool video, std::weak_ptr<PendingConnection> pending) -> QCoro::Task<void> {
        const bool ok =
            co_await controller->connectTo(std::move(join), std::move(text), title, video);
        if (const auto p = pending.lock()) p->finish(ok);
      }(call->controller, std::move(joinFunction), std::move(failureText), title, video, pending),
      "the room call's connect");
  showCall({{"resumed", true}, {"title", title}}, title);
}

void CallsAppRouter::showCall(const QVariantMap& page, const QString& title) {
  // `inWindow` goes into a copy, so the fallback below pushes the page without it and the page
  // acts as a route.
  QVariantMap properties = page;
  properties.insert(QStringLiteral("inWindow"), true);
  DesktopWindows& windows = DesktopWindows::instance();
  windows.open(QString::fromLatin1(pageUrl), QStringLiteral("call"), QSize(420, 480),
               QSize(960, 680), title, properties);
  // A call that cannot have its own window still needs its page: without one a room call or an
  // answered call would run (and be heard) with nothing on screen to see or end it. A call page
  // already over the main window stands for the window that would only have come forward.
  const QQuickWindow* window = windows.windowOf(QStringLiteral("call"));
  if ((!window || !window->isVisible()) && !ActiveCalls::instance().callPageOpen()) {
    consoleLog(QStringLiteral("Call: no call window, the call shows over the main window"));
    pushOnPhone(page);
  }
}

void CallsAppRouter::pushOnPhone(const QVariantMap& page) {
  Navigator* navigator = DesktopWindows::instance().mainNavigator();
  if (!navigator || !DesktopWindows::instance().mainWindow()) {
    consoleLog(QStringLiteral("Call: no navigator to show the call on"));
    return;
  }
  // The timestamp gives each push its own route name, kept for lastPushedRoute(); it stays
  // unchanged when there is no navigator or main window.
  lastRoute() = QStringLiteral("call_%1").arg(QDateTime::currentMSecsSinceEpoch());
  QVariantMap properties = page;
  properties.insert(QStringLiteral("slideUp"), true);
  navigator->push(lastRoute(), QString::fromLatin1(pageUrl), properties);
}

}  // namespace calls
