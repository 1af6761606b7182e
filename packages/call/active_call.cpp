#include "call/active_call.h"

#include "call/calls_app_router.h"
#include "common/domain_resources/member_lifetime.h"
#include "conversation/calls/active_call.h"
#include "desktop/desktop_windows.h"

#include <qcoro/qcorosignal.h>

#include <QJSEngine>
#include <QPointer>
#include <QQuickWindow>
#include <QTimer>
#include <chrono>

namespace calls {

void PendingConnection::finish(bool result) {
  done_ = true;
  result_ = result;
  emit finished(result);
}

QCoro::Task<bool> PendingConnection::wait() {
  if (done_) co_return result_;
  QPointer<PendingConnection> self(this);
  const bool result = co_await qCoro(this, &PendingConnection::finished);
  co_return self ? result : false;
}

namespace {
ServiceLocator*& defaultLocator() {
  static ServiceLocator* locator = nullptr;
  return locator;
}
}  // namespace

void ActiveCall::useLocator(ServiceLocator* locator) { defaultLocator() = locator; }

std::shared_ptr<ActiveCall> ActiveCall::begin(const QString& title, ServiceLocator* locator) {
  if (!locator) locator = defaultLocator();
  ActiveCalls& calls = ActiveCalls::instance();
  if (const auto running = calls.current()) running->end();
  auto call = std::make_shared<ActiveCall>();
  call->title = title;
  // The clock in microseconds; two calls begun within one still get their own tags.
  static qint64 lastMicros = 0;
  qint64 micros = std::chrono::duration_cast<std::chrono::microseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  if (micros <= lastMicros) micros = lastMicros + 1;
  lastMicros = micros;
  call->tag = QStringLiteral("call_%1").arg(micros);
  call->controller = ControllerRegistry::instance().put(
      std::make_shared<CallLiveKitController>(locator), call->tag);
  // A call that ends while only the floating panel shows it goes away with the panel.
  std::weak_ptr<ActiveCall> weak = call;
  call->endedWorker_ = QObject::connect(
      call->controller.get(), &CallLiveKitController::stateChanged, &calls, [weak] {
        const auto self = weak.lock();
        if (self && !self->controller->connected() && ActiveCalls::instance().minimized())
          self->end();
      });
  calls.minimized_ = false;
  calls.setCurrent(call);
  calls.publish();
  return call;
}

void ActiveCall::end() {
  ActiveCalls& calls = ActiveCalls::instance();
  if (calls.current_.get() != this) return;
  const auto keep = calls.current_;  // this object lives until the end of the function
  QObject::disconnect(endedWorker_);
  calls.minimized_ = false;
  calls.setCurrent(nullptr);
  calls.publish();
  ControllerRegistry::instance().remove<CallLiveKitController>(tag);
}

namespace {
// The call's leave goes out while the member's tokens are still good; the call that holds the
// controller keeps it alive meanwhile.
QCoro::Task<void> hangUpTheMembersCall() {
  const auto call = ActiveCalls::instance().current();
  if (!call || !call->controller) co_return;
  co_await call->controller->hangUp();
}
}  // namespace

ActiveCalls& ActiveCalls::instance() {
  static auto* calls = [] {
    auto* made = new ActiveCalls;
    MemberLifetime::instance().addFarewellForProcess(QStringLiteral("call"), &hangUpTheMembersCall);
    // The member's call ends with the member: its controller leaves the registry, which hangs up.
    MemberLifetime::instance().addForProcess(QStringLiteral("call"), [made](MemberEnd) {
      if (const auto call = made->current_) call->end();
    });
    return made;
  }();
  return *calls;
}

ActiveCalls* ActiveCalls::create(QQmlEngine*, QJSEngine*) {
  QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
  return &instance();
}

void ActiveCalls::setCurrent(std::shared_ptr<ActiveCall> call) {
  QObject::disconnect(callWatch_);
  current_ = std::move(call);
  if (current_)
    callWatch_ = connect(current_->controller.get(), &CallLiveKitController::callChanged, this,
                         &ActiveCalls::mirrorToChat);
  mirrorToChat();
  emit currentChanged();
}

void ActiveCalls::mirrorToChat() {
  // The chat's live-call band and alerts read the running call from their own register.
  ::ActiveCall::instance().set(current_ ? current_->controller->call() : std::nullopt);
}

void ActiveCalls::setMinimized(bool minimized) {
  minimized_ = minimized;
  publish();
}

void ActiveCalls::openCall() { CallsAppRouter::openActiveCall(); }

void ActiveCalls::endPanelCall() {
  if (const auto shown = panel_) shown->end();
}

void ActiveCalls::pageOpened() {
  ++pageOpen_;
  ::ActiveCall::instance().setCallPageShown(true);
}

void ActiveCalls::pageClosed() {
  pageOpen_ = std::max(0, pageOpen_ - 1);
  ::ActiveCall::instance().setCallPageShown(pageOpen_ > 0);
}

void ActiveCalls::publish() {
  auto apply = [this] {
    const auto shown = minimized_ ? current_ : nullptr;
    if (shown == panel_) return;
    panel_ = shown;
    emit panelChanged();
    ::ActiveCall::instance().panelChanged();
  };
  QQuickWindow* window = DesktopWindows::instance().mainWindow();
  if (!window || !window->isVisible()) {
    QTimer::singleShot(0, this, apply);
    return;
  }
  // After the next frame, never during one.
  auto once = std::make_shared<QMetaObject::Connection>();
  *once = connect(window, &QQuickWindow::frameSwapped, this, [once, apply] {
    QObject::disconnect(*once);
    apply();
  });
  window->requestUpdate();
  // A window with nothing new to draw may swap no frame at all (the page had already gone down
  // by the last one): the panel then shows without waiting for one.
  QTimer::singleShot(250, this, [once, apply] {
    if (!QObject::disconnect(*once)) return;
    apply();
  });
}

}  // namespace calls

#include "moc_active_call.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
