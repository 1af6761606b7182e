#include "account/main_app_router.h"

#include "account/pages/agent/agent_pages.h"
#include "account/pages/desktop_home/desktop_home_controller.h"

#include "common/detached_task.h"
#include "common/logger.h"
#include "desktop/app_router.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"

#include <QPointer>
#include <QQuickWindow>
#include <algorithm>

QSize MainAppRouter::dialogSize(int width, int windowHeight, int minHeight, int maxHeight) {
  return {width, std::clamp(windowHeight - 80, minHeight, maxHeight)};
}

QSize MainAppRouter::windowSize() {
  auto* window = DesktopWindows::instance().mainWindow();
  return window ? window->size() : QSize();
}

namespace {
void openAsDialogOrPage(const QString& url, int width, int minHeight, int maxHeight) {
  const QSize window = MainAppRouter::windowSize();
  if (!AppRouter::hasNavigationContext() || window.width() < 900) {
    AppRouter::pushSlideRight(url, {{"asDialog", false}});
    return;
  }
  const QSize size = MainAppRouter::dialogSize(width, window.height(), minHeight, maxHeight);
  AppRouter::showDialog(url,
                        {{"asDialog", true}, {"width", size.width()}, {"height", size.height()}});
}
}  // namespace

void MainAppRouter::registerPages() {
  AppRouter::registerPage(QStringLiteral("MainIncludedPage"),
                          QString::fromLatin1(mainIncludedPage));
  registerAgentPages();
  registerDesktopHomePage();
  AppRouter::registerPage(QStringLiteral("SuperHomePage"), QString::fromLatin1(superHomePage));
  AppRouter::registerPage(QStringLiteral("HomePage"), QString::fromLatin1(homePage));
}

void MainAppRouter::openSuperMainPage() {
  detachLogged(AppRouter::pushSlideRight(QString::fromLatin1(mainIncludedPage), {},
                                         QStringLiteral("MainIncludedPage"), true),
               "the main page");
}

namespace {
// Pages of other packages: opened by name only once their package registered it.
void openRegisteredPage(const QString& name, const QVariantMap& properties = {}) {
  if (!AppRouter::isPageRegistered(name)) {
    consoleLog(QStringLiteral("%1 is not in this build; nothing was opened").arg(name));
    return;
  }
  AppRouter::pushPage(name, properties);
}
}  // namespace

void MainAppRouter::openAppsPage(std::function<void()> onOpenAgents,
                                 std::function<void()> onOpenChat) {
  // The page calls these objects' call(); they live until the page is gone.
  auto closeThen = [](std::function<void()> action) -> QObject* {
    if (!action) return nullptr;
    return new Callback([action = std::move(action)] {
      AppRouter::back();
      action();
    });
  };
  QPointer<QObject> agents = closeThen(std::move(onOpenAgents));
  QPointer<QObject> chat = closeThen(std::move(onOpenChat));
  QVariantMap properties{{QStringLiteral("isPushed"), true}, {QStringLiteral("isDesktop"), false}};
  if (agents) properties.insert(QStringLiteral("onOpenAgents"), QVariant::fromValue(agents.data()));
  if (chat) properties.insert(QStringLiteral("onOpenChat"), QVariant::fromValue(chat.data()));
  detachLogged(
      [](QVariantMap properties, QPointer<QObject> agents,
         QPointer<QObject> chat) -> QCoro::Task<void> {
        co_await AppRouter::pushSlideRight(QString::fromLatin1(superHomePage), properties,
                                           QStringLiteral("SuperHomePage"));
        // Not deleted at once: the page may be closing from inside one of these calls.
        if (agents) agents->deleteLater();
        if (chat) chat->deleteLater();
      }(std::move(properties), agents, chat),
      "the launcher page");
}

void MainAppRouter::openAgentsPage() { openRegisteredPage(QStringLiteral("AgentsPage")); }

void MainAppRouter::openAgentDetailsPage(const QString& agentId) {
  openRegisteredPage(QStringLiteral("AgentDetailsPage"), {{"agentId", agentId}});
}

void MainAppRouter::openAgentCall(const QString& agentId, const QString& title) {
  openRegisteredPage(QStringLiteral("AgentCallPage"), {{"agentId", agentId}, {"title", title}});
}

void MainAppRouter::openNewAgentChat(const QString& agentId) {
  openRegisteredPage(QStringLiteral("MessagesPage"),
                     {{"conversationId", QString()}, {"agentId", agentId}});
}

void MainAppRouter::openSuperSettingsPage() {
  openAsDialogOrPage(QString::fromLatin1(settingsPage), 520, 400, 760);
}

void MainAppRouter::openDeviceManagerPage() {
  openAsDialogOrPage(QString::fromLatin1(deviceManagerPage), 560, 360, 680);
}

QCoro::Task<void> MainAppRouter::openOrganizationsSheet(QString email) {
  QVariantMap properties;
  properties.insert(QStringLiteral("email"), email);
  co_await AppRouter::showSheet(QString::fromLatin1(organizationsSheet), properties);
}

void MainAppRouter::openNotificationSettingsSheet() {
  // A bottom sheet, or in the desktop layout the kit's sheet dialog (at most 460 wide).
  const QString url = QStringLiteral("qrc:/Tarvo/Account/NotificationSettingsSheet.qml");
  detachLogged(AppRouter::showSheet(url), "the notification settings sheet");
}
