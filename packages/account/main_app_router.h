#pragma once
// The navigation entry points of the account area: each builds its page or sheet and hands it to
// the shared router. Dialog routes are dialogs in the desktop layout (window at least 900 wide) and
// pushed pages otherwise.
#include <qcoro/qcorotask.h>
#include <QSize>
#include <QString>
#include <functional>

class MainAppRouter {
public:
  static constexpr const char* settingsPage = "qrc:/Tarvo/Account/SuperSettingsPage.qml";
  static constexpr const char* deviceManagerPage = "qrc:/Tarvo/Account/DeviceManagerPage.qml";
  static constexpr const char* organizationsSheet = "qrc:/Tarvo/Account/OrganizationsSheet.qml";

  static constexpr const char* mainIncludedPage =
      "qrc:/Tarvo/Account/pages/main_home/MainIncludedPage.qml";
  static constexpr const char* superHomePage =
      "qrc:/Tarvo/Account/pages/launcher/SuperHomePage.qml";
  static constexpr const char* homePage = "qrc:/Tarvo/Account/pages/home/HomePage.qml";

  // The page names this router opens by name.
  static void registerPages();
  // The signed-in member's main page, replacing the whole navigation stack (route
  // "MainIncludedPage").
  static void openSuperMainPage();
  // The launcher page on its own ("SuperHomePage", pushed from the right), as the home page opens
  // it: its open-chat and open-agents actions first close it, then run the given action.
  static void openAppsPage(std::function<void()> onOpenAgents, std::function<void()> onOpenChat);
  // The AI agents list and one agent's details open the pages their package registers under
  // "AgentsPage" and "AgentDetailsPage"; while a build has no such page, the opening is logged and
  // nothing opens.
  static void openAgentsPage();
  static void openAgentDetailsPage(const QString& agentId);
  // The voice room of an AI agent (route "AgentCallPage", with `agentId` and `title`) and a new
  // chat with an agent that has no conversation yet (the chat's "MessagesPage" with an empty
  // `conversationId` and the `agentId`); the pages come with the calls and chat packages.
  static void openAgentCall(const QString& agentId, const QString& title);
  static void openNewAgentChat(const QString& agentId);

  static void openSuperSettingsPage();
  static void openDeviceManagerPage();
  // Completes when the sheet closes.
  static QCoro::Task<void> openOrganizationsSheet(QString email);
  // The notification settings sheet ("NotificationSettingsSheet.qml") through the kit's sheet.
  static void openNotificationSettingsSheet();

  // A dialog route's size in a window of the given height: the width fixed, the height the window's
  // less 80, kept within the range.
  static QSize dialogSize(int width, int windowHeight, int minHeight, int maxHeight);
  // The main window's size, or an empty size without one.
  static QSize windowSize();
};
