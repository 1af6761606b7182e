#pragma once
// What belongs to the app as a whole rather than to one screen: incoming links, the language
// switch, the one-time-code resend countdown, and the onboarding, tutorial, passkey and biometric
// flags the entry view and the main page read.
#include "account/deep_link/deep_link_factory.h"
#include "desktop/desktop_permissions.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <QtQml/qqml.h>
#include <QTimer>
#include <QUrl>

class QJSEngine;
class QQmlEngine;

class MainEntryAppController : public BaseGetXController {
  Q_OBJECT
  Q_PROPERTY(QVariant resendCountdown READ resendCountdownForView NOTIFY resendCountdownChanged)
  Q_PROPERTY(QString appVersion READ appVersionText NOTIFY appVersionChanged)
  Q_PROPERTY(bool termsAccepted READ termsAccepted NOTIFY flagsChanged)
  Q_PROPERTY(bool tutorialPassed READ tutorialPassed NOTIFY flagsChanged)
public:
  // QML is handed the one shared object, which no engine may delete.
  static MainEntryAppController* create(QQmlEngine*, QJSEngine*);
  using BaseGetXController::BaseGetXController;

  std::optional<QString> deviceId;
  std::optional<QString> appVersion;
  std::optional<int> resendCountdown() const { return resendCountdown_; }
  QVariant resendCountdownForView() const {
    return resendCountdown_ ? QVariant(*resendCountdown_) : QVariant();
  }
  QString appVersionText() const { return appVersion.value_or(QString()); }
  bool termsAccepted() const { return termsAccepted_; }
  bool tutorialPassed() const { return tutorialPassed_; }
  bool passkeyRegistered = false;
  bool passkeyDismissed = false;
  // The sign-in in progress that the sign-in screens remember (social or passkey); cleared when the
  // main page opens.
  std::optional<NotificationType> signInMethodInProgress;
  bool biometricCheckPending = true;
  // Set after every sign-out.
  bool isAfterLogout = false;
  // The countdown's tick (one second); tests shorten it.
  int countdownTickMs = 1000;
  // Also changes the tick of a countdown that runs.
  void setCountdownTickMs(int ms);
  bool isCountdownRunning() const { return countdownTimer_ && countdownTimer_->isActive(); }
  // Stops a running countdown and empties its value.
  void stopCountDownTimer();

  QCoro::Task<void> iniCurrentLanguageApp();
  // Fills the application version and the device identifier and logs them.
  void getDeviceId();
  void listenDeepLinks(std::optional<DeeplinkViewItem> initial);
  // The public way in for a link handed over while the app runs (a second launch's argument).
  Q_INVOKABLE void handleLink(const QUrl& link);
  QCoro::Task<bool> getOnboarding();
  QCoro::Task<bool> getTutorialPassed();
  // Stores the acceptance for the next start; this run's termsAccepted stays as loaded.
  Q_INVOKABLE void setOnboarding();
  Q_INVOKABLE void changeLanguageApp(const QString& code);
  Q_INVOKABLE void startCountDownTimer();
  // The passkey flags of the signed-in member; nothing without one.
  QCoro::Task<void> getPasskeyRegistered();
  QCoro::Task<void> getPasskeyDismissed();
  // The notification permission as the desktop answers it.
  QCoro::Task<PermissionStatus> getPushNotificationsStatus();

signals:
  void resendCountdownChanged();
  void appVersionChanged();
  void flagsChanged();

protected:
  void onNewEvent(const EventViewModel& event) override;

private:
  std::optional<int> resendCountdown_;
  std::unique_ptr<QTimer> countdownTimer_;
  int ticks_ = 0;
  bool termsAccepted_ = false;
  bool tutorialPassed_ = false;
  Subscription linkSubscription_;
};

// QML's `MainEntry`: the one shared MainEntryAppController. Qt makes a fresh object of a singleton
// type it can construct by default instead of calling its create(), so the shared one is handed
// over through this wrapper, whose create() Qt does call.
struct MainEntryAppControllerQmlSingleton {
  Q_GADGET
  QML_FOREIGN(MainEntryAppController)
  QML_NAMED_ELEMENT(MainEntry)
  QML_SINGLETON
public:
  static MainEntryAppController* create(QQmlEngine* engine, QJSEngine* js) {
    return MainEntryAppController::create(engine, js);
  }
};

MainEntryAppController& mainEntryAppController();

// Creates and registers the three root controllers of the account area, in their order: the main
// entry controller, the current-user controller (also as the member provider) and the device
// manager; and installs the app's deep-link actions.
class RootBinding {
public:
  static QCoro::Task<void> dependencies();
};

// The member as other packages read it; null before the root binding ran.
class ICurrentUserProvider;
ICurrentUserProvider* currentUserProvider();
