#include "app_shell/account_start.h"

#include "account/current_user_controller.h"
#include "account/main_app_controller.h"
#include "account/main_entry_app_controller.h"
#include "common/logger.h"
#include "desktop/desktop_permissions.h"
#include "desktop/single_instance.h"
#include "ui_kit/controllers/base/internet_connection_controller.h"

#include <QUrl>

namespace {
std::optional<DeeplinkViewItem> initialItem;
}

void registerDesktopPermissions() { DesktopPermissionHandler::registerWith(); }

QCoro::Task<void> startAccount(QQmlEngine& engine, QStringList arguments) {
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
  try {
    auto& user = currentUserController();
    user.getSupportedTemplates();
    co_await user.initCurrentUser();
    co_await user.getCurrentOrganization();
    consoleLog(QStringLiteral("get user session ") + (user.isCurrentUserLoggedIn()
                                                          ? QStringLiteral("member loaded")
                                                          : QStringLiteral("null")));
    co_await mainEntryAppController().iniCurrentLanguageApp();
    mainEntryAppController().getDeviceId();
    mainSuperAppController().initKeyboardListener();
    user.streamCurrentUser();
    if (user.isCurrentUserLoggedIn()) user.syncMyProfile();
    // The onboarding page shows the terms only until they were accepted once.
    co_await mainEntryAppController().getOnboarding();
  } catch (const std::exception& e) {
    // Without the account data registrations the account area stays signed out.
    consoleLog(QStringLiteral("account start-up skipped ") + QString::fromUtf8(e.what()));
  }
  initialItem = DeepLinkFactory().getInitialDeepLink();
}

void listenAccountLinks() {
  mainEntryAppController().listenDeepLinks(initialItem);
  if (SingleInstance* instance = SingleInstance::current()) {
    QObject::connect(instance, &SingleInstance::linkReceived, &mainEntryAppController(),
                     [](const QUrl& link) { mainEntryAppController().handleLink(link); });
  }
}
