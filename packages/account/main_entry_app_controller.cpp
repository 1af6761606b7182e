/*
 * Runs the app-wide tasks that outlive a single screen: applying the stored language, routing deep
 * links, loading the onboarding, tutorial and passkey flags, and counting down the resend delay.
 * The loaders await a use case, store its answer in the one shared controller and emit a change
 * signal; the flag loaders share flagsChanged, which does not tell which flag moved.
 * RootBinding::dependencies wires the controller to the current user, and until it has run
 * currentUserProvider answers null and a sign-out does not set the flags here.
 */
#include "account/main_entry_app_controller.h"

#include "account/app_deep_link_actions.h"
#include "account/current_user_controller.h"
#include "account/device_manager_controller.h"
#include "account/main_app_controller.h"
#include "account_domain/usecases/settings_usecases.h"
#include "common/logger.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QPointer>

// With no language stored the code falls back to "en", so the app controller is always given a
// non-empty code.
QCoro::Task<void> MainEntryAppController::iniCurrentLanguageApp() {
  auto useCase = getUseCase<GetLanguageUseCase>();
  const GetLanguageParams params;
  QString code = co_await useCase->call(params);
  if (code.isEmpty()) code = QStringLiteral("en");
  co_await mainSuperAppController().iniCurrentLanguageApp(code);
}

void MainEntryAppController::getDeviceId() {
  appVersion = QCoreApplication::applicationVersion();
  // An empty version becomes no value, so the log reads "null" while QML still gets an empty text.
  if (appVersion->isEmpty()) appVersion.reset();
  // Nothing fills the device identifier: the tutorial flag is read with an empty key, which gives
  // the flag of the last stored settings record. A machine id here would ask for a record that
  // nothing ever writes, so the tutorial would never count as passed.
  emit appVersionChanged();
  consoleLog(QStringLiteral("get packageInfo ") + appVersion.value_or(QStringLiteral("null")));
  consoleLog(QStringLiteral("get device id result ") + deviceId.value_or(QStringLiteral("null")));
}

void MainEntryAppController::listenDeepLinks(std::optional<DeeplinkViewItem> initial) {
  DeepLinkFactory factory;
  // The earlier subscription is cancelled first, so calling this again does not leave two handlers
  // routing the same link.
  linkSubscription_.cancel();
  // The handler builds its own factory because the local one is gone by the time a later link
  // arrives.
  linkSubscription_ = factory.initAppLinks(
      [](const DeeplinkViewItem& item) { DeepLinkFactory().routeDeepLink(item); });
  consoleLog(QStringLiteral("get initial deeplink ") +
             (initial ? enumText(initial->type) : QStringLiteral("null")));
  if (initial) factory.routeDeepLink(*initial);
}

void MainEntryAppController::handleLink(const QUrl& link) { AppLinks::instance().receive(link); }

QCoro::Task<bool> MainEntryAppController::getOnboarding() {
  auto useCase = getUseCase<GetOnboardingUseCase>();
  // The controller may be destroyed while the use case is awaited. The guard then skips the member
  // writes and the signal, yet the caller still gets the loaded answer.
  QPointer<MainEntryAppController> self(this);
  const bool accepted = co_await useCase->call();
  if (!self) co_return accepted;
  termsAccepted_ = accepted;
  emit flagsChanged();
  co_return termsAccepted_;
}

QCoro::Task<bool> MainEntryAppController::getTutorialPassed() {
  auto useCase = getUseCase<GetTutorialsPassedUseCase>();
  QPointer<MainEntryAppController> self(this);
  const bool passed = co_await useCase->call(deviceId);
  if (!self) co_return passed;
  tutorialPassed_ = passed;
  emit flagsChanged();
  co_return tutorialPassed_;
}

void MainEntryAppController::setOnboarding() {
  auto useCase = getUseCase<SetOnboardingUseCase>();
  useCase->call();
}

void MainEntryAppController::changeLanguageApp(const QString& code) {
  const auto& user = currentUserController().currentUser();
  // The id is read before the switch and captured by value, so the choice is stored for the member
  // who made it even if the callback runs later. With nobody signed in it is empty.
  const QString memberId = user ? QString::number(user->id) : QString();
  mainSuperAppController().changeLanguageApp(code, [code, memberId] {
    auto useCase = BaseGetXController::getUseCase<SetLanguageUseCase>();
    useCase->call(SetLanguageParams{code, memberId});
  });
}

// A call during a running countdown is ignored, so it cannot be extended. The value stays empty
// until the first tick: with the 1000 ms tick it shows 29 after one second, 1 after 29 seconds,
// and is empty again at the 30th tick.
void MainEntryAppController::startCountDownTimer() {
  if (countdownTimer_ && countdownTimer_->isActive()) return;
  resendCountdown_.reset();
  emit resendCountdownChanged();
  ticks_ = 0;
  countdownTimer_ = std::make_unique<QTimer>();
  countdownTimer_->setTimerType(Qt::PreciseTimer);
  countdownTimer_->setInterval(countdownTickMs);
  connect(countdownTimer_.get(), &QTimer::timeout, this, [this] {
    ++ticks_;
    if (ticks_ >= 30) {
      countdownTimer_->stop();
      // The timer is still emitting the timeout that runs this lambda, so deleting it here would
      // destroy both under the running code; release and deleteLater postpone that to the event
      // loop.
      countdownTimer_.release()->deleteLater();
      resendCountdown_.reset();
    } else {
      resendCountdown_ = 30 - ticks_;
    }
    emit resendCountdownChanged();
  });
  countdownTimer_->start();
}

void MainEntryAppController::setCountdownTickMs(int ms) {
  countdownTickMs = ms;
  // Ticks already counted are kept; only the pace of the remaining ones changes.
  if (countdownTimer_) countdownTimer_->setInterval(ms);
}

void MainEntryAppController::stopCountDownTimer() {
  countdownTimer_.reset();
  ticks_ = 0;
  // Before the first tick there is no value to clear, so no change is signalled.
  if (!resendCountdown_) return;
  resendCountdown_.reset();
  emit resendCountdownChanged();
}

QCoro::Task<void> MainEntryAppController::getPasskeyRegistered() {
  const auto& user = currentUserController().currentUser();
  if (!user) {
    consoleLog(QStringLiteral("getPasskeyRegistered null"));
    co_return;
  }
  // The id is copied out before the await, so the user reference is not needed after the coroutine
  // resumes.
  const QString id = QString::number(user->id);
  consoleLog(QStringLiteral("getPasskeyRegistered ") + id);
  auto useCase = getUseCase<GetPasskeyRegisteredUseCase>();
  GetPasskeyRegisteredUseCaseParams params;
  params.memberId = id;
  QPointer<MainEntryAppController> self(this);
  const auto registered = co_await useCase->call(params);
  if (!self) co_return;
  passkeyRegistered = registered;
  emit flagsChanged();
}

QCoro::Task<void> MainEntryAppController::getPasskeyDismissed() {
  const auto& user = currentUserController().currentUser();
  // With nobody signed in the flag keeps its earlier value and no signal is sent.
  if (!user) co_return;
  auto useCase = getUseCase<GetPasskeyDismissedUseCase>();
  GetPasskeyDismissedUseCaseParams params;
  params.memberId = QString::number(user->id);
  QPointer<MainEntryAppController> self(this);
  const auto dismissed = co_await useCase->call(params);
  if (!self) co_return;
  passkeyDismissed = dismissed;
  emit flagsChanged();
}

QCoro::Task<PermissionStatus> MainEntryAppController::getPushNotificationsStatus() {
  auto* platform = PermissionHandlerPlatform::instance();
  // Without a platform handler the answer is denied, so callers need no separate case for it.
  if (!platform) co_return PermissionStatus::denied;
  co_return co_await platform->checkPermissionStatus(Permission::notification);
}

void MainEntryAppController::onNewEvent(const EventViewModel& event) {
  consoleLog(QStringLiteral("eventStreamSubscription ") + event.tag);
  // A profile event whose payload does not convert is dropped, as are unknown tags; both are still
  // logged above.
  if (event.tag == QLatin1String("updateProfile") && event.payload.canConvert<UpdateProfileModel>())
    currentUserController().updateProfile(event.payload.value<UpdateProfileModel>());
  else if (event.tag == QLatin1String("changeLanguage"))
    changeLanguageApp(event.payload.toString());
}

MainEntryAppController& mainEntryAppController() {
  auto& registry = ControllerRegistry::instance();
  auto found = registry.find<MainEntryAppController>();
  if (!found) found = registry.put(std::make_shared<MainEntryAppController>());
  return *found;
}

namespace {
ICurrentUserProvider* provider = nullptr;
}

ICurrentUserProvider* currentUserProvider() { return provider; }

QCoro::Task<void> RootBinding::dependencies() {
  auto& entry = mainEntryAppController();
  auto& user = currentUserController();
  provider = &user;
  // The handler captures nothing and looks the controller up when the sign-out happens, so it
  // holds no reference that could go stale.
  user.onLoggedOut = [] {
    auto& e = mainEntryAppController();
    e.isAfterLogout = true;
    e.biometricCheckPending = true;
  };
  deviceController();
  // Static because only its address is handed over, and the object must outlive this call.
  static AppDeepLinkActions actions;
  setAppDeepLinkActions(&actions);
  Q_UNUSED(entry);
  co_return;
}

MainEntryAppController* MainEntryAppController::create(QQmlEngine*, QJSEngine*) {
  MainEntryAppController* shared = &mainEntryAppController();
  // The registry holds the controller through a shared pointer; without this the QML engine could
  // delete it as well.
  QJSEngine::setObjectOwnership(shared, QJSEngine::CppOwnership);
  return shared;
}

#include "moc_main_entry_app_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
