#include "app_shell/account_start.h"

#include "account/current_user_controller.h"
#include "account/deep_link/deep_link_factory.h"
#include "account/main_app_controller.h"
#include "account/main_entry_app_controller.h"
#include "auth/permission_handler.h"
#include "common/detached_task.h"
#include "common/logger.h"
#include "conversation/pages/messages/messages_controller.h"
#include "desktop/app_router.h"
#include "desktop/desktop_permissions.h"
#include "desktop/single_instance.h"
#include "notifications_data/push/firebase_manager.h"
#include "ui_kit/controllers/base/internet_connection_controller.h"

#include <QUrl>

namespace {
std::optional<DeeplinkViewItem> initialItem;
}

void registerDesktopPermissions() { DesktopPermissionHandler::registerWith(); }

namespace {

bool memberWithSsoId() {
  const auto& user = currentUserController().currentUser();
  return user && user->ssoId && !user->ssoId->isEmpty();
}

// The main page opens as soon as the sign-in is through, which can be before the member's stored
// profile is read back: the token is asked for once a member with a sign-in id is loaded, so that
// it is registered for that member.
void requestTokenForTheMember() {
  if (memberWithSsoId()) {
    detachLogged(FirebaseManager::requestToken(), "the push token");
    return;
  }
  auto& user = currentUserController();
  auto waiting = std::make_shared<QMetaObject::Connection>();
  *waiting = QObject::connect(&user, &CurrentUserController::currentUserChanged, &user, [waiting] {
    if (!memberWithSsoId()) return;
    QObject::disconnect(*waiting);
    detachLogged(FirebaseManager::requestToken(), "the push token");
  });
}

}  // namespace

void wirePushManager() {
  FirebaseManagerHooks hooks;
  hooks.currentSsoId = []() -> std::optional<QString> {
    const auto& user = currentUserController().currentUser();
    return user ? user->ssoId : std::nullopt;
  };
  hooks.openConversationId = [] { return MessagesController::openConversationId; };
  hooks.hasNavigationContext = [] { return AppRouter::hasNavigationContext(); };
  hooks.showBanner = [](const QString& title, const QString& body, std::function<void()> onTap) {
    AppRouter::showSnackBar(title, false, true, body, std::move(onTap));
  };
  hooks.routeMessage = [](const QVariantMap& data) {
    const DeepLinkFactory links;
    links.routeDeepLink(links.deepLinkFromPush(data));
  };
  // The platform layer stays the one the notifications registrations chose.
  FirebaseManager::configure(nullptr, std::move(hooks));

  auto& notifications = NotificationServices::current();
  notifications.requestToken = &requestTokenForTheMember;
  notifications.initPushNotifications = [] { FirebaseManager::initPushNotifications(); };
  notifications.askPushNotifications = [] { return FirebaseManager::askPushNotifications(); };

  auto& user = currentUserController();
  user.readPushToken = [] { return FirebaseManager::getToken(); };
  user.readCallPushToken = [] { return FirebaseManager::getCallPushToken(); };
}

QCoro::Task<bool> startAccount(QQmlEngine& engine, QStringList arguments) {
  Q_UNUSED(engine);
  co_await RootBinding::dependencies();
  mainSuperAppController();
  internetConnectionController();
  // The link the app was started with is its first argument that reads as one.
  for (const QString& argument : arguments.mid(1)) {
    const QUrl url(argument, QUrl::StrictMode);
    if (url.isValid() && !url.scheme().isEmpty() && url.scheme() != QLatin1String("file")) {
      AppLinks::instance().initialLink = url;
      break;
    }
  }
  bool signedIn = false;
  try {
    auto& user = currentUserController();
    user.getSupportedTemplates();
    co_await FirebaseManager::initRemoteConfig();
    // The member and the organisation are read together. Each read may meet a keyring that
    // refuses (a cancelled unlock); that costs the value read, never the steps after it: the
    // member stream below is what a later sign-in is heard through.
    auto member = awaitLogged(user.initCurrentUser(), "reading the member at start-up");
    auto organization =
        awaitLogged(user.getCurrentOrganization(), "reading the organisation at start-up");
    co_await std::move(member);
    co_await std::move(organization);
    signedIn = user.isCurrentUserLoggedIn();
    // Whether a member is loaded, never who.
    consoleLog(QStringLiteral("get user session ") +
               (signedIn ? QStringLiteral("member loaded") : QStringLiteral("null")));
    auto language = awaitLogged(mainEntryAppController().iniCurrentLanguageApp(),
                                "reading the language at start-up");
    co_await std::move(language);
    mainEntryAppController().getDeviceId();
    mainSuperAppController().initKeyboardListener();
    user.streamCurrentUser();
    if (user.isCurrentUserLoggedIn()) detachLogged(user.syncMyProfile(), "syncMyProfile");
    // The onboarding page shows the terms only until they were accepted once.
    auto onboarding = awaitLogged(mainEntryAppController().getOnboarding(),
                                  "reading the onboarding flag at start-up");
    co_await std::move(onboarding);
  } catch (const std::exception& e) {
    // Without the account data registrations the account area stays signed out.
    consoleLog(QStringLiteral("account start-up skipped ") + QString::fromUtf8(e.what()));
  }
  initialItem = DeepLinkFactory().getInitialDeepLink();
  co_return signedIn;
}

void afterFirstFrame() {
  mainEntryAppController().listenDeepLinks(initialItem);
  detachLogged(mainEntryAppController().getTutorialPassed(), "reading the tutorial flag");
  if (SingleInstance* instance = SingleInstance::current()) {
    QObject::connect(instance, &SingleInstance::linkReceived, &mainEntryAppController(),
                     [](const QUrl& link) { mainEntryAppController().handleLink(link); });
  }
}
