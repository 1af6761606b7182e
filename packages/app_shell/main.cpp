#include "app_shell/main.h"

#include "account/current_user_controller.h"
#include "account/main_app_router.h"
#include "app_shell/account_start.h"
#include "app_shell/entry_controller.h"
#include "app_shell/modules.h"
#include "auth/auth_qml.h"
#include "auth/auth_services.h"
#include "auth/biometric_sign_in.h"
#include "auth/permission_handler.h"
#include "call/calls_app_router.h"
#include "call/init_calls.h"
#include "chat_kit/chat_kit.h"
#include "common/deployment_settings.h"
#include "common/domain_resources/auth_session.h"
#include "common/logger.h"
#include "common/tls_defaults.h"
#include "crm/crm_app_router.h"
#include "desktop/app_lifecycle.h"
#include "desktop/desktop_windows.h"
#include "desktop/single_instance.h"
#include "desktop_updater/services/update_lifecycle.h"
#include "di/di.h"
#include "hrm/hrm_app_router.h"
#include "localization/translations.h"
#include "mail/mail_theme.h"
#include "notifications_data/push/firebase_manager.h"
#include "object_store/store.h"
#include "relationship/controllers/app_user_controller.h"
#include "ui_kit/ui_kit_qml.h"
#include "workspace/launcher/app_launcher.h"
#include "workspace/main_home/main_included_controller.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QScreen>

namespace {

// The main window opens centred on its screen, never larger than the screen allows.
void centre(QQuickWindow* window) {
  const QScreen* screen = window->screen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  // A screen smaller than the opening size gets a window that fits it (the minimum size still
  // holds: below that the pages cannot be laid out).
  const QSize fitted = QSize(window->width(), window->height())
                           .boundedTo(area.size())
                           .expandedTo(window->minimumSize());
  if (fitted != window->size()) window->resize(fitted);
  window->setPosition(area.center() - QPoint(fitted.width() / 2, fitted.height() / 2));
}

// The launcher opens mini-apps behind the biometric gate, and sends a member who is not signed in
// to the sign-in page; both belong to the sign-in layer, which the launcher cannot see.
void wireLauncherGates() {
  AppLauncher::biometricGate() = [](std::function<void()> action) {
    BiometricSignInMixin::checkBiometrics(std::move(action));
  };
  AppLauncher::openSignIn() = [] {
    if (auto& open = AuthServices::current().openSignInPage) open(QString(), QString(), false);
  };
}

}  // namespace

bool claimSingleInstance() {
  auto* instance = new SingleInstance(SingleInstance::defaultName(), qApp);
  if (instance->notifyRunning(500, QCoreApplication::arguments().mid(1))) {
    consoleLog(QStringLiteral("Tarvo is already running; its main window was brought back"));
    delete instance;
    return false;
  }
  instance->listen();
  QObject::connect(instance, &SingleInstance::showRequested,
                   [] { DesktopWindows::instance().showMain(); });
  // Only the kind of link goes to the log: its path and query may carry codes.
  QObject::connect(instance, &SingleInstance::linkReceived, [](const QUrl& url) {
    consoleLog(QStringLiteral("link received: %1://%2").arg(url.scheme(), url.host()));
  });
  return true;
}

QCoro::Task<bool> registerApp(QQmlApplicationEngine& engine) {
  registerDesktopPermissions();
  co_await initDependencies(getIt());
  // Start-up goes on without the chat; the line says why its screens will not open.
  if (const Either<void> chatReady =
          co_await moduleRegistry().ensureInit(QStringLiteral("openConversations"), getIt());
      !chatReady)
    consoleLog(QStringLiteral("chat start-up failed ") + failureLogText(chatReady.error()));
  // Calls come after the chat (whose call buttons they answer), before the member is read.
  if (const Either<void> callsReady = co_await initCalls(getIt()); !callsReady)
    consoleLog(QStringLiteral("calls start-up failed ") + failureLogText(callsReady.error()));
  MainAppRouter::callOpener() = &calls::CallsAppRouter::openCallPage;
  consoleLog(QStringLiteral("dependencies ready"));

  // The push service starts beside the texts (failures are logged; the start goes on).
  wirePushManager();
  auto push = FirebaseManager::initialize();
  Translations::instance().initialise();
  co_await std::move(push);
  registerUiKitQml(engine);
  registerChatKitPages();
  registerAuthQml(engine);
  wireLauncherGates();
  // The signed-in main page asks for the notification permission when it opens.
  MainIncludedController::notificationPrompt() = &requestNotificationPermission;
  wireVoiceAgentMember(currentUserController());
  wireCrmMember(currentUserController());
  wireShellTasks();
  registerCrmPages();
  hrm::registerHrmPages();
  networking::AppCurrentUserController::setCoreUserLookup(
      [] { return currentUserController().coreUserModel(); });
  registerMailPages([]() -> const ICurrentUserProvider* { return &currentUserController(); });
  wireConversationView(currentUserController());
  wireChatServices(currentUserController());
  const bool signedIn = co_await startAccount(engine, QCoreApplication::arguments());
  EntryController::registerPages();
  // The shell hears the app-wide bus from here on: mini-apps, links, the password change, logout.
  EntryController::instance().listen(rootPersistentController());
  co_return signedIn;
}

QCoro::Task<void> appMain(QQmlApplicationEngine& engine) {
  consoleLog(QStringLiteral("Tarvo starting"));
  if (QCoreApplication::arguments().contains(QLatin1String("--one-window")))
    DesktopWindows::instance().setOneWindow(true);
  // The local stores need the deployment's application group; without a usable one nothing can
  // start, and no later step should try.
  const QString group = DeploymentSettings::current().applicationGroup;
  if (!objectstore::Store::isUsableApplicationGroup(group))
    throw StartUpError(QStringLiteral("The deployment settings name the application group \"%1\" "
                                      "(%2 characters); it must be 1 to 19 characters long.")
                           .arg(group)
                           .arg(group.size()));
  // Before anything connects: every client made from here on checks servers against the system's
  // and the deployment's authorities. Reading the system's runs beside the rest of the start; the
  // clients wait for it, and the window's first frame does not.
  startProcessTlsFromDeployment();
  const bool signedIn = co_await registerApp(engine);
  auto& windows = DesktopWindows::instance();
  windows.setEngine(&engine);

  // The first update check runs on its own; start-up does not wait for it.
  startDesktopUpdater();

  engine.addImportPath(QStringLiteral("qrc:/"));
  engine.setInitialProperties(
      {{QStringLiteral("navigator"), QVariant::fromValue(windows.mainNavigator())}});
  engine.load(QUrl(QStringLiteral("qrc:/Tarvo/AppShell/Main.qml")));
  const auto roots = engine.rootObjects();
  auto* window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
  if (!window) {
    consoleLog(QStringLiteral("the main window could not be created"));
    QCoreApplication::exit(1);
    co_return;
  }
  centre(window);
  windows.setMainWindow(window);
  // Presence, alerts and re-loads follow the main window from its first frame on.
  AppLifecycle::instance().watch(window);
  windows.installShortcuts();
  auto& entry = EntryController::instance();
  entry.showFirstPage(signedIn);
  consoleLog(
      QStringLiteral("main window open: %1 x %2").arg(window->width()).arg(window->height()));
  // What the first page does not need waits for it to be on screen: the launch link (later
  // launches hand theirs over), the session-expired popup and the tutorial flag.
  QObject::connect(
      window, &QQuickWindow::frameSwapped, &entry,
      [&entry] {
        entry.listenSessionExpiry(getIt().get<AuthSession>()->sessionExpired.stream());
        afterFirstFrame();
      },
      Qt::SingleShotConnection);
}
