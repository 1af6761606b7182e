#pragma once
// The navigation entry points of the account area and of the pages the main window opens outside
// the mini-apps: each builds its page or sheet and hands it to the shared router. Dialog routes
// are dialogs in the desktop layout (window at least 900 wide) and pushed pages otherwise.
//
// The signed-out pages live in the auth package, which builds on this one, so they are opened by
// their module address (and named as the auth package registers them). Pages of features that
// are not in this build open only once their package registered the name; until then the member
// is told the feature is not available yet and the log names the page.
#include <qcoro/qcorotask.h>
#include <QSize>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

class MainAppRouter {
public:
  static constexpr const char* settingsPage = "qrc:/Tarvo/Account/SuperSettingsPage.qml";
  static constexpr const char* deviceManagerPage = "qrc:/Tarvo/Account/DeviceManagerPage.qml";
  static constexpr const char* organizationsSheet = "qrc:/Tarvo/Account/OrganizationsSheet.qml";

  static constexpr const char* mainIncludedPage =
      "qrc:/Tarvo/Workspace/main_home/MainIncludedPage.qml";
  static constexpr const char* superHomePage = "qrc:/Tarvo/Workspace/launcher/SuperHomePage.qml";
  static constexpr const char* homePage = "qrc:/Tarvo/Workspace/home/HomePage.qml";
  static constexpr const char* webViewPage = "qrc:/Tarvo/UiKit/WebViewPage.qml";

  static constexpr const char* signInPage = "qrc:/Tarvo/Auth/SignInPage.qml";
  static constexpr const char* otpSignInPage = "qrc:/Tarvo/Auth/OtpSignInPage.qml";
  static constexpr const char* forgotPasswordPage = "qrc:/Tarvo/Auth/ForgotPasswordPage.qml";
  static constexpr const char* resetPasswordPage = "qrc:/Tarvo/Auth/ResetPasswordPage.qml";
  static constexpr const char* createNewPasswordPage = "qrc:/Tarvo/Auth/CreateNewPasswordPage.qml";
  static constexpr const char* onboardingPage = "qrc:/Tarvo/Auth/OnboardingPage.qml";
  static constexpr const char* organizationPickerSheet =
      "qrc:/Tarvo/Auth/OrganizationPickerSheet.qml";

  // The page names this router opens by name.
  static void registerPages();

  // The sign-in page with what it is prefilled with; back returns to the previous page unless
  // `removeUntil`, which makes it the only route (back then opens the onboarding). Route
  // "sign_in".
  static void openSignInPage(const QString& domainName = {}, const QString& email = {},
                             bool removeUntil = false);
  // The one-time code page: where the code was sent and the token that verifies it.
  static void openOtpSignInPage(const QString& domainName, const QString& email,
                                const QString& destination, const QString& codeAccessToken);
  static void openForgotPasswordPage(const QString& email = {});
  // The page a reset-password link opens, with the link's token.
  static void openResetPasswordPage(const QString& token);
  // The signed-in member's change of password; completes once pushed.
  static QCoro::Task<void> openCreateNewPasswordPage();
  // The onboarding, replacing the whole navigation stack.
  static void openIncludedOnboardingPage();
  // The signed-in member's main page, replacing the whole navigation stack (route
  // "MainIncludedPage").
  static void openSuperMainPage();
  // The launcher page on its own ("SuperHomePage", pushed from the right), as the home page opens
  // it: its open-chat and open-agents actions first close it, then run the given action.
  static void openAppsPage(std::function<void()> onOpenAgents, std::function<void()> onOpenChat);
  // The AI agents' chat list ("AgentsPage") and one agent's details ("AgentDetailsPage").
  static void openAgentsPage();
  static void openAgentDetailsPage(const QString& agentId);
  // The voice room of an AI agent (route "RoomPage", with `agentId` and `title`) and a new
  // chat with an agent that has no conversation yet (the chat's "MessagesPage" with an empty
  // `conversationId` and the `agentId`); the pages come with the calls and chat packages.
  static void openAgentCall(const QString& agentId, const QString& title);
  static void openNewAgentChat(const QString& agentId);
  // A conversation's messages (focused on a message when given) and its call page, from the
  // chat and calls packages.
  // The chat's own router, which returns to an open chat instead of pushing a copy; set by the
  // chat module at start-up. Without it the page is pushed.
  using ChatOpener = std::function<void(const QString& conversationId, std::optional<qint64>)>;
  static ChatOpener& chatOpener();
  // Closes the conversation page pushed on the main window's pages (and what was pushed over it)
  // and answers its conversation; empty when none is pushed. Set by the chat module; the main page
  // calls it when the window widens, so the desktop shell's chat pane shows that conversation.
  using PushedChatCloser = std::function<QString()>;
  static PushedChatCloser& pushedChatCloser();
  static void openMessagesPage(const QString& conversationId,
                               std::optional<qint64> focusSeq = std::nullopt);
  // The calls area's router, set at its start-up; without it the member hears the feature is
  // not available.
  using CallOpener = std::function<void(const QString& conversationId, const QString& title,
                                        bool video, bool microphone)>;
  static CallOpener& callOpener();
  static void openCallPage(const QString& conversationId, const QString& title, bool video,
                           bool microphone = true);
  static void openNotificationsPage();
  static void openNewMeetingSheet(const QString& title = {}, const QString& conversationId = {});
  static void openTaskDetailPage(const QVariantMap& task);
  static void openTaskListPage(qint64 projectId);
  static void openSmartListPage(const QVariantMap& smartList);
  static void openCreateListSheet();
  // The task sheet is given the next task's key and the member's initials.
  static void openCreateTaskSheet(const QString& nextKey);
  // The signed-in member's initials: the first letter of the first and of the last name,
  // upper-cased; the empty text with nobody signed in.
  static QString memberInitials();

  // One address in the kit's in-app web page viewer under the translated title: https only, and
  // the page kept to its origin (the viewer enforces both). Never the system's browser.
  static void openWebViewPage(const QString& url, const QString& titleKey);

  static void openSuperSettingsPage();
  static void openDeviceManagerPage();
  // What of the pages over the main page goes with the member across a change of layout: the
  // task page's task, and whether the settings (and the devices over them) were open.
  struct CarriedPages {
    QVariantMap task;
    bool settings = false;
    bool devices = false;
  };
  // Closes the task pages and the settings (page or dialog) on top of the main window's pages
  // and answers what was open; the main page's other routes (a sheet over them) stay.
  static CarriedPages closeCarriedPages();
  // A task detail tells the task as it shows it now (with the member's changes), so that the
  // task carried to the other layout shows the same.
  static void noteTaskShown(const QVariantMap& task);
  // Opens them again in the form the window's width gives them: the settings, the devices over
  // them, and the task page.
  static void reopenCarriedPages(const CarriedPages& pages);
  // Completes when the sheet closes.
  static QCoro::Task<void> openOrganizationsSheet(QString email);
  // The sign-in's choice among the organisations found (each {"title", "selected"}): the picked
  // entry's index goes to `onSelected`; nothing when the sheet is dismissed. Completes when the
  // sheet closes.
  static QCoro::Task<void> openOrganizationPickerSheet(QVariantList organizations,
                                                       std::function<void(int)> onSelected);
  // The notification settings sheet ("NotificationSettingsSheet.qml") through the kit's sheet.
  static void openNotificationSettingsSheet();

  // Opens the page registered under `name` with the properties; when no package registered it,
  // tells the member the feature is not available yet and logs which page it was.
  static void openFeaturePage(const QString& name, const QVariantMap& properties = {});
  // A feature's sheet by its page name, under that name as its route; a missing page says so as
  // openFeaturePage does.
  static void openFeatureSheet(const QString& name, const QVariantMap& properties = {});

  // A dialog route's size in a window of the given height: the width fixed, the height the window's
  // less 80, kept within the range.
  static QSize dialogSize(int width, int windowHeight, int minHeight, int maxHeight);
  // The main window's size, or an empty size without one.
  static QSize windowSize();
};
